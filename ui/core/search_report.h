#pragma once

#include "link/transmitter_search.h"

#include <string>

// The message at the end of File > Find transmitter, whose last port is the
// demonstration transmitter's: as SearchReport tells it, that port named as
// the port list shows it. Found there alone, it says that no real
// transmitter answered and the demo is connected instead.

// `demoPort` is the demo's port name, `demoText` how the port list names it.
std::string FindReport(const SearchResult& result, const std::string& demoPort, const std::string& demoText);
// Whether there is something to tell: as SearchNeedsReport, and always
// when the demo is the transmitter found.
bool FindNeedsReport(const SearchResult& result, const std::string& demoPort);
