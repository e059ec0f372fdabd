#pragma once

#include <windows.h>

// The MSAA role (ROLE_SYSTEM_*) of a window of a standard control class, as
// Windows' own accessible objects give it: a push button, check box, radio
// button or group box by its button style, a static text, an edit, a combo
// box, a list box or list view, a progress bar, a status bar; 0 for a
// window of any other class.
long StandardRoleOf(HWND window);
