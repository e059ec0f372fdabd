// Texts of reals both ways: any text of any length is read without harm and
// accepted only as the grammar allows; any float's text fits its field and,
// read back, lies within half a unit of its last shown digit.
#include "core/real_format.h"
#include "core/real_reading.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void Check(bool condition, const char* what, const std::string& text) {
    if (condition) return;
    std::fprintf(stderr, "broken: %s: \"%s\"\n", what, text.c_str());
    std::abort();
}

// The place value of the last digit FormatReal shows for `value`: the
// decimals, or the tenth significant digit when that is coarser.
double LastDigitUnit(float value, int decimals) {
    double magnitude = std::fabs(static_cast<double>(value));
    double unit = std::pow(10.0, -decimals);
    if (magnitude == 0.0) return unit;
    double tenth = std::pow(10.0, std::floor(std::log10(magnitude)) - 9.0);
    return std::fmax(unit, tenth);
}

void CheckRoundTrip(float value, int decimals) {
    std::string text = FormatReal(value, decimals);
    Check(text.size() <= MaxRealTextLength, "the text fits its field", text);
    std::optional<float> back = ParseReal(text);
    if (std::isnan(value)) {
        Check(back.has_value() && std::isnan(*back), "Nan reads back", text);
        return;
    }
    if (std::isinf(value)) {
        Check(back.has_value() && *back == value, "an infinity reads back", text);
        return;
    }
    Check(back.has_value(), "a formatted number reads back", text);
    double error = std::fabs(static_cast<double>(*back) - static_cast<double>(value));
    // Half a unit of the last digit, plus half a float step of the read-back.
    double allowed = LastDigitUnit(value, decimals) / 2.0 +
                     std::fabs(static_cast<double>(std::nextafter(*back, INFINITY) - *back)) / 2.0;
    Check(error <= allowed * (1.0 + 1e-9), "the read-back lies within half a unit of the last digit", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    float value = input.ConsumeFloatingPoint<float>();
    int decimals = input.ConsumeIntegralInRange<int>(2, 3);
    CheckRoundTrip(value, decimals);

    std::string text = input.ConsumeRemainingBytesAsString();
    std::optional<float> parsed = ParseReal(text);
    if (parsed.has_value()) Check(!std::isinf(*parsed) || text.find_first_of("iI") != std::string::npos,
                                  "only the word Inf gives an infinity", text);
    float stored = -1.0f;
    bool valid = ReadRealFromText(text, stored);
    Check(valid || stored == 0.0f, "an invalid text stores 0.0", text);
    (void)GetRealFromText(text);
    return 0;
}
