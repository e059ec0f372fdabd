#pragma once

// The light grey the main window, the trend window and the dialogs are drawn on.
#include "framework/message_record.h"

#include <windows.h>

// The stock light-grey brush (it is never deleted).
HBRUSH LightGreyBrush();

// Answers WM_CTLCOLORSTATIC or WM_CTLCOLORDLG: a static's text goes on light
// grey and the control or dialog is filled with the light-grey brush.
void AnswerLightGrey(MessageRecord& rec);
