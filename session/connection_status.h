#pragma once

#include "link/link_trace.h"
#include "link/transmitter_link.h"
#include "core/time_stamp.h"

#include <cstdint>
#include <string>

// What the main window knows of its link to the transmitter, and the texts
// of the status bar that tell it. Times are seconds on a steady clock that
// the caller passes in; the wall-clock time of the last answer comes from
// the caller too, so that the texts depend on nothing else.
enum class LinkPhase : std::uint8_t {
    NotConnected,  // no port chosen yet, a failed connect, an empty search
    Connecting,    // the connect to `port` runs
    Connected,     // a compatible transmitter answered its last exchange
    NoAnswer,      // connected, but the last exchange failed
    Removed,       // the port's device was lost, or the port left the system's list
};

struct ConnectionStatus {
    LinkPhase phase{};
    std::string port;
    // The port is the demonstration transmitter's: the texts call it "Demo".
    bool demonstration{};
    std::string identity;
    std::int32_t serialNumber{};
    // The local time of the last answered exchange.
    TimeStamp lastAnswerTime{};
    // Another transmitter was found on the port at this time: the state
    // names it for SwapNoticeSeconds.
    bool swapNoticed{};
    double swapNoticedAt{};

    // "Read" is on since `readingSince`; the last poll answered at
    // `lastLiveAnswerAt` (when `liveAnswered`), and `liveFailing` when the
    // last one failed.
    bool reading{};
    double readingSince{};
    bool liveAnswered{};
    double lastLiveAnswerAt{};
    bool liveFailing{};

    // The failed exchanges since the connect, and the last one's kind and request.
    bool counting{};
    std::uint32_t errors{};
    TransactionOutcome lastErrorKind{};
    std::uint8_t lastErrorCode{};
    bool lastErrorWasSet{};
};

inline constexpr double SwapNoticeSeconds = 10.0;

// The parts of the status bar, from the left, and the errors part's tooltip.
// A text too long for a narrow part has a short form, shown there instead
// (the whole text in the part's tooltip); empty where the text is short.
struct StatusTexts {
    std::string state;       // "COM5: VQ8 100001", "Demo: VQ8 900001"
    std::string live;        // "Live, 0.4 s ago"; empty while "Read" is off
    std::string errors;      // "3 errors"; empty before the first connect
    std::string errorsTip;   // "Last error: no answer (voltage)"; empty without errors
    std::string stateShort;  // "COM5: no answer" for "COM5: no answer since 09:14:02"
    std::string liveShort;   // "Live, no answer" for "Live, no answer for 12 s"
};

StatusTexts StatusBarTexts(const ConnectionStatus& status, double now);

// How the state names a port: the demonstration transmitter's "Demo".
std::string StatusPortText(const std::string& port, bool demonstration);

// Whether the live part, showing `shown`, says something else in `fresh`
// than another age: ages move on once a second, while an answer after a
// silence, or a silence, shows at once.
bool LiveTextChanged(const std::string& shown, const std::string& fresh);

// Takes in what the link's transactions came to (TransmitterLink::Counts)
// after the tool used the link: an answer makes the connection current
// again and stamps `wallTime`, a failure of the last exchange makes it
// "no answer". Changes nothing while not connected.
void ObserveExchanges(ConnectionStatus& status, const ExchangeCounts& counts, std::uint32_t answeredBefore,
                      const TimeStamp& wallTime);
