#include "session/connection_status.h"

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
    case LinkPhase::NotConnected: return "Not connected";
    case LinkPhase::Connecting:
        if (status.demonstration) return "Connecting to the demo transmitter\u2026";
        return "Connecting to " + port + "\u2026";
    case LinkPhase::Connected:
        if (status.swapNoticed && now - status.swapNoticedAt < SwapNoticeSeconds) {
            return port + ": another transmitter (" + std::to_string(status.serialNumber) + ")";
        }
        return port + ": " + status.identity + " " + std::to_string(status.serialNumber);
    case LinkPhase::NoAnswer: return port + ": no answer since " + ClockText(status.lastAnswerTime);
    case LinkPhase::Removed: return port + ": converter removed";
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
    if (status.phase == LinkPhase::Removed) return "Live, no answer since " + ClockText(status.lastAnswerTime);
    const double since = status.liveAnswered ? status.lastLiveAnswerAt : status.readingSince;
    if (status.liveFailing || !status.liveAnswered) {
        char text[48];
        std::snprintf(text, sizeof text, "Live, no answer for %.0f s", std::floor(std::fmax(now - since, 0.0)));
        return text;
    }
    return "Live, " + AgeText(now - since) + " ago";
}

std::string StateShortText(const ConnectionStatus& status, double now) {
    switch (status.phase) {
    case LinkPhase::Connecting: return status.demonstration ? "Connecting to Demo\u2026" : "";
    case LinkPhase::Connected:
        if (status.swapNoticed && now - status.swapNoticedAt < SwapNoticeSeconds) {
            return PortText(status) + ": another transmitter";
        }
        return "";
    case LinkPhase::NoAnswer: return PortText(status) + ": no answer";
    default: return "";
    }
}

std::string LiveShortText(const ConnectionStatus& status) {
    if (!status.reading) return "";
    const bool silent = status.phase == LinkPhase::Removed || status.liveFailing || !status.liveAnswered;
    return silent ? "Live, no answer" : "";
}

}  // namespace

std::string StatusPortText(const std::string& port, bool demonstration) {
    return demonstration ? "Demo" : port;
}

StatusTexts StatusBarTexts(const ConnectionStatus& status, double now) {
    StatusTexts texts;
    texts.state = StateText(status, now);
    texts.stateShort = StateShortText(status, now);
    texts.live = LiveText(status, now);
    texts.liveShort = LiveShortText(status);
    if (status.counting) {
        texts.errors = std::to_string(status.errors) + (status.errors == 1 ? " error" : " errors");
    }
    if (status.counting && status.errors > 0) {
        const std::string request = std::string(status.lastErrorWasSet ? "set " : "") + CommandName(status.lastErrorCode);
        texts.errorsTip = std::string("Last error: ") + OutcomeText(status.lastErrorKind) + " (" + request + ")";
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
