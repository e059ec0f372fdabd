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
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            interruption.quit = interruption.stop = true;
            interruption.quitCode = message.wParam;
        } else if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) {
            interruption.stop = true;
        } else if (message.message == WM_CLOSE && message.hwnd == window) {
            interruption.close = interruption.stop = true;
        } else if (!IsUserInput(message.message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return !interruption.stop;
}

}  // namespace

void SearchInterruption::Resume(HWND window) const {
    if (close) PostMessageW(window, WM_CLOSE, 0, 0);
    if (quit) PostQuitMessage(static_cast<int>(quitCode));
}

SearchResult RunTransmitterSearch(HWND window, LinkTraceSink* trace, PortMaker* maker, const std::vector<std::string>& ports,
                                  const std::function<void(const std::string& port)>& trying,
                                  SearchInterruption& interruption) {
    auto* const link = new TransmitterLink;
    link->SetTrace(trace);
    link->SetPortMaker(maker);
    const SearchResult result = SearchPorts(*link, ports, [&](const std::string& port) {
        trying(port);
        return PumpDuringSearch(window, interruption);
    });
    link->Dispose();
    return result;
}
