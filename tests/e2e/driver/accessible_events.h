#pragma once

#include <windows.h>

#include <string>

// What a screen reader would be told of the tool: the accessibility events
// (WinEvents) of the current window's process, hooked out of context on a
// thread of the driver's own with its message loop, from StartEvents on.

// Starts recording the name, value and live-region change events of the
// process of `window`, forgetting those recorded before; false when the
// hook cannot be set.
bool StartEvents(HWND window);

// The events recorded for `control` since StartEvents, in order, separated
// by '|': "name:CHILD" and "value:CHILD" of its client object, "live:CHILD"
// of any of its objects.
std::string EventsOf(HWND control);
