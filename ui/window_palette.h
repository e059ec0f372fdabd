#pragma once

// The colours the tool's windows, dialogs and charts draw with: the palette
// of ui/core/palette.h, chosen from the system's high-contrast flag and
// colours, and again whenever Windows says they changed. The one place that
// knows the light grey: every window of the tool answers its colour
// messages here.
#include "framework/message_record.h"
#include "ui/core/palette.h"

#include <windows.h>

// The palette in use, read from the system on first use.
const Palette& CurrentPalette();

COLORREF ColourRef(Colour colour);

// The surface's brush: the stock light-grey one, or the system's
// button-face brush, which follows the system's colour (neither is deleted).
HBRUSH SurfaceBrush();

// Answers WM_CTLCOLORSTATIC, WM_CTLCOLORBTN or WM_CTLCOLORDLG: the control
// (a static, check box, group box's caption; a push button's corners
// outside its themed face) or the dialog is filled with the surface, and a
// static's text goes on it, with the scheme's text colour (its grey text for
// a disabled control) when the palette is the scheme's. Without it the
// theme's light face would show as patches on the grey.
void AnswerSurfaceColours(MessageRecord& rec);

// Called for every message of a top-level window of the tool (not a
// dialog, whose manager takes WM_CTLCOLORDLG): answers the colour messages
// and WM_ERASEBKGND with the surface, and follows WM_SYSCOLORCHANGE and
// WM_SETTINGCHANGE (FollowSystemColours). True when the message is answered;
// false for the caller to go on, also after a change was followed.
bool AnswerPaletteMessage(MessageRecord& rec);

// Called by a top-level window or dialog on WM_SYSCOLORCHANGE and
// WM_SETTINGCHANGE, before their default processing: hands
// WM_SYSCOLORCHANGE to its children (the common controls keep the colours
// they had until told), reads the palette again and, when it changed,
// repaints every window of the thread, hidden ones and dialogs included.
void FollowSystemColours(const MessageRecord& rec);
