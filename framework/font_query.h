#pragma once

#include "framework/message_record.h"

#include <windows.h>

// What the font query writes of a control's font: the font as it asked for
// it, the face GetTextFace gives once it is selected (the asked one when it
// or its substitute was found, else the face it fell back to) and the
// family of the outline font behind it (empty for a bitmap font).
struct FontQueryAnswer {
    LOGFONTW asked;
    wchar_t drawnFace[LF_FACESIZE];
    wchar_t family[LF_FULLFACESIZE];
};

// The font query, for tests in another process, which cannot read a font
// of this one: every window of the framework answers the registered message
// "Vq8ControlFont" for a descendant (wParam its handle) by writing the
// FontQueryAnswer of the font the descendant draws with (WM_GETFONT) to
// lParam, a block of this process's memory that the asker lent; 1 when
// written, 0 for no such descendant, no font or a block that cannot take it
// (a dialog's answer reaches its asker as 0: the asker reads the block).
UINT FontQueryMessage();

// Answers the query in `rec`.
void AnswerFontQuery(MessageRecord& rec);

// Whether `bytes` from `address` are committed, writable memory of this
// process: a block that a test lent for an answer.
bool WritableBlock(void* address, SIZE_T bytes);
