#include "cli/device_report.h"

#include "core/real_format.h"
#include "core/round_trip_real.h"
#include "core/value_text.h"
#include "language/translation.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <utility>
#include <optional>

namespace {

using V = ConfigurationValue;

const V ShownValues[] = {V::Identity, V::Firmware, V::SerialNumber, V::OutputType, V::ProbeType, V::CalibrationDate,
                         V::Damping, V::Offset, V::Slope, V::Depth, V::Min, V::Max};

// The configuration file's key of each value, in the order above.
const char* const FileKeys[] = {"identity", "firmware", "serialNumber", "outputType", "probeType", "calibrationDate",
                                "damping", "offset", "slope", "depth", "min", "max"};

bool Failed(const DeviceReport& report, V value) {
    return std::any_of(report.failures.begin(), report.failures.end(),
                       [value](const ValueReadFailure& failure) { return failure.value == value; });
}

std::string LiveText(const std::optional<float>& value, std::int32_t decimals) {
    return value ? FormatReal(*value, decimals) : std::string();
}

// A real in its shortest exact text; the special values, which JSON has no
// number for, as the live-value log writes them.
nlohmann::ordered_json RealJson(const std::optional<float>& value) {
    if (!value) return nullptr;
    if (std::isnan(*value)) return "Nan";
    if (std::isinf(*value)) return *value > 0 ? "+Inf" : "-Inf";
    return nlohmann::ordered_json::parse(RoundTripText(*value));
}

// "Label: value" as the language writes it (French with a space before the colon).
std::string Line(const char* label, const std::string& value) {
    return Formatted(Tr("%s: %s"), label, value.c_str()) + "\n";
}

}  // namespace

std::string ReportLines(const DeviceReport& report) {
    std::string text;
    for (const V value : ShownValues) text += Line(FieldLabel(value), Failed(report, value) ? "" : ShownText(value, report.device));
    // TRANSLATORS: the live values' labels in vq8ctl read, as the main window's.
    text += Line(Tr("Voltage"), LiveText(report.live.voltage, VoltageDecimals));
    text += Line(Tr("Value"), LiveText(report.live.value, ValueDecimals));
    text += Line(Tr("Ratio"), LiveText(report.live.ratioPercent, RatioDecimals));
    return text;
}

std::string ReportJson(const DeviceReport& report) {
    // The values as a configuration file writes them.
    ConfigurationFile file;
    file.device = report.device;
    const nlohmann::ordered_json written = nlohmann::ordered_json::parse(ConfigurationJson(file));
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (std::size_t index = 0; index < std::size(ShownValues); ++index) {
        const char* key = FileKeys[index];
        object[key] = Failed(report, ShownValues[index]) ? nlohmann::ordered_json() : written.at(key);
    }
    const DeviceConfiguration& device = report.device;
    const std::pair<const char*, float> reals[] = {
        {"offset", device.offset}, {"slope", device.slope}, {"depth", device.depth}, {"min", device.min}, {"max", device.max}};
    for (const auto& [key, value] : reals) {
        if (!object[key].is_null()) object[key] = RealJson(value);
    }
    object["voltage"] = RealJson(report.live.voltage);
    object["value"] = RealJson(report.live.value);
    object["ratio"] = RealJson(report.live.ratioPercent);
    return object.dump(2) + "\n";
}
