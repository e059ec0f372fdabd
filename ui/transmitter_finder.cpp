#include "ui/transmitter_finder.h"

#include "link/transmitter_link.h"

namespace {


bool IsUserInput(UINT message) {
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK);
}

// Handles what waits in the queue; false once the search is to stop.
bool PumpDuringSearch(HWND window, SearchInterruption& interruption) {
    MSG message{};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            interruption.quit = interruption.stop = true;
            interruption.quitCode = message.wParam;
        } else if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) {
            interruption.stop = true;
        } else if (message.message == WM_CLOSE && message.hwnd == window) {
            interruption.close = interruption.stop = true;
        } else if (!IsUserInput(message.message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    return !interruption.stop;
}

}  // namespace

void SearchInterruption::Resume(HWND window) const {
    if (close) PostMessageA(window, WM_CLOSE, 0, 0);
    if (quit) PostQuitMessage(static_cast<int>(quitCode));
}

SearchResult RunTransmitterSearch(HWND window, LinkTraceSink* trace, const std::vector<std::string>& ports,
                                  SearchInterruption& interruption) {
    // Wide and whole: the caption names the history file, in any script.
    std::wstring caption(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    caption.resize(static_cast<std::size_t>(GetWindowTextW(window, caption.data(), static_cast<int>(caption.size()))));
    auto* const link = new TransmitterLink;
    link->SetTrace(trace);
    const SearchResult result = SearchPorts(*link, ports, [&](const std::string& port) {
        const std::wstring progress = caption + L" - Finding the transmitter: " +
                                      std::wstring(port.begin(), port.end()) + L" (Esc stops)";
        SetWindowTextW(window, progress.c_str());
        return PumpDuringSearch(window, interruption);
    });
    link->Dispose();
    SetWindowTextW(window, caption.c_str());
    return result;
}
