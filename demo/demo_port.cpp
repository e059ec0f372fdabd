#include "demo/demo_port.h"

#include "demo/demo_device.h"

#include <algorithm>

namespace {

using sim::Clock;

constexpr std::uint32_t MaxDword = 0xFFFFFFFFu;

std::chrono::milliseconds Milliseconds(std::uint64_t count) {
    return std::chrono::milliseconds(static_cast<std::chrono::milliseconds::rep>(count));
}

}  // namespace

DemoPort::~DemoPort() {
    Close();
}

bool DemoPort::Open(const char*) {
    const std::lock_guard<std::mutex> lock(device.mutex);
    openError = SerialOpenError::None;
    if (!device.ConverterIn()) openError = SerialOpenError::Missing;
    else if (device.portOpen) openError = SerialOpenError::Busy;
    if (openError != SerialOpenError::None) return false;
    device.portOpen = true;
    plugging = device.Plugging();
    open = true;
    loss = {};
    parser = sim::RequestParser{};
    arrival = sim::LineArrival{};
    answersFree = {};
    received.clear();
    return true;
}

void DemoPort::Close() {
    if (!open) return;
    const std::lock_guard<std::mutex> lock(device.mutex);
    // A port of an earlier plugging no longer holds the transmitter.
    if (plugging == device.Plugging()) device.portOpen = false;
    open = false;
    loss = {};
    received.clear();
}

void DemoPort::SetLine(const SerialLineSettings& settings) {
    if (open) line = settings;
}

bool DemoPort::SetTimeouts(const SerialTimeouts& values) {
    if (!open) return false;
    timeouts = values;
    return true;
}

bool DemoPort::NoticeLoss() {
    if (plugging != device.Plugging()) loss = {SerialLossKind::HungUp, 0};
    return Lost();
}

std::uint32_t DemoPort::Write(const void* source, std::uint32_t count) {
    if (!open || Lost()) return 0;
    const std::lock_guard<std::mutex> lock(device.mutex);
    if (NoticeLoss()) return 0;
    const auto* bytes = static_cast<const std::uint8_t*>(source);
    const Clock::time_point written = Clock::now();
    for (std::uint32_t index = 0; index < count; ++index) {
        const Clock::time_point arrives = arrival.Arrive(written);
        device.Carry(arrives - sim::ByteTime, arrives);
        for (const sim::LineInput& input : parser.Feed(bytes[index], arrives)) {
            if (input.kind == sim::LineInput::Kind::Request) Answer(sim::Request{input.bytes}, arrives);
        }
    }
    return count;
}

// The device answers at once; its bytes are timed from the request's
// arrival, after any answer still on the line.
void DemoPort::Answer(const sim::Request& request, Clock::time_point arrived) {
    const sim::ReplyPlan plan = device.Answer(request, arrived);
    Clock::time_point start = std::max(arrived, answersFree);
    for (const sim::ReplySegment& segment : plan.segments) {
        start += segment.pause;
        for (std::size_t index = 0; index < segment.bytes.size(); ++index) {
            const Clock::time_point deadline = sim::ByteDeadline(start, index);
            received.push_back({deadline, segment.bytes[index]});
            device.Carry(deadline - sim::ByteTime, deadline);
        }
        start += sim::LineTime(segment.bytes.size());
    }
    answersFree = std::max(answersFree, start);
}

bool DemoPort::IntervalTimed() const {
    return timeouts.readInterval != 0 && timeouts.readInterval != MaxDword;
}

std::optional<Clock::time_point> DemoPort::TimeoutEnd(std::uint32_t delivered, std::uint32_t count) const {
    std::optional<Clock::time_point> end;
    const std::uint64_t totalMs = std::uint64_t{timeouts.readTotalMultiplier} * count + timeouts.readTotalConstant;
    if (totalMs != 0) end = readStart + Milliseconds(totalMs);
    if (IntervalTimed() && delivered > 0 && lastArrived) {
        const Clock::time_point interval = *lastArrived + Milliseconds(timeouts.readInterval);
        const bool nextInTime = !received.empty() && received.front().arrives <= interval;
        if (!nextInTime && (!end || interval < *end)) end = interval;
    }
    return end;
}

std::uint32_t DemoPort::Read(void* destination, std::uint32_t count) {
    if (!open || Lost() || count == 0) return 0;
    std::unique_lock<std::mutex> lock(device.mutex);
    auto* out = static_cast<std::uint8_t*>(destination);
    // ReadIntervalTimeout MAXDWORD with no totals: what is there now.
    const bool immediate =
        timeouts.readInterval == MaxDword && timeouts.readTotalMultiplier == 0 && timeouts.readTotalConstant == 0;
    readStart = Clock::now();
    lastArrived.reset();
    std::uint32_t delivered = 0;
    while (!NoticeLoss()) {
        const Clock::time_point now = Clock::now();
        while (delivered < count && !received.empty() && received.front().arrives <= now) {
            out[delivered++] = received.front().byte;
            lastArrived = received.front().arrives;
            received.pop_front();
        }
        if (delivered == count) {
            device.CountLateRead(now - *lastArrived);
            break;
        }
        if (immediate) break;
        const std::optional<Clock::time_point> timeout = TimeoutEnd(delivered, count);
        if (timeout && now >= *timeout) break;
        // Woken when the last byte asked for is due (each byte, while an
        // interval time-out needs each), or at the time-out.
        const std::size_t wanted = count - delivered;
        std::optional<Clock::time_point> wake = timeout;
        std::optional<Clock::time_point> due;
        if (IntervalTimed() && !received.empty()) due = received.front().arrives;
        else if (received.size() >= wanted) due = received[wanted - 1].arrives;
        if (due && (!wake || *due < *wake)) wake = due;
        if (wake) {
            device.changed.wait_until(lock, *wake);
        } else {
            device.changed.wait(lock);
        }
    }
    return delivered;
}

void DemoPort::Purge(std::uint32_t flags) {
    if (!open || (flags & (PurgeFlags::RxClear | PurgeFlags::RxAbort)) == 0) return;
    const std::lock_guard<std::mutex> lock(device.mutex);
    const Clock::time_point now = Clock::now();
    while (!received.empty() && received.front().arrives <= now) received.pop_front();
}
