/*
 * Records what happens on the line and formats entries as text. Add stores an entry, runs the
 * listener under the lock, then wakes the threads in WaitFor.
 */
#include "sim/trace.h"

#include <array>
#include <cstdio>

namespace sim {
namespace {

const char* DirectionMark(TraceDirection direction) {
    switch (direction) {
        case TraceDirection::Request: return ">>";
        case TraceDirection::Answer: return "<<";
        case TraceDirection::Event: return "--";
    }
    return "??";
}

}  // namespace

std::string FormatTraceLine(const TraceEntry& entry, Clock::time_point origin) {
    const std::chrono::duration<double> seconds = entry.time - origin;
    std::array<char, 32> stamp{};
    // Padding to eight characters keeps the columns aligned up to 9999.999 seconds.
    std::snprintf(stamp.data(), stamp.size(), "%8.3f", seconds.count());
    std::string line = std::string(stamp.data()) + " " + DirectionMark(entry.direction);
    if (!entry.bytes.empty()) line += " " + HexText(entry.bytes);
    if (!entry.text.empty()) line += "  " + entry.text;
    return line;
}

void TraceLog::SetListener(Listener listener) {
    const std::lock_guard lock(mutex_);
    // Listeners run under this lock, so once it is taken here the old one is no longer running.
    listener_ = std::move(listener);
}

void TraceLog::Add(TraceEntry entry) {
    {
        const std::lock_guard lock(mutex_);
        entries_.push_back(std::move(entry));
        if (listener_) listener_(entries_.back());
    }
    // Notified after unlocking, so a woken thread need not wait for this one to release the lock.
    added_.notify_all();
}

std::vector<TraceEntry> TraceLog::Entries() const {
    const std::lock_guard lock(mutex_);
    return entries_;
}

bool TraceLog::WaitFor(std::size_t count, std::chrono::milliseconds deadline) const {
    std::unique_lock lock(mutex_);
    // The count is checked before waiting and after each wake-up, so entries already there return
    // true at once.
    return added_.wait_for(lock, deadline, [&] { return entries_.size() >= count; });
}

}  // namespace sim
