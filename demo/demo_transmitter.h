#pragma once

#include "demo/demo_buffer.h"
#include "language/translation.h"
#include "link/port_maker.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

struct DemoSettings;
class DemoDevice;

// The port name that opens the demonstration transmitter (vq8ctl --port
// demo; the window's "Demo transmitter").
inline constexpr const char* DemoPortName = "demo";
// How a list of ports names it, shown through Tr.
inline constexpr const char* DemoPortDescription = TrNoop("Demo transmitter");

// Whether `name` is the demo's port name (in any case, as Windows names ports).
bool IsDemoPortName(const std::string& name);

// How the probe moves: Live as a site's probe does (it settles after a
// change, drifts slowly and is noisy); Still at each buffer's voltage at
// once, without drift or noise, and in air at its level, so that the same
// steps read the same at any time (the user guide's pictures).
enum class DemoProbeMotion : std::uint8_t { Live, Still };

// A fault of the line to show what the tool does with it.
enum class DemoFault : std::uint8_t {
    None,
    NoAnswer,            // every request goes unanswered
    DamagedAnswer,       // every answer comes with a wrong checksum
    ConverterPulledOut,  // the open port is lost; the port cannot be opened until the fault is cleared
};

// What the demo's line carried since it was made or last reset: every byte
// of both directions and the time they took on the line at 9600 baud, and
// how late after its last byte's arrival a read that got all it asked for
// returned (the reading thread's wake-up, no part of the line).
struct DemoLineUse {
    std::uint64_t bytes{};
    std::chrono::nanoseconds busy{};
    std::chrono::nanoseconds lateReads{};
    std::uint32_t reads{};
};

// The demonstration transmitter: the simulator's transmitter model with a
// moving pH probe, inside the program, on a port paced as a 9600-baud line.
// Its values last as long as it does and start from the model's defaults
// (identity "VQ8", serial number 900001). A front end makes one per run and
// hands it to its links (TransmitterLink::SetPortMaker); opening
// DemoPortName then reaches it, and the controls below change it while it
// serves. It outlives every link it made a port for. Thread-safe.
class DemoTransmitter final : public PortMaker {
public:
    // The probe settled in `start`, moving as `motion` says.
    explicit DemoTransmitter(DemoBuffer start = DemoBuffer::Ph700, DemoProbeMotion motion = DemoProbeMotion::Live);
    explicit DemoTransmitter(const DemoSettings& settings);
    ~DemoTransmitter() override;
    DemoTransmitter(const DemoTransmitter&) = delete;
    DemoTransmitter& operator=(const DemoTransmitter&) = delete;

    // A port on this transmitter for DemoPortName; null for any other name.
    SerialDevice* MakePort(const char* name) override;

    // "Put the probe into": from now on the voltage settles towards the
    // buffer's (or wanders in air).
    void PutProbeInto(DemoBuffer buffer);
    DemoBuffer ProbeIn() const;

    // One fault at a time; None clears it (and puts the converter back).
    void SetFault(DemoFault fault);
    DemoFault Fault() const;

    DemoLineUse LineUse() const;
    void ResetLineUse();

private:
    std::unique_ptr<DemoDevice> device;
};
