#pragma once

#include "framework/debug_output.h"
#include "framework/window_object.h"

// What every instance procedure does with a call, whatever the machine code
// that brings it here: the object query is answered with the object, any
// other message goes to the object's handler.
inline LRESULT DispatchToObject(WindowObject* object, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MessageRecord rec{window, message, wParam, lParam, 1};
    if (message == objectQueryMessage) return reinterpret_cast<LRESULT>(object);
    // The window's last message: the object lets go of the handle, so that
    // no later destroy request can reach a handle the system has reused.
    if (message == WM_NCDESTROY) object->handle = nullptr;
    try {
        object->HandleMessage(rec);
    } catch (...) {
        // An exception must not unwind into the native system's frames.
        WriteDebugOutput("vq8: exception in a message handler; message left to its result\n");
    }
    return rec.result;
}
