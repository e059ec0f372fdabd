#include "core/point_stability.h"

#include "link/transmitter_commands.h"
#include "core/assistant_limits.h"
#include "core/figure_text.h"
#include "core/formatted_text.h"

#include <cmath>

namespace {

constexpr double SecondsPerMinute = 60.0;

// The figures of the first `count` samples.
std::optional<Stability> Judged(const std::vector<TimedSample>& samples, std::size_t count, std::uint8_t probeType) {
    if (count < 2) return std::nullopt;
    // Centred sums keep the line exact for times far from zero.
    double timeSum = 0.0;
    double voltageSum = 0.0;
    for (std::size_t index = 0; index < count; ++index) {
        const TimedSample& sample = samples[index];
        timeSum += sample.seconds;
        voltageSum += sample.millivolts;
    }
    const double meanTime = timeSum / static_cast<double>(count);
    const double mean = voltageSum / static_cast<double>(count);
    double timeSquares = 0.0;
    double products = 0.0;
    for (std::size_t index = 0; index < count; ++index) {
        const TimedSample& sample = samples[index];
        const double dt = sample.seconds - meanTime;
        timeSquares += dt * dt;
        products += dt * (sample.millivolts - mean);
    }
    if (timeSquares <= 0.0) return std::nullopt;
    const double slope = products / timeSquares;  // mV per second
    double residualSquares = 0.0;
    for (std::size_t index = 0; index < count; ++index) {
        const TimedSample& sample = samples[index];
        const double residual = sample.millivolts - (mean + slope * (sample.seconds - meanTime));
        residualSquares += residual * residual;
    }
    Stability stability;
    stability.driftPerMinute = slope * SecondsPerMinute;
    stability.noise = count > 2 ? std::sqrt(residualSquares / static_cast<double>(count - 2)) : 0.0;
    stability.mean = mean;
    if (probeType == ProbePh || probeType == ProbeRedox) {
        stability.stable = std::fabs(stability.driftPerMinute) <= assistant::StableDriftMillivoltsPerMinute &&
                           stability.noise <= assistant::StableNoiseMillivolts;
    } else {
        stability.stable =
            std::fabs(stability.driftPerMinute) <= assistant::StableRelativeDriftPerMinute * std::fabs(mean);
    }
    return stability;
}

}  // namespace

std::optional<Stability> JudgeStability(const std::vector<TimedSample>& samples, std::uint8_t probeType) {
    std::optional<Stability> stability = Judged(samples, samples.size(), probeType);
    if (!stability || !stability->stable) return stability;
    // The point became stable with the sample from which on every judgement
    // shown while it was taken said stable.
    std::size_t from = samples.size();
    while (from > 2) {
        const std::optional<Stability> before = Judged(samples, from - 1, probeType);
        if (!before || !before->stable) break;
        --from;
    }
    stability->secondsToStable = samples[from - 1].seconds - samples.front().seconds;
    return stability;
}

std::string StabilityText(const Stability& stability, const TextLanguage& language) {
    const std::string drift = FigureText(stability.driftPerMinute, 2);
    const std::string noise = FigureText(stability.noise, 2);
    return FormattedText(stability.stable ? TrIn(language, "Drift %s mV/min, noise %s mV, stable")
                                          : TrIn(language, "Drift %s mV/min, noise %s mV, unstable"),
                         drift.c_str(), noise.c_str());
}
