#pragma once

#include "framework/window.h"

#include <windows.h>

#include <string>
#include <vector>

// A window that records the commands and child notifications reaching it.
// Commands stop here; notifications go on to the default processing.
class RecordingWindow : public Window {
public:
    RecordingWindow(WindowObject* parentObject, const char* text) : Window(parentObject, text) {}

    // Called for a command without a sending control.
    void OnCommand(MessageRecord&, int commandId) override { commands.push_back(commandId); }
    // Called when a child control notifies this window.
    void OnChildNotify(MessageRecord& rec, int childId) override {
        notifications.push_back(childId);
        Window::OnChildNotify(rec, childId);
    }

    std::vector<int> commands;
    std::vector<int> notifications;
};

// A template reference by number, as MAKEINTRESOURCE makes it.
const char* TemplateNumber(int id);
// The top-level window of this thread with this caption, or null. Test
// programs that run at the same time share the display, so a search over
// all windows could find another program's.
HWND FindOwnWindow(const char* caption);
// The native window's text, read through the wide API, as UTF-8.
std::string WindowText(HWND window);
// Sends each character as WM_CHAR, as typing does.
void TypeText(HWND window, const std::string& text);
// The native class name of the window.
std::string NativeClassName(HWND window);
