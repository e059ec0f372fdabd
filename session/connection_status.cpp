#include "session/connection_status.h"

#include "language/translation.h"
#include "link/transaction_text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace {

std::string ClockText(const TimeStamp& time) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", time.hour, time.minute, time.second);
    return text;
}

std::string PortText(const ConnectionStatus& status) {
    return StatusPortText(status.port, status.demonstration);
}

std::string StateText(const ConnectionStatus& status, double now) {
    const std::string port = PortText(status);
    switch (status.phase) {
    case LinkPhase::NotConnected: return Tr("Not connected");
    case LinkPhase::Connecting:
        if (status.demonstration) return Tr("Connecting to the demo transmitter\u2026");
        return Formatted(Tr("Connecting to %s\u2026"), port.c_str());
    case LinkPhase::Connected:
        if (status.swapNoticed && now - status.swapNoticedAt < SwapNoticeSeconds) {
            return Formatted(Tr("%s: another transmitter (%ld)"), port.c_str(), static_cast<long>(status.serialNumber));
        }
        return port + ": " + status.identity + " " + std::to_string(status.serialNumber);
    case LinkPhase::NoAnswer:
        return Formatted(Tr("%s: no answer since %s"), port.c_str(), ClockText(status.lastAnswerTime).c_str());
    case LinkPhase::Removed: return Formatted(Tr("%s: converter removed"), port.c_str());
    }
    return "";
}

// "0.4 s" under ten seconds, whole seconds from there on.
std::string AgeText(double seconds) {
    if (seconds < 0.0) seconds = 0.0;
    char text[32];
    if (seconds < 10.0) {
        std::snprintf(text, sizeof text, "%.1f s", std::floor(seconds * 10.0) / 10.0);
    } else {
        std::snprintf(text, sizeof text, "%.0f s", std::floor(seconds));
    }
    return text;
}

std::string LiveText(const ConnectionStatus& status, double now) {
    if (!status.reading) return "";
    // Nothing is read while the port is closed: a time that stands, not
    // seconds that count (a repaint a second is a dead port's main cost).
    if (status.phase == LinkPhase::Removed) {
        return Formatted(Tr("Live, no answer since %s"), ClockText(status.lastAnswerTime).c_str());
    }
    const double since = status.liveAnswered ? status.lastLiveAnswerAt : status.readingSince;
    if (status.liveFailing || !status.liveAnswered) {
        return Formatted(Tr("Live, no answer for %.0f s"), std::floor(std::fmax(now - since, 0.0)));
    }
    return Formatted(Tr("Live, %s ago"), AgeText(now - since).c_str());
}

std::string StateShortText(const ConnectionStatus& status, double now) {
    switch (status.phase) {
    // TRANSLATORS: the short form of "Connecting to the demo transmitter..." for a narrow status bar.
    case LinkPhase::Connecting: return status.demonstration ? Tr("Connecting to Demo\u2026") : "";
    case LinkPhase::Connected:
        if (status.swapNoticed && now - status.swapNoticedAt < SwapNoticeSeconds) {
            // TRANSLATORS: the short form of "%s: another transmitter (%ld)" for a narrow status bar.
            return Formatted(Tr("%s: another transmitter"), PortText(status).c_str());
        }
        return "";
    // TRANSLATORS: the short form of "%s: no answer since %s" for a narrow status bar.
    case LinkPhase::NoAnswer: return Formatted(Tr("%s: no answer"), PortText(status).c_str());
    default: return "";
    }
}

std::string LiveShortText(const ConnectionStatus& status) {
    if (!status.reading) return "";
    const bool silent = status.phase == LinkPhase::Removed || status.liveFailing || !status.liveAnswered;
    // TRANSLATORS: the short form of the live part's silence for a narrow status bar.
    return silent ? Tr("Live, no answer") : "";
}

}  // namespace

std::string StatusPortText(const std::string& port, bool demonstration) {
    // TRANSLATORS: the demonstration transmitter's port in the status bar ("Demo: VQ8 900001").
    return demonstration ? Tr("Demo") : port;
}

StatusTexts StatusBarTexts(const ConnectionStatus& status, double now) {
    StatusTexts texts;
    texts.state = StateText(status, now);
    texts.stateShort = StateShortText(status, now);
    texts.live = LiveText(status, now);
    texts.liveShort = LiveShortText(status);
    if (status.counting) {
        const unsigned long errors = status.errors;
        texts.errors = Formatted(TrN("%lu error", "%lu errors", errors), errors);
    }
    if (status.counting && status.errors > 0) {
        const std::string outcome = ShownOutcomeText(status.lastErrorKind);
        const std::string request = ShownCommandName(status.lastErrorCode);
        // TRANSLATORS: the errors part's tooltip: how the last failed exchange failed, and its request ("offset").
        texts.errorsTip = Formatted(status.lastErrorWasSet ? Tr("Last error: %s (set %s)") : Tr("Last error: %s (%s)"),
                                    outcome.c_str(), request.c_str());
    }
    return texts;
}

void ObserveExchanges(ConnectionStatus& status, const ExchangeCounts& counts, std::uint32_t answeredBefore,
                      const TimeStamp& wallTime) {
    status.errors = counts.failed;
    status.lastErrorKind = counts.lastFailure;
    status.lastErrorCode = counts.lastFailedCode;
    status.lastErrorWasSet = counts.lastFailedWasSet;
    if (status.phase != LinkPhase::Connected && status.phase != LinkPhase::NoAnswer) return;
    if (counts.answered != answeredBefore) status.lastAnswerTime = wallTime;
    status.phase = counts.failedInARow > 0 ? LinkPhase::NoAnswer : LinkPhase::Connected;
}

bool LiveTextChanged(const std::string& shown, const std::string& fresh) {
    // A text without its figures: what it says, whatever the age or time.
    const auto words = [](std::string text) {
        text.erase(std::remove_if(text.begin(), text.end(),
                                  [](unsigned char c) { return std::isdigit(c) != 0 || c == '.' || c == ':'; }),
                   text.end());
        return text;
    };
    return words(shown) != words(fresh);
}
