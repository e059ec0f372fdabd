#pragma once

#include <array>

// Every limit by which the calibration assistant judges a point, a result
// and a standard, and the extent of its trends. The range check that warns
// after a written pH calibration keeps its own limits in CalibrationState
// (PhOffsetLimit, PhSlopeLimit); the bands below lie inside it.
namespace assistant {

// Nernst slope of a pH electrode at 25 °C, in mV per pH unit (the device's
// slope is its negative).
inline constexpr double NernstSlope = 59.16;

// Quality bands of a pH result: slope in % of the Nernst slope, offset in
// mV (in magnitude). Both ends belong to the band.
inline constexpr double GoodSlopeMinPercent = 95.0;
inline constexpr double GoodSlopeMaxPercent = 102.0;
inline constexpr double GoodOffsetMillivolts = 15.0;
inline constexpr double AcceptableSlopeMinPercent = 90.0;
inline constexpr double AcceptableSlopeMaxPercent = 105.0;
inline constexpr double AcceptableOffsetMillivolts = 25.0;
// Steeper than this points to a wrong standard or a fault.
inline constexpr double SteepestSlopePercent = AcceptableSlopeMaxPercent;

// Stability of a point: the least-squares drift of its samples and the
// residual standard deviation (noise). pH and Redox use both absolute
// limits; Chlorine and Oxygen a drift relative to the point's mean voltage.
inline constexpr double StableDriftMillivoltsPerMinute = 1.0;
inline constexpr double StableNoiseMillivolts = 0.3;
inline constexpr double StableRelativeDriftPerMinute = 0.01;

// Wrong standard: a point whose mean lies farther than this from the
// voltage expected for its normal gets a hint, naming the common buffer
// that lies nearest within the same distance.
inline constexpr double StandardMatchMillivolts = 30.0;
inline constexpr std::array<double, 8> CommonBuffers{1.68, 2.00, 4.01, 6.86, 7.00, 9.18, 10.01, 12.45};

// Two pH points closer than this give an unreliable slope.
inline constexpr double MinimumPointSpacingPh = 2.0;

// Trends: the smallest span of the voltage axis (and of the measured
// value's in the main window's trend), and how much they show.
inline constexpr double TrendMinimumSpanMillivolts = 2.0;
inline constexpr double TrendMinimumSpanValue = 0.2;
inline constexpr double CalibrationTrendSeconds = 120.0;
inline constexpr double MainTrendSeconds = 600.0;

}  // namespace assistant
