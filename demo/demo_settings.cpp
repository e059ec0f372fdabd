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

sim::ProbeMedium MediumOf(DemoBuffer buffer) {
    switch (buffer) {
    case DemoBuffer::Ph401: return sim::ProbeMedium::Buffer401;
    case DemoBuffer::Ph700: return sim::ProbeMedium::Buffer700;
    case DemoBuffer::Ph1001: return sim::ProbeMedium::Buffer1001;
    case DemoBuffer::Air: break;
    }
    return sim::ProbeMedium::Air;
}
