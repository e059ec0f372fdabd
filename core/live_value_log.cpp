#include "core/live_value_log.h"

#include "core/csv_text.h"
#include "core/round_trip_real.h"

#include <cmath>

namespace {

std::string RealText(std::optional<float> value) {
    if (!value) return {};
    if (std::isnan(*value)) return "Nan";
    if (std::isinf(*value)) return *value > 0 ? "+Inf" : "-Inf";
    return RoundTripText(*value);
}

}  // namespace

std::string LiveValueHeader() {
    return CsvRecord({"time", "voltage [mV]", "value", "ratio [%]"});
}

std::string LiveValueRecord(const std::string& time, std::optional<float> millivolts, std::optional<float> value,
                            std::optional<float> ratioPercent) {
    return CsvRecord({time, RealText(millivolts), RealText(value), RealText(ratioPercent)});
}
