#pragma once

#include <windows.h>

// The focus rectangle stays visible. Windows (and Wine) hide a window's
// focus rectangles until a key is pressed when it was opened by the mouse
// or when the system's keyboard cues are off (UISF_HIDEFOCUS of the window's
// UI state, set through WM_CHANGEUISTATE and WM_UPDATEUISTATE); a technician
// who works by the keyboard must see where the focus is at every step.
// The underlines of the mnemonics follow the system's setting as before.
//
// `wParam` of a WM_CHANGEUISTATE or WM_UPDATEUISTATE without the request to
// hide the focus; false when nothing is left of the message, which then
// goes no further.
bool KeepFocusShown(WPARAM& wParam);

// Whether `message` is one of the two UI state messages.
bool IsUiStateMessage(UINT message);
