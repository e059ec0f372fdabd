#pragma once

#include "language/text_language.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One probe voltage of a point and when it was read.
struct TimedSample {
    double seconds{};     // from any fixed zero
    double millivolts{};
};

// How settled a point's samples are: the slope of their least-squares line
// and the residual standard deviation about it.
struct Stability {
    double driftPerMinute{};  // mV per minute
    double noise{};           // mV
    double mean{};            // mV
    bool stable{};
    // When stable: the seconds from the first sample to the one from which
    // on every judgement of the samples so far said stable.
    std::optional<double> secondsToStable{};
};

// The samples of the point being taken, in the order they were read.
class PointSeries {
public:
    void Clear() { samples.clear(); }
    void Add(double seconds, double millivolts) { samples.push_back({seconds, millivolts}); }
    const std::vector<TimedSample>& Samples() const { return samples; }

private:
    std::vector<TimedSample> samples;
};

// Drift and noise of the samples, judged by the limits of the probe type
// (pH and Redox absolute, Chlorine and Oxygen relative to the mean), and
// how long the point took to become stable.
// Nothing for fewer than 2 samples or samples all at one time; with 2 the
// noise is 0.
std::optional<Stability> JudgeStability(const std::vector<TimedSample>& samples, std::uint8_t probeType);

// "Drift 0.12 mV/min, noise 0.05 mV, stable".
std::string StabilityText(const Stability& stability, const TextLanguage& language = {});
