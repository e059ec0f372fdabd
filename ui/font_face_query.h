#pragma once

// The face of a control's font as the tool's own process sees it, for the
// end-to-end tests' driver, to which the tool's font handles mean nothing.
// The registered message "Vq8FontFace", sent to a top-level window of the
// tool with a child control in wParam, is answered with a global atom
// naming "ASKED|FACE|FAMILY" (the caller deletes it), or 0: the face the
// font asked for, the one GetTextFace gives (the asked one when it or its
// substitute was found, else the face it fell back to) and the family of
// the outline font behind it (empty for a bitmap font).
#include "framework/message_record.h"

#include <windows.h>

// The message number of "Vq8FontFace"; registered on first use.
UINT FontFaceQueryMessage();

// The atom for the control in rec.wParam, a child of `window`, into rec.result.
void AnswerFontFaceQuery(HWND window, MessageRecord& rec);
