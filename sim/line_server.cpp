#include "sim/line_server.h"

#include <poll.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace sim {
namespace {

std::string InputText(LineInput::Kind kind) {
    switch (kind) {
        case LineInput::Kind::Skipped: return "skipped: no start byte";
        case LineInput::Kind::Incomplete: return "incomplete request dropped after a gap";
        case LineInput::Kind::Request: break;
    }
    return {};
}

timespec TimeUntil(Clock::time_point deadline) {
    const auto left = std::max(Clock::duration::zero(), deadline - Clock::now());
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(left - seconds);
    return {static_cast<time_t>(seconds.count()), static_cast<long>(nanoseconds.count())};
}

}  // namespace

LineServer::LineServer(LineSettings settings, Responder respond, TraceLog& trace)
    : settings_(settings), respond_(std::move(respond)), trace_(trace) {}

bool LineServer::Start() {
    Stop();
    if (!terminal_.Open()) return false;
    thread_ = std::thread(&LineServer::Serve, this);
    return true;
}

void LineServer::Stop() {
    if (thread_.joinable()) {
        wake_.Notify();
        thread_.join();
        wake_.Reset();
    }
    terminal_.Close();
}

void LineServer::Serve() {
    // The byte deadlines are a line's timing: this thread's timers wake on
    // time, not up to the default 50 us after it.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    parser_ = RequestParser{};
    arrival_ = LineArrival{};
    arrived_.clear();
    while (HandleArrived()) {
        const Ready ready = Wait(NextDeadline(), POLLIN);
        if (ready == Ready::Stop) return;
        if (ready == Ready::Line && !ReadArrived()) return;
    }
}

// Feeds the parser every byte whose arrival time has come; false once the
// line is closed.
bool LineServer::HandleArrived() {
    while (!arrived_.empty() && arrived_.front().time <= Clock::now()) {
        const ArrivedByte arrived = arrived_.front();
        arrived_.pop_front();
        for (const LineInput& input : parser_.Feed(arrived.byte, arrived.time)) {
            if (!Handle(input, arrived.time)) return false;
        }
    }
    const Clock::time_point now = Clock::now();
    for (const LineInput& input : parser_.Expire(now)) {
        if (!Handle(input, now)) return false;
    }
    return true;
}

bool LineServer::Handle(const LineInput& input, Clock::time_point time) {
    if (input.kind != LineInput::Kind::Request) {
        trace_.Add({TraceDirection::Request, input.bytes, InputText(input.kind), time});
        return true;
    }
    const ReplyPlan plan = respond_(Request{input.bytes});
    trace_.Add({TraceDirection::Request, input.bytes, plan.requestText, time});
    return Send(plan, time);
}

bool LineServer::Send(const ReplyPlan& plan, Clock::time_point received) {
    Clock::time_point start = received + settings_.turnaround;
    for (const ReplySegment& segment : plan.segments) {
        start += segment.pause;
        if (!SendSegment(segment.bytes, start)) return false;
    }
    if (!plan.segments.empty()) {
        trace_.Add({TraceDirection::Answer, plan.Answer(), plan.answerText, Clock::now()});
    }
    if (plan.hangUp) {
        HangUp("hang-up: line closed");
        return false;
    }
    return true;
}

// Sends from `start` on, and moves `start` to where the bytes end.
bool LineServer::SendSegment(const Bytes& bytes, Clock::time_point& start) {
    if (settings_.latency.count() > 0) return SendHeld(bytes, start);
    if (!settings_.pace) {
        if (!WaitUntil(start) || !WriteAll(bytes)) return false;
        start = std::max(start, Clock::now());
        return true;
    }
    for (std::size_t index = 0; index < bytes.size(); ++index) {
        if (!WaitUntil(ByteDeadline(start, index)) || !WriteAll({bytes[index]})) return false;
    }
    start += LineTime(bytes.size());
    return true;
}

// As a converter passes them on: the first byte it holds starts its latency
// timer; when that expires, every byte come by then goes in one write.
bool LineServer::SendHeld(const Bytes& bytes, Clock::time_point& start) {
    const auto come = [&](std::size_t index) { return settings_.pace ? ByteDeadline(start, index) : start; };
    for (std::size_t index = 0; index < bytes.size();) {
        const Clock::time_point flush = come(index) + settings_.latency;
        std::size_t end = index + 1;
        while (end < bytes.size() && come(end) <= flush) ++end;
        if (!WaitUntil(flush) || !WriteAll(Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(index),
                                                 bytes.begin() + static_cast<std::ptrdiff_t>(end)))) {
            return false;
        }
        index = end;
    }
    if (settings_.pace) start += LineTime(bytes.size());
    return true;
}

// Reads what arrives meanwhile, so arrival times stay true; false on stop.
bool LineServer::WaitUntil(Clock::time_point deadline) {
    for (;;) {
        switch (Wait(deadline, POLLIN)) {
            case Ready::Timeout: return true;
            case Ready::Stop: return false;
            case Ready::Line:
                if (!ReadArrived()) return false;
                break;
        }
    }
}

bool LineServer::WriteAll(const Bytes& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = write(terminal_.MasterFd(), bytes.data() + done, bytes.size() - done);
        if (written > 0) {
            done += static_cast<std::size_t>(written);
        } else if (errno == EAGAIN) {
            if (Wait(std::nullopt, POLLOUT) == Ready::Stop) return false;
        } else if (errno != EINTR) {
            HangUp("line failed while writing");
            return false;
        }
    }
    return true;
}

bool LineServer::ReadArrived() {
    std::array<std::uint8_t, 256> buffer{};
    for (;;) {
        const ssize_t count = read(terminal_.MasterFd(), buffer.data(), buffer.size());
        if (count > 0) {
            const Clock::time_point now = Clock::now();
            for (std::size_t index = 0; index < static_cast<std::size_t>(count); ++index) {
                arrived_.push_back({settings_.pace ? arrival_.Arrive(now) : now, buffer[index]});
            }
        } else if (count < 0 && errno == EINTR) {
            continue;
        } else if (count < 0 && errno == EAGAIN) {
            return true;
        } else {
            HangUp("line failed while reading");
            return false;
        }
    }
}

LineServer::Ready LineServer::Wait(std::optional<Clock::time_point> deadline, short lineEvents) {
    for (;;) {
        std::array<pollfd, 2> fds{{{wake_.Fd(), POLLIN, 0}, {terminal_.MasterFd(), lineEvents, 0}}};
        timespec timeout{};
        if (deadline) timeout = TimeUntil(*deadline);
        const int ready = ppoll(fds.data(), fds.size(), deadline ? &timeout : nullptr, nullptr);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0 || fds[0].revents != 0) return Ready::Stop;
        return fds[1].revents != 0 ? Ready::Line : Ready::Timeout;
    }
}

std::optional<Clock::time_point> LineServer::NextDeadline() const {
    std::optional<Clock::time_point> deadline = parser_.Deadline();
    if (!arrived_.empty() && (!deadline || arrived_.front().time < *deadline)) {
        deadline = arrived_.front().time;
    }
    return deadline;
}

void LineServer::HangUp(const std::string& why) {
    terminal_.Close();
    trace_.Add({TraceDirection::Event, {}, why, Clock::now()});
}

}  // namespace sim
