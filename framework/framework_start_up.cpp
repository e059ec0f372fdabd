#include "framework/framework_start_up.h"

#include "framework/window_object.h"

#include <windows.h>

#include <commctrl.h>

namespace {

bool commonControlsReady = false;

}  // namespace

void StartUpFramework() {
    if (objectQueryMessage == 0) objectQueryMessage = RegisterWindowMessageW(L"BoundObjectPtr");
    // For the classes "msctls_progress32", "msctls_statusbar32" and
    // "tooltips_class32", and with the version 6 controls of the manifest
    // for the themed buttons, statics, edits, lists and combo boxes.
    if (!commonControlsReady) {
        INITCOMMONCONTROLSEX classes{sizeof classes, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS | ICC_BAR_CLASSES};
        commonControlsReady = InitCommonControlsEx(&classes) != FALSE;
    }
}

namespace {

// Before the program body: the application object and every window rely on it.
[[maybe_unused]] const bool frameworkStarted = (StartUpFramework(), true);

}  // namespace
