#pragma once

#include "framework/message_record.h"

#include <windows.h>

#include <string>

// A menu item's text in UTF-8, through MENUITEMINFOW: the item by its
// command id, or by its position when `byPosition` (a popup's entry).
bool SetMenuItemTextUtf8(HMENU menu, UINT item, bool byPosition, const char* text);
std::string MenuItemTextUtf8(HMENU menu, UINT item, bool byPosition);

// The menu text query, for tests in another process, which cannot read a
// menu of this one (under Wine they get no items): every window of the
// framework that has a menu answers the registered message "Vq8MenuTexts"
// by writing its menu's items, as the menu shows them now, into lParam, a
// block of wParam bytes of this process's memory that the asker lent: a
// UTF-16 text, terminated, of `POPUP>TEXT=ID` entries separated by '|' (a
// separator `POPUP>-`, a popup's entries after its name and '>'); 1 when
// written, 0 for no menu or a block that cannot take it.
UINT MenuTextQueryMessage();

// Answers the query in `rec`.
void AnswerMenuTextQuery(MessageRecord& rec);
