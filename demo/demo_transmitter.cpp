/*
 * Passes the front end's controls on to the one DemoDevice that every port made here refers to.
 * Each control takes the device's mutex for its call, so it can run while a port is serving on
 * another thread.
 */
#include "demo/demo_transmitter.h"

#include "demo/demo_device.h"
#include "demo/demo_port.h"
#include "demo/demo_settings.h"

#include <cctype>

// Only `name` is lowered, so DemoPortName itself has to stay in lower case: "DEMO" and "Demo"
// match "demo".
bool IsDemoPortName(const std::string& name) {
    const std::string demo = DemoPortName;
    if (name.size() != demo.size()) return false;
    for (std::size_t index = 0; index < name.size(); ++index) {
        if (std::tolower(static_cast<unsigned char>(name[index])) != demo[index]) return false;
    }
    return true;
}

DemoTransmitter::DemoTransmitter(DemoBuffer start, DemoProbeMotion motion)
    : DemoTransmitter(motion == DemoProbeMotion::Still ? StillDemoSettings(start) : DefaultDemoSettings(start)) {}

DemoTransmitter::DemoTransmitter(const DemoSettings& settings) : device(new DemoDevice(settings)) {}

DemoTransmitter::~DemoTransmitter() = default;

SerialDevice* DemoTransmitter::MakePort(const char* name) {
    // The null test comes first because IsDemoPortName builds a std::string, which must not be
    // made from null.
    if (name == nullptr || !IsDemoPortName(name)) return nullptr;
    return new DemoPort(*device);
}

void DemoTransmitter::PutProbeInto(DemoBuffer buffer) {
    const std::lock_guard<std::mutex> lock(device->mutex);
    device->PutProbeInto(buffer, sim::Clock::now());
}

DemoBuffer DemoTransmitter::ProbeIn() const {
    const std::lock_guard<std::mutex> lock(device->mutex);
    return device->ProbeIn();
}

void DemoTransmitter::SetFault(DemoFault fault) {
    {
        const std::lock_guard<std::mutex> lock(device->mutex);
        device->SetFault(fault);
    }
    // Notified after the inner scope has released the mutex, so a woken thread need not block on
    // it.
    device->changed.notify_all();
}

DemoFault DemoTransmitter::Fault() const {
    const std::lock_guard<std::mutex> lock(device->mutex);
    return device->Fault();
}

DemoLineUse DemoTransmitter::LineUse() const {
    const std::lock_guard<std::mutex> lock(device->mutex);
    return device->LineUse();
}

void DemoTransmitter::ResetLineUse() {
    const std::lock_guard<std::mutex> lock(device->mutex);
    device->ResetLineUse();
}
