#include "framework/focus_cues.h"

bool IsUiStateMessage(UINT message) {
    return message == WM_CHANGEUISTATE || message == WM_UPDATEUISTATE;
}

bool KeepFocusShown(WPARAM& wParam) {
    const WORD action = LOWORD(wParam);
    WORD flags = HIWORD(wParam);
    if (action == UIS_INITIALIZE) {
        // The system chooses by the last input whether to hide both; the
        // underlines alone are its to hide.
        BOOL cues = FALSE;
        SystemParametersInfoW(SPI_GETKEYBOARDCUES, 0, &cues, 0);
        if (cues) {
            wParam = MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS | UISF_HIDEACCEL);
        } else {
            wParam = MAKEWPARAM(UIS_SET, UISF_HIDEACCEL);
        }
        return true;
    }
    if (action != UIS_SET || (flags & UISF_HIDEFOCUS) == 0) return true;
    flags = static_cast<WORD>(flags & ~UISF_HIDEFOCUS);
    if (flags == 0) return false;
    wParam = MAKEWPARAM(UIS_SET, flags);
    return true;
}
