// Configuration files: any bytes are loaded or refused, never a crash; a
// loaded file holds only values within their ranges, written again it
// reads back the same, and a refusal names a place and a reason.
#include "core/configuration_file.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

void Check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void CheckRanges(const DeviceConfiguration& device) {
    Check(device.identity.size() <= 8, "identity of at most 8 characters");
    Check(device.outputType <= LastOutputType, "output type in range");
    Check(device.probeType <= LastProbeType, "probe type in range");
    Check(device.damping <= MaxDamping, "damping in range");
    for (float real : {device.offset, device.slope, device.depth, device.min, device.max}) {
        Check(std::isfinite(real), "reals finite");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ConfigurationReading reading = ReadConfiguration(text);
    if (!reading.file) {
        Check(!reading.problem.place.empty() && !reading.problem.reason.empty(), "a refusal names place and reason");
        return 0;
    }
    const DeviceConfiguration& device = reading.file->device;
    CheckRanges(device);
    // Identities with other characters load, but are not written back.
    if (UnsavableValue(device)) return 0;
    const ConfigurationReading again = ReadConfiguration(ConfigurationJson(*reading.file));
    Check(again.file.has_value(), "a written file loads");
    const DeviceConfiguration& back = again.file->device;
    Check(back.identity == device.identity && back.firmware == device.firmware &&
              back.serialNumber == device.serialNumber && back.outputType == device.outputType &&
              back.probeType == device.probeType && back.calibrationDate == device.calibrationDate &&
              back.damping == device.damping,
          "codes read back the same");
    Check(SameBits(back.offset, device.offset) && SameBits(back.slope, device.slope) &&
              SameBits(back.depth, device.depth) && SameBits(back.min, device.min) && SameBits(back.max, device.max),
          "reals read back the same");
    return 0;
}
