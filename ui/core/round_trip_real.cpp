/*
 * Finds the shortest decimal text that reads back as the same float, by trying one significant
 * digit, then two, and so on.
 */
#include "ui/core/round_trip_real.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int MaxFloatDigits = 9;  // enough for every float

bool ReadsBackAs(const char* text, float value) {
    const auto read = static_cast<float>(std::strtod(text, nullptr));
    // The sign is compared too, since -0.0f == 0.0f holds.
    return read == value && std::signbit(read) == std::signbit(value);
}

}  // namespace

std::string RoundTripText(float value) {
    char text[32];
    // 0.1f passes at one digit, 16777216 at eight. Nine digits need no test, so the loop stops
    // before them.
    for (int digits = 1; digits < MaxFloatDigits; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (ReadsBackAs(text, value)) return text;
    }
    std::snprintf(text, sizeof text, "%.*g", MaxFloatDigits, static_cast<double>(value));
    return text;
}

double RoundTripDouble(float value) {
    return std::strtod(RoundTripText(value).c_str(), nullptr);
}
