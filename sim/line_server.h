#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "sim/line_timing.h"
#include "sim/pseudo_terminal.h"
#include "sim/reply_plan.h"
#include "sim/request_parser.h"
#include "sim/trace.h"
#include "sim/wake_signal.h"

namespace sim {

struct LineSettings {
    // Both directions at 9600-baud speed instead of at once.
    bool pace = false;
    // From a request's last byte to its answer's first.
    std::chrono::milliseconds turnaround{0};
    // A USB converter's latency timer: answer bytes reach the terminal in
    // chunks, each once this time has passed since its first byte came.
    std::chrono::milliseconds latency{0};
};

// Serves a pseudo-terminal on its own thread: cuts the incoming bytes into
// requests, asks the responder for each reply plan, sends it on time, and
// traces both sides.
class LineServer {
public:
    using Responder = std::function<ReplyPlan(const Request&)>;

    LineServer(LineSettings settings, Responder respond, TraceLog& trace);
    LineServer(const LineServer&) = delete;
    LineServer& operator=(const LineServer&) = delete;
    ~LineServer() { Stop(); }

    // Serves a new pseudo-terminal, after stopping any current one.
    bool Start();
    // Ends the serving thread and closes the terminal.
    void Stop();
    const std::string& SlavePath() const { return terminal_.SlavePath(); }

private:
    enum class Ready { Timeout, Line, Stop };
    struct ArrivedByte {
        Clock::time_point time;
        std::uint8_t byte;
    };

    void Serve();
    bool HandleArrived();
    bool Handle(const LineInput& input, Clock::time_point time);
    bool Send(const ReplyPlan& plan, Clock::time_point received);
    bool SendSegment(const Bytes& bytes, Clock::time_point& start);
    bool SendHeld(const Bytes& bytes, Clock::time_point& start);
    bool WaitUntil(Clock::time_point deadline);
    bool WriteAll(const Bytes& bytes);
    bool ReadArrived();
    Ready Wait(std::optional<Clock::time_point> deadline, short lineEvents);
    std::optional<Clock::time_point> NextDeadline() const;
    void HangUp(const std::string& why);

    LineSettings settings_;
    Responder respond_;
    TraceLog& trace_;
    PseudoTerminal terminal_;
    WakeSignal wake_;
    std::thread thread_;
    // Used by the serving thread only.
    RequestParser parser_;
    LineArrival arrival_;
    std::deque<ArrivedByte> arrived_;
};

}  // namespace sim
