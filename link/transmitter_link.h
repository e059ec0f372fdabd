#pragma once

#include "framework/base_object.h"
#include "link/link_trace.h"
#include "link/port_maker.h"
#include "link/serial_device.h"

#include <cstdint>
#include <functional>
#include <string>

// What the link's transactions came to since the counts were last reset:
// the failed ones are those on an open port that got no sound answer.
struct ExchangeCounts {
    std::uint32_t answered{};
    std::uint32_t failed{};
    std::uint32_t failedInARow{};  // failed since the last answered one
    TransactionOutcome lastFailure{};
    std::uint8_t lastFailedCode{};
    bool lastFailedWasSet{};
};

// The tool's one path to the transmitter: opens a port with the fixed line
// settings and runs request/answer transactions on it. The port is the
// platform's serial port, or one that the port maker makes for its name.
//
// Request: 01, code, N, N data bytes, checksum.
// Answer:  06, N (at most 61), N data bytes, checksum.
// The checksum makes the 8-bit sum of the whole frame zero.
class TransmitterLink : public BaseObject {
public:
    static constexpr std::uint32_t FrameSize = 64;
    static constexpr std::uint32_t MaxAnswerData = 61;
    static constexpr std::uint32_t MaxRequestData = FrameSize - 4;
    static constexpr std::uint8_t RequestStart = 0x01;
    static constexpr std::uint8_t Acknowledge = 0x06;
    static constexpr std::uint8_t NegativeAcknowledge = 0x15;

    TransmitterLink();
    ~TransmitterLink() override;

    // Closes, then opens the port `name` (as SerialPort::Open takes it, or
    // a name of the port maker's) at 9600 baud 8N1 with the link's
    // time-outs. An empty name leaves the link closed.
    bool Open(const char* name);
    // From the next Open on, a name that `maker` knows opens the port it
    // makes; null: every name is the platform's serial port. The link does
    // not own the maker, which outlives the link's ports.
    void SetPortMaker(PortMaker* maker) { portMaker = maker; }
    void Close();
    bool IsOpen() const { return port->IsOpen(); }
    // Whether the port was closed because its device was lost (a pulled
    // converter, a hung-up line), and how; cleared by Open and Close. The
    // transaction that found it is traced as PortLost, none after it.
    bool PortLost() const { return loss.kind != SerialLossKind::None; }
    const SerialLoss& Loss() const { return loss; }
    // Closes an open port as lost because the system no longer lists it
    // (a converter pulled while the line was quiet); traced as one line.
    void DropUnlistedPort();

    // What the transactions came to since the last reset; Open keeps them.
    const ExchangeCounts& Counts() const { return counts; }
    void ResetCounts() { counts = {}; }
    // Why the last Open failed.
    SerialOpenError OpenError() const { return port->OpenError(); }
    // The name last given to Open.
    const std::string& PortName() const { return portName; }

    // Every transaction on an open port is handed to `sink` from now on;
    // null stops that. The link does not own the sink.
    void SetTrace(LinkTraceSink* sink) { trace = sink; }

    // Reads a value of `size` bytes; `destination` is untouched on failure.
    bool Get(std::uint8_t code, void* destination, std::uint32_t size);
    // Writes a value; on success `value` holds the device's echo instead.
    bool Set(std::uint8_t code, void* value, std::uint32_t size);

    // Work for the time the next answer is on the line: it runs once, right
    // after the next request is written, or at RunDeferred(), whichever
    // comes first. Work not yet run runs before new work is taken. The work
    // must not use the link.
    void Defer(std::function<void()> work);
    void RunDeferred();

private:
    TransactionOutcome Transact(std::uint8_t code, std::uint32_t length, std::uint32_t expectedLength);
    void Trace(const std::uint8_t* request, std::uint32_t requestSize, TransactionOutcome outcome,
               std::uint32_t elapsedMicroseconds) const;
    void SendRequest(std::uint8_t code, std::uint32_t length);
    TransactionOutcome ReceiveAnswer(std::uint32_t expectedLength);
    void Count(std::uint8_t code, bool isSet, TransactionOutcome outcome);
    std::uint32_t ReadBytes(std::uint8_t* position, std::uint32_t wanted);
    std::uint8_t FrameSum(std::uint32_t count) const;
    // Puts the port object for `name` in place: the maker's, or the platform's.
    void UsePortFor(const char* name);

    std::uint8_t frame[FrameSize]{};
    SerialDevice* port{};
    bool platformPort{};  // `port` is the platform's serial port
    PortMaker* portMaker{};
    std::uint32_t received{};  // bytes of the last answer
    LinkTraceSink* trace{};
    std::string portName;
    std::function<void()> deferred;
    SerialLoss loss{};
    ExchangeCounts counts{};
};
