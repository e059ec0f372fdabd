#pragma once

#include "core/calibration.h"
#include "language/text_language.h"

#include <cstdint>
#include <string>

// How fit a probe is by its pH calibration.
enum class QualityBand {
    Good,        // within the good slope and offset limits
    Acceptable,  // within the acceptable ones
    Worn,        // passes the range check, but is outside the acceptable band
    OutOfRange,  // fails the range check, or is steeper than the steepest slope
};

// The slope in % of the Nernst slope (25 °C): -59.16 mV/pH is 100 %.
double SlopePercent(float slope);

// The band of a pH result, judged on the slope % and the offset as the
// preview shows them (0.1 % and 0.1 mV), so that a figure shown at a band's
// edge belongs to the band.
QualityBand GradePh(const CalibrationResult& result);

// "good", "acceptable", "worn: clean or replace soon", "outside the expected
// range": in English as a record keeps it, or in `language`. A record's
// band is shown through TrC(QualityContext, quality).
const char* BandText(QualityBand band);
const char* BandText(QualityBand band, const TextLanguage& language);
inline constexpr const char* QualityContext = "quality";

// What OK writes, in words: for pH "Slope -57.00 mV/pH (96.3 %), offset
// 0.0 mV (zero point pH 7.00)"; for the other probe types "Slope 1.000,
// offset 12.0 mV".
std::string ResultText(const CalibrationResult& result, std::uint8_t probeType, const TextLanguage& language = {});

// The quality line under it: "Quality: good" for pH, empty for the others.
std::string QualityText(const CalibrationResult& result, std::uint8_t probeType, const TextLanguage& language = {});
