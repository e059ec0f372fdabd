#include "tests/framework/dialog_controls_support.h"

#include "framework/application.h"
#include "framework/wide_text.h"

#include <cstdint>

namespace {

// The application that every window object expects; it has no main window.
class TestApplication : public Application {
public:
    TestApplication() : Application("dialog and control tests", DeferStartUp{}) {}
};

TestApplication application;

struct OwnWindowSearch {
    const char* caption;
    HWND found;
};

BOOL CALLBACK MatchCaption(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<OwnWindowSearch*>(context);
    if (WindowText(window) != search->caption) return TRUE;
    search->found = window;
    return FALSE;
}

}  // namespace

const char* TemplateNumber(int id) {
    return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(id));
}

HWND FindOwnWindow(const char* caption) {
    OwnWindowSearch search{caption, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), MatchCaption, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::string WindowText(HWND window) {
    return WindowTextUtf8(window);
}

void TypeText(HWND window, const std::string& text) {
    for (const char character : text) {
        SendMessageA(window, WM_CHAR, static_cast<unsigned char>(character), 1);
    }
}

std::string NativeClassName(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, static_cast<int>(sizeof name));
    return name;
}
