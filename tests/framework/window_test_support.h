#pragma once

// Window types and helpers for the tests of window objects and the
// application: windows that log what reaches them, and message pumping
// that waits for an event with a generous deadline.

#include "framework/application.h"
#include "framework/framework_start_up.h"
#include "framework/window.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace window_test {

using EventLog = std::vector<std::string>;

// A Window that logs its handlers under its name and can be told to refuse
// closing, to fail creation, or to take a message itself (onMessage
// returns true when it has).
class LoggingWindow : public Window {
public:
    LoggingWindow(WindowObject* parentObject, const char* text, EventLog* eventLog, std::string objectName)
        : Window(parentObject, text), log(eventLog), name(std::move(objectName)) {}
    LoggingWindow(WindowObject* parentObject, int dialogItemId, EventLog* eventLog, std::string objectName)
        : Window(parentObject, dialogItemId), log(eventLog), name(std::move(objectName)) {}

    ~LoggingWindow() override {
        Log("delete " + name + (IsWindow(createdHandle) ? " native alive" : " native gone"));
    }

    // Called for every message; logs its number, then the usual routing.
    void HandleMessage(MessageRecord& rec) override {
        messages.push_back(rec.message);
        if (onMessage && onMessage(rec)) return;
        if (rec.message == WM_DESTROY) Log("destroy " + name);
        Window::HandleMessage(rec);
    }

    // Called when a command reaches this window.
    void OnCommand(MessageRecord& rec, int commandId) override {
        Log("command " + name + " " + std::to_string(commandId));
        Window::OnCommand(rec, commandId);
    }

    // Called when a child notifies this window.
    void OnChildNotify(MessageRecord& rec, int childId) override {
        Log("child notify " + name + " " + std::to_string(childId));
        Window::OnChildNotify(rec, childId);
    }

    // Called when this control's own notification arrives.
    void OnNotify(MessageRecord& rec, int code) override {
        Log("notify " + name + " " + std::to_string(code));
        Window::OnNotify(rec, code);
    }

    bool QueryClose() override {
        Log("query " + name);
        return allowClose && Window::QueryClose();
    }

    bool Create() override {
        if (failCreate) return false;
        return Window::Create();
    }

    // Called once the native window exists and is bound.
    void OnCreated() override {
        createdHandle = handle;
        Log("created " + name);
        Window::OnCreated();
    }

    // Called while the window is painted.
    void PaintContent(PAINTSTRUCT& paint) override {
        if (paint.hdc != nullptr) Log("paint " + name);
    }

    int TransferValue(void* cursor, int direction) override {
        Log("transfer " + name + " " + std::to_string(direction));
        transferCursor = cursor;
        return 4;
    }

    void Log(const std::string& event) {
        if (log != nullptr) log->push_back(event);
    }

    EventLog* log = nullptr;
    std::string name;
    std::vector<UINT> messages;
    std::function<bool(MessageRecord&)> onMessage;
    bool allowClose = true;
    bool failCreate = false;
    HWND createdHandle = nullptr;
    void* transferCursor = nullptr;
};

// A logging control of the native class "Button", created in code or
// bound to an existing control by id.
class LoggingButton : public LoggingWindow {
public:
    using LoggingWindow::LoggingWindow;
    const char* ClassName() override { return "Button"; }
    bool EnsureClassRegistered() override { return true; }
};

// Counts the messages with this number that reached window.
inline long CountOf(const LoggingWindow& window, UINT message) {
    long count = 0;
    for (UINT received : window.messages) count += received == message ? 1 : 0;
    return count;
}

inline bool Contains(const EventLog& log, const std::string& event) {
    for (const std::string& entry : log) {
        if (entry == event) return true;
    }
    return false;
}

// Dispatches the thread's messages until done() holds; false when the
// deadline, which only a hang reaches, passes first.
template <typename Condition>
bool PumpUntil(Condition done) {
    constexpr DWORD Deadline = 20000;
    const DWORD start = GetTickCount();
    MSG message{};
    while (!done()) {
        if (GetTickCount() - start > Deadline) return false;
        if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        } else {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
        }
    }
    return true;
}

// Dispatches whatever is queued now (paint and other pending messages).
inline void DrainMessages() {
    MSG message{};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// True when a quit message is queued; takes it off the queue.
inline bool TakeQuitMessage() {
    MSG message{};
    return PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
}

// Names a parameterised case by its title field.
struct CaseTitle {
    template <typename Case>
    std::string operator()(const testing::TestParamInfo<Case>& test) const {
        return test.param.title;
    }
};

// An application whose main window object comes from the test.
class TestApplication : public Application {
public:
    explicit TestApplication(std::function<WindowObject*()> makeMain)
        : Application("Framework test", DeferStartUp{}), makeMainWindow(std::move(makeMain)) {
        StartUp();
    }

    // Deletes the main window that the test left, while what it logs to still exists.
    ~TestApplication() override {
        if (mainWindow != nullptr) mainWindow->Dispose();
    }

    void CreateMainWindowObject() override { mainWindow = makeMainWindow ? makeMainWindow() : nullptr; }

    bool OnIdle() override {
        ++idleCalls;
        return onIdle ? onIdle() : false;
    }

    bool QueryClose() override {
        ++closeQueries;
        return Application::QueryClose();
    }

    std::function<WindowObject*()> makeMainWindow;
    std::function<bool()> onIdle;
    long idleCalls = 0;
    long closeQueries = 0;
};

// Every test starts with the framework started and no application, and
// leaves no application behind (an application's destructor leaves
// theApplication set).
class FrameworkTest : public testing::Test {
protected:
    void SetUp() override {
        StartUpFramework();
        theApplication = nullptr;
        creatingWindow = nullptr;
    }

    void TearDown() override {
        if (theApplication != nullptr && theApplication->mainWindow != nullptr) {
            theApplication->mainWindow->Dispose();
        }
        theApplication = nullptr;
        TakeQuitMessage();
    }
};

}  // namespace window_test
