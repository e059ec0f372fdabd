#pragma once

#include "link/serial_device.h"
#include "sim/line_timing.h"
#include "sim/request_parser.h"

#include <cstdint>
#include <deque>
#include <optional>

class DemoDevice;

// A port on the demonstration transmitter, paced as a 9600-baud line as the
// simulator paces it: a byte written arrives a byte time after it could
// start, a request is answered once its last byte arrived, and each answer
// byte reaches the port a byte time after the one before it (on absolute
// deadlines, one answer after the other). A read waits for its bytes'
// deadlines on the device's condition variable, with the time-outs'
// rules of the platforms' ports (those of the Win32 COMMTIMEOUTS record).
// Writes never wait: the line takes every byte and times it.
class DemoPort final : public SerialDevice {
public:
    explicit DemoPort(DemoDevice& transmitter) : device(transmitter) {}
    ~DemoPort() override;

    // Missing while the converter is pulled out, Busy while another port
    // of the transmitter is open.
    bool Open(const char* name) override;
    void Close() override;
    bool IsOpen() const override { return open; }
    SerialOpenError OpenError() const override { return openError; }

    void SetLine(const SerialLineSettings& settings) override;
    bool SetTimeouts(const SerialTimeouts& values) override;
    std::uint32_t Read(void* destination, std::uint32_t count) override;
    std::uint32_t Write(const void* source, std::uint32_t count) override;
    // Clears the bytes that have arrived; those still on the line arrive
    // later, as on a real line. The requests written are the device's already.
    void Purge(std::uint32_t flags) override;

    // A pulled converter: the line hung up.
    bool Lost() const override { return loss.kind != SerialLossKind::None; }
    const SerialLoss& Loss() const override { return loss; }

private:
    struct LineByte {
        sim::Clock::time_point arrives;
        std::uint8_t byte;
    };

    // With the device's lock held: whether the converter was pulled out
    // since the port opened, noted as the loss.
    bool NoticeLoss();
    void Answer(const sim::Request& request, sim::Clock::time_point received);
    // When the read that has `delivered` of `count` bytes must end without
    // them: the interval time-out after the last byte come or queued, the
    // total time-out; nothing when it waits for its bytes alone.
    std::optional<sim::Clock::time_point> TimeoutEnd(std::uint32_t delivered, std::uint32_t count) const;
    // Whether an interval time-out between two bytes is set.
    bool IntervalTimed() const;

    DemoDevice& device;
    bool open{};
    SerialOpenError openError{};
    SerialLoss loss{};
    SerialLineSettings line{};
    SerialTimeouts timeouts{};
    std::uint64_t plugging{};
    // The line: requests on their way, answers queued with their arrival.
    sim::RequestParser parser;
    sim::LineArrival arrival;
    sim::Clock::time_point answersFree{};
    std::deque<LineByte> received;
    // Of the read under way.
    sim::Clock::time_point readStart{};
    std::optional<sim::Clock::time_point> lastArrived;
};
