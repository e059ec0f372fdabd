#include "sim/ph_probe.h"

#include <algorithm>
#include <cmath>

namespace sim {
namespace {

constexpr double ReferencePh = 7.0;
constexpr double SecondsPerMinute = 60.0;

double Seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

}  // namespace

std::optional<double> MediumPh(ProbeMedium medium) {
    switch (medium) {
        case ProbeMedium::Buffer401: return 4.01;
        case ProbeMedium::Buffer700: return 7.00;
        case ProbeMedium::Buffer1001: return 10.01;
        case ProbeMedium::Air: break;
    }
    return std::nullopt;
}

PhProbe::PhProbe(const PhProbeSettings& settings, ProbeMedium medium, Clock::time_point start)
    : settings_(settings), medium_(medium), changed_(start), lastReading_(start), random_(settings.seed) {
    from_ = Target();
}

void PhProbe::PutInto(ProbeMedium medium, Clock::time_point now) {
    now = std::max(now, lastReading_);
    // Whatever it wandered in air is where the settling starts from.
    from_ = Smooth(now) + wander_;
    wander_ = 0.0;
    medium_ = medium;
    changed_ = now;
    lastReading_ = now;
}

float PhProbe::Voltage(Clock::time_point now) {
    now = std::max(now, lastReading_);
    const bool inAir = medium_ == ProbeMedium::Air;
    if (inAir) {
        // Ornstein-Uhlenbeck: exact for any step between readings.
        const double decay = std::exp(-Seconds(now - lastReading_) / settings_.airWanderSeconds);
        wander_ = wander_ * decay +
                  static_cast<double>(settings_.airWanderMillivolts) * std::sqrt(1.0 - decay * decay) * Normal();
    }
    lastReading_ = now;
    const double noise = static_cast<double>(inAir ? settings_.airNoiseMillivolts : settings_.noiseMillivolts);
    return static_cast<float>(Smooth(now) + wander_ + noise * Normal());
}

double PhProbe::Smooth(Clock::time_point now) const {
    const double since = Seconds(now - changed_);
    const double target = Target();
    double voltage = target;
    if (settings_.settlingSeconds > 0.0) voltage += (from_ - target) * std::exp(-since / settings_.settlingSeconds);
    if (medium_ != ProbeMedium::Air) {
        const double minutes = since / SecondsPerMinute;
        voltage += static_cast<double>(settings_.driftMillivolts) * (1.0 - std::exp(-minutes / settings_.driftMinutes));
    }
    return voltage;
}

double PhProbe::Target() const {
    const std::optional<double> ph = MediumPh(medium_);
    if (!ph) return static_cast<double>(settings_.airMillivolts);
    return static_cast<double>(settings_.zeroMillivolts) + static_cast<double>(settings_.slope) * (*ph - ReferencePh);
}

double PhProbe::Normal() {
    return normal_(random_);
}

}  // namespace sim
