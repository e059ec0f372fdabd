#include "ui/core/search_report.h"

#include "language/translation.h"

bool FindNeedsReport(const SearchResult& result, const std::string& demoPort) {
    return SearchNeedsReport(result) || result.Found() == demoPort;
}

std::string FindReport(const SearchResult& result, const std::string& demoPort, const std::string& demoText) {
    SearchResult shown = result;
    for (PortProbe& probe : shown.probes) {
        if (probe.port == demoPort) probe.port = demoText;
    }
    if (result.Found() != demoPort) return SearchReport(shown);
    // Only the demo answered: a technician on a site is told that it is no real device.
    std::string text = shown.probes.size() == 1 ? Tr("No serial port is listed: the demo transmitter is connected.")
                                                : Tr("No transmitter answered on the serial ports: the demo transmitter "
                                                     "is connected.");
    text += "\n";
    for (const PortProbe& probe : shown.probes) text += "\n" + probe.port + ": " + OutcomeText(probe);
    return text;
}
