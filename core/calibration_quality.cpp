#include "core/calibration_quality.h"

#include "link/transmitter_commands.h"
#include "core/assistant_limits.h"
#include "core/figure_text.h"
#include "core/formatted_text.h"
#include "language/translation.h"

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
    // TRANSLATORS: the quality band of a pH probe by its calibration, after "Quality: ".
    case QualityBand::Good: return TrCNoop("quality", "good");
    case QualityBand::Acceptable: return TrCNoop("quality", "acceptable");
    case QualityBand::Worn: return TrCNoop("quality", "worn: clean or replace soon");
    case QualityBand::OutOfRange: return TrCNoop("quality", "outside the expected range");
    }
    return "";
}

const char* BandText(QualityBand band, const TextLanguage& language) {
    return TrCIn(language, QualityContext, BandText(band));
}

std::string ResultText(const CalibrationResult& result, std::uint8_t probeType, const TextLanguage& language) {
    const std::string offset = FigureText(static_cast<double>(result.offset), OffsetDecimals);
    if (probeType != ProbePh) {
        return FormattedText(TrIn(language, "Slope %s, offset %s mV"), FigureText(static_cast<double>(result.slope), 3).c_str(),
                             offset.c_str());
    }
    const double slope = static_cast<double>(result.slope);
    const std::string slopeText = FigureText(slope, 2);
    const std::string percent = FigureText(SlopePercent(result.slope), PercentDecimals);
    // A flat slope crosses 0 mV nowhere.
    if (slope == 0.0) {
        return FormattedText(TrIn(language, "Slope %s mV/pH (%s %%), offset %s mV (no zero point)"), slopeText.c_str(),
                             percent.c_str(), offset.c_str());
    }
    const std::string zeroPoint = FigureText(CalibrationState::PhReference - static_cast<double>(result.offset) / slope, 2);
    return FormattedText(TrIn(language, "Slope %s mV/pH (%s %%), offset %s mV (zero point pH %s)"), slopeText.c_str(),
                         percent.c_str(), offset.c_str(), zeroPoint.c_str());
}

std::string QualityText(const CalibrationResult& result, std::uint8_t probeType, const TextLanguage& language) {
    if (probeType != ProbePh) return {};
    return FormattedText(TrIn(language, "Quality: %s"), BandText(GradePh(result), language));
}
