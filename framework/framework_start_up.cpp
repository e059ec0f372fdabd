#include "framework/framework_start_up.h"

#include "framework/window_object.h"

#include <windows.h>

#include <commctrl.h>

namespace {

bool commonControlsReady = false;

}  // namespace

void StartUpFramework() {
    if (objectQueryMessage == 0) objectQueryMessage = RegisterWindowMessageA("BoundObjectPtr");
    // For the class "msctls_progress32".
    if (!commonControlsReady) {
        InitCommonControls();
        commonControlsReady = true;
    }
}

namespace {

// Before the program body: the application object and every window rely on it.
[[maybe_unused]] const bool frameworkStarted = (StartUpFramework(), true);

}  // namespace
