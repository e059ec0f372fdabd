#pragma once

#include <windows.h>

// One native message as every handler receives it. The result goes back to
// the native system; it starts at 1 and is overwritten by the default
// processing or by a handler.
struct MessageRecord {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result;
};

// Low and high 16 bits of a message parameter: command ids, notification
// codes, scroll codes.
inline int LowWord(WPARAM value) {
    return static_cast<int>(value & 0xFFFF);
}

inline int HighWord(WPARAM value) {
    return static_cast<int>((value >> 16) & 0xFFFF);
}
