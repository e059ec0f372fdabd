#pragma once

#include "link/link_trace.h"
#include "link/port_maker.h"
#include "link/transmitter_search.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// What the user asked for while a search ran, to be carried out after it.
struct SearchInterruption {
    bool stop{};   // Escape, or one of the two below
    bool close{};  // the window was asked to close
    bool quit{};   // the quit message came
    WPARAM quitCode{};

    // Posts the close request or the quit message again.
    void Resume(HWND window) const;
};

// Probes `ports` in order on a link of its own (traced to `trace` when not
// null, its ports of `maker`'s names made by it), calling `trying` with each port before it is tried, so that
// `window` tells it. Between ports, paint and timer messages are handled;
// keyboard and mouse input is not, except Escape, which stops the search.
SearchResult RunTransmitterSearch(HWND window, LinkTraceSink* trace, PortMaker* maker, const std::vector<std::string>& ports,
                                  const std::function<void(const std::string& port)>& trying,
                                  SearchInterruption& interruption);
