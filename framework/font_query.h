#pragma once

#include "framework/message_record.h"

#include <windows.h>

// The font query, for tests in another process, which cannot read a font
// of this one: every window of the framework answers the registered message
// "Vq8ControlFont" for a descendant (wParam its handle) by writing the
// LOGFONTW of the font the descendant draws with (WM_GETFONT) to lParam, a
// block of this process's memory that the asker lent; 1 when written, 0
// for no such descendant, no font or a block that cannot take it (a
// dialog's answer reaches its asker as 0: the asker reads the block).
UINT FontQueryMessage();

// Answers the query in `rec`.
void AnswerFontQuery(MessageRecord& rec);
