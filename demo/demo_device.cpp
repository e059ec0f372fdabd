#include "demo/demo_device.h"

#include "sim/command_table.h"
#include "sim/fault.h"

#include <algorithm>

DemoDevice::DemoDevice(const DemoSettings& settings)
    : device(sim::TransmitterModel(settings.values)),
      probe(settings.probe, MediumOf(settings.start), sim::Clock::now()),
      probeIn(settings.start) {}

sim::ReplyPlan DemoDevice::Answer(const sim::Request& request, sim::Clock::time_point received) {
    const bool voltageReading = request.Code() == sim::VoltageCode && request.Data().empty() && request.ChecksumOk();
    if (voltageReading) device.Model().SetVoltage(probe.Voltage(received));
    return device.Respond(request, received);
}

void DemoDevice::PutProbeInto(DemoBuffer buffer, sim::Clock::time_point now) {
    probe.PutInto(MediumOf(buffer), now);
    probeIn = buffer;
}

void DemoDevice::SetFault(DemoFault chosen) {
    sim::FaultSchedule& faults = device.Faults();
    faults.Clear();
    if (chosen == DemoFault::NoAnswer) faults.Add({sim::FaultKind::Silence, -1, -1, 0});
    if (chosen == DemoFault::DamagedAnswer) faults.Add({sim::FaultKind::Checksum, -1, -1, 0});
    if (chosen == DemoFault::ConverterPulledOut && ConverterIn()) {
        // The open port's device is gone; a port opened later is another plugging's.
        ++plugging;
        portOpen = false;
    }
    fault = chosen;
}

void DemoDevice::Carry(sim::Clock::time_point start, sim::Clock::time_point end) {
    ++use.bytes;
    if (end <= busyUntil) return;
    use.busy += std::chrono::duration_cast<std::chrono::nanoseconds>(end - std::max(start, busyUntil));
    busyUntil = end;
}

void DemoDevice::CountLateRead(sim::Clock::duration late) {
    use.lateReads += std::chrono::duration_cast<std::chrono::nanoseconds>(late);
    ++use.reads;
}
