#pragma once

#include "link/transmitter_link.h"

#include <functional>
#include <string>
#include <vector>

// What one port did when asked who is there.
enum class PortOutcome : std::uint8_t {
    NotThere,     // no such device
    Busy,         // another program holds it
    CannotOpen,   // refused for another reason
    Silent,       // opened, but no valid identity answer
    Foreign,      // a device with an identity this tool does not configure
    Compatible,   // "VQ8" or "TK9D53"
};

struct PortProbe {
    std::string port;
    PortOutcome outcome{};
    std::string identity;  // as received, for Foreign and Compatible
};

// Opens `port` on `link`, sends the identity request once and closes the
// port again. Nothing else goes to the device.
PortProbe ProbePort(TransmitterLink& link, const std::string& port);

struct SearchResult {
    std::vector<PortProbe> probes;  // the ports tried, in order
    bool stopped{};                 // `proceed` said no before all were tried
    // The first compatible port, or empty.
    std::string Found() const;
};

// Probes `ports` in order until one is compatible. Before each port,
// `proceed` is told its name; when it returns false the search ends there.
SearchResult SearchPorts(TransmitterLink& link, const std::vector<std::string>& ports,
                         const std::function<bool(const std::string& port)>& proceed);

// An identity as the user may read it: printable ASCII kept, any other
// byte as \xNN.
std::string PrintableIdentity(const std::string& identity);
// "not there", "busy", "silent", "foreign identity "XY"" ..., in the language in use.
std::string OutcomeText(const PortProbe& probe);
// The message at the end of a search: the outcome and one line per port tried, in the language in use.
std::string SearchReport(const SearchResult& result);
// True when the search has something to tell beyond connecting: nothing
// found, stopped, or foreign devices skipped on the way.
bool SearchNeedsReport(const SearchResult& result);
