#pragma once

#include "framework/base_object.h"

#include <windows.h>

class Dialog;
class WindowObject;

// The program's application object: builds the main window, runs the
// message loop until the quit message, and runs modal dialogs.
//
// Construction runs StartUp, which builds, creates and shows the main
// window. A derived type that replaces CreateMainWindowObject builds its
// base with DeferStartUp and calls StartUp() at the end of its own
// constructor, where its own slots are in place.
class Application : public BaseObject {
public:
    explicit Application(const char* applicationName);
    ~Application() override = default;

    virtual void StartUp();
    // Builds the main window object (not yet its native window).
    virtual void CreateMainWindowObject();
    // Called when the message queue is empty; true asks for another call at once.
    virtual bool OnIdle();
    // Called when the main window is to close; true when it may.
    virtual bool QueryClose();

    // Takes, translates and dispatches messages until the quit message;
    // returns at once without a main window.
    void Run();
    // Handles one queued message; false when the queue was empty.
    bool PumpOneMessage(MSG& message);
    // MDI system keys, accelerators, dialog-style keys of the keyboard
    // window; true when one of them took the message.
    bool PreTranslate(MSG& message);
    // Creates window's native window; when that fails, deletes the object
    // and returns null.
    WindowObject* RealizeWindow(WindowObject* window);
    // Runs dialog modally, deletes it and returns its end result; 2
    // (IDCANCEL) without a dialog.
    int RunModalDialog(Dialog* dialog);

    const char* name{};
    WindowObject* mainWindow{};
    WindowObject* keyboardWindow{};
    WindowObject* mdiClient{};
    HACCEL acceleratorTable{};
    bool quitRequested{};

protected:
    struct DeferStartUp {};
    // Everything but StartUp, which the derived constructor calls.
    Application(const char* applicationName, DeferStartUp);
};

// The application object; set by its constructor.
extern Application* theApplication;
