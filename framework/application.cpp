#include "framework/application.h"

#include "framework/dialog.h"
#include "framework/framework_start_up.h"
#include "framework/window.h"

Application* theApplication = nullptr;

Application::Application(const char* applicationName) : Application(applicationName, DeferStartUp{}) {
    StartUp();
}

Application::Application(const char* applicationName, DeferStartUp) : name(applicationName) {
    // The start-up normally ran before the program body; this covers an
    // application in static storage that is built before it.
    StartUpFramework();
    theApplication = this;
}

void Application::StartUp() {
    CreateMainWindowObject();
    mainWindow = RealizeWindow(mainWindow);
    if (mainWindow != nullptr) mainWindow->Show(SW_SHOWNORMAL);
}

void Application::CreateMainWindowObject() {
    mainWindow = new Window(nullptr, name);
}

bool Application::OnIdle() {
    return false;
}

bool Application::QueryClose() {
    return mainWindow == nullptr || mainWindow->QueryClose();
}

void Application::Run() {
    if (mainWindow == nullptr) return;
    MSG message{};
    do {
        if (!PumpOneMessage(message) && !OnIdle()) WaitMessage();
    } while (!quitRequested);
}

bool Application::PumpOneMessage(MSG& message) {
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) return false;
    if (message.message == WM_QUIT) {
        quitRequested = true;
        return true;
    }
    if (!PreTranslate(message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return true;
}

bool Application::PreTranslate(MSG& message) {
    if (mdiClient != nullptr && mdiClient->handle != nullptr && TranslateMDISysAccel(mdiClient->handle, &message)) {
        return true;
    }
    if (mainWindow != nullptr && mainWindow->handle != nullptr && acceleratorTable != nullptr &&
        TranslateAcceleratorW(mainWindow->handle, acceleratorTable, &message)) {
        return true;
    }
    return keyboardWindow != nullptr && keyboardWindow->handle != nullptr &&
           IsDialogMessageW(keyboardWindow->handle, &message);
}

WindowObject* Application::RealizeWindow(WindowObject* window) {
    if (window != nullptr && !window->Create()) {
        window->Dispose();
        return nullptr;
    }
    return window;
}

int Application::RunModalDialog(Dialog* dialog) {
    if (dialog == nullptr) return IDCANCEL;
    const INT_PTR result = dialog->Execute();
    dialog->Dispose();
    return static_cast<int>(result);
}
