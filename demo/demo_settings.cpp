/*
 * Builds the demonstration transmitter's starting settings and maps the demo's buffers to the
 * simulated probe's media. The still settings are the default ones with five probe fields zeroed
 * afterwards, so a change to the defaults reaches both.
 */
#include "demo/demo_settings.h"

namespace {

constexpr std::int32_t DemoSerialNumber = 900001;

}  // namespace

DemoSettings DefaultDemoSettings(DemoBuffer start) {
    DemoSettings settings;
    settings.values.serialNumber = DemoSerialNumber;
    settings.start = start;
    return settings;
}

DemoSettings StillDemoSettings(DemoBuffer start) {
    DemoSettings settings = DefaultDemoSettings(start);
    sim::PhProbeSettings& probe = settings.probe;
    probe.settlingSeconds = 0.0;
    probe.noiseMillivolts = 0.0f;
    probe.driftMillivolts = 0.0f;
    probe.airWanderMillivolts = 0.0f;
    probe.airNoiseMillivolts = 0.0f;
    return settings;
}

sim::ProbeMedium MediumOf(DemoBuffer buffer) {
    switch (buffer) {
    case DemoBuffer::Ph401: return sim::ProbeMedium::Buffer401;
    case DemoBuffer::Ph700: return sim::ProbeMedium::Buffer700;
    case DemoBuffer::Ph1001: return sim::ProbeMedium::Buffer1001;
    case DemoBuffer::Air: break;
    }
    // Air and a value that matches no case both end here.
    return sim::ProbeMedium::Air;
}
