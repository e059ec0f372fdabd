// The start-up yardstick of the benchmark: one plain top-level window and
// its message loop. It ends when the window is closed. Words on the command
// line add, one by one, what the tool's start does beside that:
//   comctl     load the common controls library and initialise it
//   controls   41 child controls of the main window's classes and sizes
#include <windows.h>

#include <cstring>

namespace {

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void InitialiseCommonControls() {
    HMODULE library = LoadLibraryA("comctl32.dll");
    if (library == nullptr) return;
    FARPROC initialise = GetProcAddress(library, "InitCommonControls");
    if (initialise != nullptr) reinterpret_cast<void(WINAPI*)()>(reinterpret_cast<void*>(initialise))();
}

// As many labels, value fields, edits, buttons and combo boxes as the tool's main window.
void AddControls(HWND parent, HINSTANCE instance) {
    struct Kind {
        const char* className;
        DWORD style;
        int count;
    };
    const Kind kinds[] = {
        {"Static", SS_LEFT, 25},       {"Edit", WS_BORDER | ES_AUTOHSCROLL, 5},
        {"Button", BS_PUSHBUTTON, 7},  {"Button", BS_GROUPBOX, 2},
        {"ComboBox", CBS_DROPDOWNLIST | WS_VSCROLL, 2}, {"Button", BS_AUTOCHECKBOX, 1},
    };
    int top = 0;
    for (const Kind& kind : kinds) {
        for (int i = 0; i < kind.count; ++i, top += 8) {
            CreateWindowExA(0, kind.className, "", WS_CHILD | WS_VISIBLE | kind.style, 10, top % 360, 80, 20, parent,
                            nullptr, instance, nullptr);
        }
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int show) {
    if (std::strstr(commandLine, "comctl") != nullptr) InitialiseCommonControls();
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    windowClass.lpszClassName = "MinimalWindow";
    if (RegisterClassA(&windowClass) == 0) return 1;
    HWND window = CreateWindowExA(0, "MinimalWindow", "Minimal window", WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                                  CW_USEDEFAULT, CW_USEDEFAULT, 485, 412, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) return 1;
    if (std::strstr(commandLine, "controls") != nullptr) AddControls(window, instance);
    ShowWindow(window, show);
    UpdateWindow(window);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
