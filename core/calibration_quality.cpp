#include "core/calibration_quality.h"

#include "link/transmitter_commands.h"
#include "core/assistant_limits.h"
#include "core/figure_text.h"

#include <cmath>

namespace {

constexpr int PercentDecimals = 1;
constexpr int OffsetDecimals = 1;

bool Within(double value, double low, double high) {
    return value >= low && value <= high;
}

}  // namespace

double SlopePercent(float slope) {
    return -static_cast<double>(slope) / assistant::NernstSlope * 100.0;
}

QualityBand GradePh(const CalibrationResult& result) {
    const double percent = ShownFigure(SlopePercent(result.slope), PercentDecimals);
    const double offset = std::fabs(ShownFigure(static_cast<double>(result.offset), OffsetDecimals));
    if (result.outOfRange || !(percent <= assistant::SteepestSlopePercent)) return QualityBand::OutOfRange;
    if (Within(percent, assistant::GoodSlopeMinPercent, assistant::GoodSlopeMaxPercent) &&
        offset <= assistant::GoodOffsetMillivolts) {
        return QualityBand::Good;
    }
    if (Within(percent, assistant::AcceptableSlopeMinPercent, assistant::AcceptableSlopeMaxPercent) &&
        offset <= assistant::AcceptableOffsetMillivolts) {
        return QualityBand::Acceptable;
    }
    return QualityBand::Worn;
}

const char* BandText(QualityBand band) {
    switch (band) {
    case QualityBand::Good: return "good";
    case QualityBand::Acceptable: return "acceptable";
    case QualityBand::Worn: return "worn: clean or replace soon";
    case QualityBand::OutOfRange: return "outside the expected range";
    }
    return "";
}

std::string ResultText(const CalibrationResult& result, std::uint8_t probeType) {
    const std::string offset = FigureText(static_cast<double>(result.offset), OffsetDecimals);
    if (probeType != ProbePh) return "Slope " + FigureText(static_cast<double>(result.slope), 3) + ", offset " + offset + " mV";
    const double slope = static_cast<double>(result.slope);
    // A flat slope crosses 0 mV nowhere.
    const std::string zeroPoint =
        slope == 0.0 ? "no zero point"
                     : "zero point pH " + FigureText(CalibrationState::PhReference - static_cast<double>(result.offset) / slope, 2);
    return "Slope " + FigureText(slope, 2) + " mV/pH (" + FigureText(SlopePercent(result.slope), PercentDecimals) +
           " %), offset " + offset + " mV (" + zeroPoint + ")";
}

std::string QualityText(const CalibrationResult& result, std::uint8_t probeType) {
    if (probeType != ProbePh) return {};
    return std::string("Quality: ") + BandText(GradePh(result));
}
