#include "link/transmitter_search.h"

#include "language/translation.h"
#include "link/transmitter_commands.h"

#include <cstdio>

namespace {

PortOutcome OutcomeOfOpen(SerialOpenError error) {
    switch (error) {
    case SerialOpenError::Missing: return PortOutcome::NotThere;
    case SerialOpenError::Busy: return PortOutcome::Busy;
    default: return PortOutcome::CannotOpen;  // not a terminal, refused
    }
}


}  // namespace

PortProbe ProbePort(TransmitterLink& link, const std::string& port) {
    PortProbe probe{port, PortOutcome::Silent, {}};
    if (!link.Open(port.c_str())) {
        probe.outcome = OutcomeOfOpen(link.OpenError());
        return probe;
    }
    const std::optional<std::string> identity = Identity(link);
    if (identity.has_value()) {
        probe.identity = *identity;
        probe.outcome = IsCompatibleIdentity(identity) ? PortOutcome::Compatible : PortOutcome::Foreign;
    }
    link.Close();
    return probe;
}

std::string SearchResult::Found() const {
    if (!probes.empty() && probes.back().outcome == PortOutcome::Compatible) return probes.back().port;
    return {};
}

SearchResult SearchPorts(TransmitterLink& link, const std::vector<std::string>& ports,
                         const std::function<bool(const std::string& port)>& proceed) {
    SearchResult result;
    for (const std::string& port : ports) {
        if (!proceed(port)) {
            result.stopped = true;
            break;
        }
        result.probes.push_back(ProbePort(link, port));
        if (result.probes.back().outcome == PortOutcome::Compatible) break;
    }
    return result;
}

std::string OutcomeText(const PortProbe& probe) {
    switch (probe.outcome) {
    // TRANSLATORS: what a search found on a port, after its name: "COM3: silent".
    case PortOutcome::NotThere: return Tr("not there");
    case PortOutcome::Busy: return Tr("busy (another program uses it)");
    case PortOutcome::CannotOpen: return Tr("cannot be opened");
    case PortOutcome::Silent: return Tr("silent");
    // TRANSLATORS: %s is the identity the port's device answered, as it came.
    case PortOutcome::Foreign: return Formatted(Tr("foreign identity \"%s\""), PrintableIdentity(probe.identity).c_str());
    case PortOutcome::Compatible: return Formatted(Tr("transmitter \"%s\""), PrintableIdentity(probe.identity).c_str());
    }
    return {};
}

bool SearchNeedsReport(const SearchResult& result) {
    if (result.stopped || result.Found().empty()) return true;
    for (const PortProbe& probe : result.probes) {
        if (probe.outcome == PortOutcome::Foreign) return true;
    }
    return false;
}

std::string SearchReport(const SearchResult& result) {
    std::string text;
    const std::string found = result.Found();
    if (!found.empty()) text = Formatted(Tr("Transmitter found on %s."), found.c_str());
    else if (result.stopped) text = Tr("The search was stopped.");
    else if (result.probes.empty()) text = Tr("No serial port is listed.");
    else text = Tr("No transmitter answered.");
    if (!result.probes.empty()) text += "\n";
    for (const PortProbe& probe : result.probes) text += "\n" + probe.port + ": " + OutcomeText(probe);
    return text;
}

std::string PrintableIdentity(const std::string& text) {
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            shown += c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            shown += escaped;
        }
    }
    return shown;
}
