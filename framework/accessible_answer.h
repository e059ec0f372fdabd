#pragma once

#include "framework/accessible_description.h"

#include <windows.h>

// The answer to WM_GETOBJECT (wParam, lParam) for `window` described by
// `description`: its accessible object for OBJID_CLIENT (a status bar's
// with its parts as children), 0 for any other object or when none can be
// made, and the window's default procedure answers then.
LRESULT AnswerAccessibleObject(HWND window, WPARAM wParam, LPARAM lParam, const AccessibleDescription& description);

// Tells screen readers once that the name of `child` of the window's client
// object changed (EVENT_OBJECT_NAMECHANGE): for a state they are to hear,
// never for a text that merely moves on.
void AnnounceNameChange(HWND window, long child);
