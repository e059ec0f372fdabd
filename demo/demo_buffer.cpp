#include "demo/demo_buffer.h"

#include "language/translation.h"

#include <cmath>
#include <limits>

namespace {

struct BufferNames {
    DemoBuffer buffer;
    const char* name;
    const char* text;
    double ph;  // none (NaN) for air
};

constexpr BufferNames Names[] = {
    {DemoBuffer::Ph401, "4.01", "pH 4.01", 4.01},
    {DemoBuffer::Ph700, "7.00", "pH 7.00", 7.00},
    {DemoBuffer::Ph1001, "10.01", "pH 10.01", 10.01},
    // TRANSLATORS: where the demonstration transmitter's probe is: in no buffer, in the air.
    {DemoBuffer::Air, "air", TrNoop("air"), std::numeric_limits<double>::quiet_NaN()},
};

const BufferNames& NamesOf(DemoBuffer buffer) {
    for (const BufferNames& names : Names) {
        if (names.buffer == buffer) return names;
    }
    return Names[1];
}

}  // namespace

const char* DemoBufferName(DemoBuffer buffer) {
    return NamesOf(buffer).name;
}

std::optional<DemoBuffer> DemoBufferNamed(const std::string& name) {
    for (const BufferNames& names : Names) {
        if (name == names.name) return names.buffer;
    }
    return std::nullopt;
}

const char* DemoBufferText(DemoBuffer buffer) {
    return Tr(NamesOf(buffer).text);
}

std::optional<DemoBuffer> DemoBufferOfStandard(double ph) {
    constexpr double HalfHundredth = 0.005;
    for (const BufferNames& names : Names) {
        if (std::fabs(ph - names.ph) < HalfHundredth) return names.buffer;
    }
    return std::nullopt;
}
