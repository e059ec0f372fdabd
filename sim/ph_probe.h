#pragma once

#include <cstdint>
#include <optional>
#include <random>

#include "sim/request_parser.h"

namespace sim {

// Where the probe is: in one of the buffers a calibration uses, or in air.
enum class ProbeMedium : std::uint8_t { Buffer401, Buffer700, Buffer1001, Air };

// The buffer's pH; none for air.
std::optional<double> MediumPh(ProbeMedium medium);

// How the probe behaves. In a buffer of pH B it settles at
// zeroMillivolts + slope * (B - 7) plus a slow drift, the relation by which
// the transmitter turns a voltage into pH (its offset and slope), here with
// the probe's own figures: an aged probe reads a little off until it is
// calibrated.
struct PhProbeSettings {
    float zeroMillivolts = -3.0f;  // at pH 7
    float slope = -57.7f;          // mV per pH unit: 97.5 % of the Nernst slope
    // First order towards the new medium's voltage after a change; 0 or
    // less: there at once.
    double settlingSeconds = 3.0;
    // Each reading's noise in a buffer, a standard deviation.
    float noiseMillivolts = 0.08f;
    // The slow drift in a buffer: towards driftMillivolts more, from the
    // change on, with this time constant (0.2 mV per minute at first).
    float driftMillivolts = 3.0f;
    double driftMinutes = 15.0;
    // In air: a level out of every buffer's reach and of the range, that
    // wanders (this standard deviation, correlated over wanderSeconds) and
    // is noisy.
    float airMillivolts = 520.0f;
    float airWanderMillivolts = 40.0f;
    double airWanderSeconds = 60.0;
    float airNoiseMillivolts = 2.5f;
    std::uint32_t seed = 1;
};

// A pH probe's voltage over time: the settling after a change of medium,
// the drift and the noise, all from a seeded source and the times given,
// so that the same readings at the same times give the same voltages.
class PhProbe {
public:
    // Settled in `medium` at `start`.
    PhProbe(const PhProbeSettings& settings, ProbeMedium medium, Clock::time_point start);

    ProbeMedium Medium() const { return medium_; }
    // Moves it into `medium` at `now`: the voltage settles from where it is.
    void PutInto(ProbeMedium medium, Clock::time_point now);
    // One reading at `now`, with its noise; readings come in time order (an
    // earlier time counts as the last one's).
    float Voltage(Clock::time_point now);

private:
    double Smooth(Clock::time_point now) const;
    double Target() const;
    double Normal();

    PhProbeSettings settings_;
    ProbeMedium medium_;
    Clock::time_point changed_;
    double from_ = 0.0;    // the voltage at the change, without noise
    double wander_ = 0.0;  // in air: how far it wandered from the level
    Clock::time_point lastReading_;
    std::mt19937 random_;
    std::normal_distribution<double> normal_;
};

}  // namespace sim
