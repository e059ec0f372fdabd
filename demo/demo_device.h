#pragma once

#include "demo/demo_settings.h"
#include "demo/demo_transmitter.h"
#include "sim/device.h"
#include "sim/ph_probe.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>

// The demonstration transmitter's side of its ports: the device with its
// faults, the probe, the converter and what the line carried. Its ports and
// its controls share it; they hold `mutex` for every call but the
// constructor's.
class DemoDevice {
public:
    explicit DemoDevice(const DemoSettings& settings);

    std::mutex mutex;
    // Notified when the converter is pulled out, so that a waiting read fails at once.
    std::condition_variable changed;

    // The answer to a request whose last byte arrived at `received`; a
    // voltage reading takes the probe's voltage at that time.
    sim::ReplyPlan Answer(const sim::Request& request, sim::Clock::time_point received);

    void PutProbeInto(DemoBuffer buffer, sim::Clock::time_point now);
    DemoBuffer ProbeIn() const { return probeIn; }
    void SetFault(DemoFault fault);
    DemoFault Fault() const { return fault; }

    // Which plugging of the converter a port was opened in: a port of an
    // earlier one is lost.
    std::uint64_t Plugging() const { return plugging; }
    bool ConverterIn() const { return fault != DemoFault::ConverterPulledOut; }

    // The port opened in this plugging, if any: the port is exclusive.
    bool portOpen{};

    // A byte on the line from `start` to `end`: counted once, whichever way
    // it goes and however the directions overlap.
    void Carry(sim::Clock::time_point start, sim::Clock::time_point end);
    void CountLateRead(sim::Clock::duration late);
    const DemoLineUse& LineUse() const { return use; }
    void ResetLineUse() { use = {}; }

private:
    sim::Device device;
    sim::PhProbe probe;
    DemoBuffer probeIn{};
    DemoFault fault{};
    std::uint64_t plugging{};
    DemoLineUse use{};
    sim::Clock::time_point busyUntil{};
};
