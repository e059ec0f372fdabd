#pragma once

// The light grey the main window, the trend window and the dialogs are drawn on.
#include "framework/message_record.h"

#include <windows.h>

// The stock light-grey brush (it is never deleted).
HBRUSH LightGreyBrush();

// Answers WM_CTLCOLORSTATIC, WM_CTLCOLORBTN or WM_CTLCOLORDLG: a static's
// text goes on light grey, and the control (a static, check box, group
// box's caption; a push button's corners outside its themed face) or the
// dialog is filled with the light-grey brush. Without it the theme's light
// face would show as patches on the grey.
void AnswerLightGrey(MessageRecord& rec);
