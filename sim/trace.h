#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "sim/frame.h"
#include "sim/request_parser.h"

namespace sim {

enum class TraceDirection {
    Request,  // from the tool: ">>"
    Answer,   // to the tool: "<<"
    Event,    // on the line itself (hang-up, new terminal): "--"
};

struct TraceEntry {
    TraceDirection direction = TraceDirection::Event;
    Bytes bytes;
    // the command and its value, and any fault: `identity "VQ8"`
    std::string text;
    Clock::time_point time{};
};

// "   0.125 >> 01 21 00 DE  identity?" with seconds since `origin`.
std::string FormatTraceLine(const TraceEntry& entry, Clock::time_point origin);

// Entries in order, shared between the serving thread and its observers.
class TraceLog {
public:
    // Called for each new entry, in order, on the thread that adds it, with the
    // log locked: it must not call back into the log.
    using Listener = std::function<void(const TraceEntry&)>;

    void SetListener(Listener listener);
    void Add(TraceEntry entry);
    std::vector<TraceEntry> Entries() const;
    // Waits until the log holds at least `count` entries; false if `deadline`
    // passes first.
    bool WaitFor(std::size_t count, std::chrono::milliseconds deadline) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable added_;
    std::vector<TraceEntry> entries_;
    Listener listener_;
};

}  // namespace sim
