#include "cli/output.h"

#include "cli/console.h"
#include "language/translation.h"

#include <cstdio>

void PrintResult(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

void PrintMessage(const std::string& text) {
    const std::string line = "vq8ctl: " + text + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

std::string HistoryMessage(const std::string& text) {
    // TRANSLATORS: a message of the service history; the word before the colon names it as in "history: ...".
    return Formatted(Tr("history: %s"), text.c_str());
}

std::string PolicyMessage(const std::string& text) {
    // TRANSLATORS: a message of the calibration policy.
    return Formatted(Tr("policy: %s"), text.c_str());
}

void PrintReportLine(const std::string& text) {
    const std::string line = text + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

void StatusLine::Show(const std::string& text) {
    if (!StandardOutputIsTerminal()) return;
    std::string line = "\r" + text;
    // Spaces over what is left of a longer text before it.
    if (text.size() < shown) line += std::string(shown - text.size(), ' ');
    shown = text.size();
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

void StatusLine::End() {
    if (shown == 0) return;
    std::fputs("\n", stderr);
    std::fflush(stderr);
    shown = 0;
}
