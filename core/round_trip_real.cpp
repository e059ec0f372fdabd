#include "core/round_trip_real.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int MaxFloatDigits = 9;    // enough for every float
constexpr int MaxDoubleDigits = 17;  // enough for every double

bool ReadsBackAs(const char* text, float value) {
    const auto read = static_cast<float>(std::strtod(text, nullptr));
    return read == value && std::signbit(read) == std::signbit(value);
}

}  // namespace

std::string RoundTripText(float value) {
    char text[48];
    int digits = 1;
    for (; digits < MaxFloatDigits; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (ReadsBackAs(text, value)) break;
    }
    // Whole numbers up to 16 digits keep every digit before the point: "20", not "2e+01".
    const double magnitude = std::fabs(static_cast<double>(value));
    if (magnitude >= 1.0 && magnitude < 1e16) {
        const int wholeDigits = static_cast<int>(std::floor(std::log10(magnitude))) + 1;
        if (wholeDigits > digits) digits = wholeDigits;
    }
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    return text;
}

double RoundTripDouble(float value) {
    return std::strtod(RoundTripText(value).c_str(), nullptr);
}

std::string ShortestDoubleText(double value) {
    char text[48];
    for (int digits = 1;; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        const double read = std::strtod(text, nullptr);
        if (digits >= MaxDoubleDigits || (read == value && std::signbit(read) == std::signbit(value))) break;
    }
    return text;
}
