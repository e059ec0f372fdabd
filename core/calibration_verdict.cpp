#include "core/calibration_verdict.h"

#include "core/calibration_quality.h"
#include "core/figure_text.h"
#include "core/formatted_text.h"
#include "core/value_text.h"
#include "link/transmitter_commands.h"

#include <cmath>

namespace {

std::string Figure(double value, int decimals) {
    return FigureText(value, decimals);
}

// A range's limit in words: "slope 95.0 to 102.0 %", "slope at least 95.0 %", "offset at most 5.0 mV".
std::string RangeText(const char* what, const PolicyLimit& low, const PolicyLimit& high, int decimals, const char* unit) {
    if (low && high) {
        return FormattedText("%s %s to %s%s", what, Figure(*low, decimals).c_str(), Figure(*high, decimals).c_str(), unit);
    }
    if (low) return FormattedText("%s at least %s%s", what, Figure(*low, decimals).c_str(), unit);
    return FormattedText("%s at most %s%s", what, Figure(*high, decimals).c_str(), unit);
}

// One range judged on the figure as shown.
CriterionVerdict JudgeRange(const char* criterion, const PolicyLimit& low, const PolicyLimit& high, double value,
                            int decimals, const char* unit) {
    CriterionVerdict verdict;
    verdict.criterion = criterion;
    verdict.limit = RangeText(criterion, low, high, decimals, unit);
    const double shown = ShownFigure(value, decimals);
    const std::string figure = Figure(value, decimals);
    verdict.figure = std::isfinite(shown) ? figure + unit : std::string("no number");
    if (!std::isfinite(shown)) {
        verdict.failure = FormattedText("the %s is no number", criterion);
    } else if (low && shown < *low) {
        verdict.failure = FormattedText("%s %s%s is below %s%s", criterion, figure.c_str(), unit,
                                        Figure(*low, decimals).c_str(), unit);
    } else if (high && shown > *high) {
        verdict.failure = FormattedText("%s %s%s is above %s%s", criterion, figure.c_str(), unit,
                                        Figure(*high, decimals).c_str(), unit);
    }
    verdict.passes = verdict.failure.empty();
    return verdict;
}

CriterionVerdict JudgeOffsetWithin(double within, float offset) {
    CriterionVerdict verdict;
    verdict.criterion = "offset";
    const std::string limit = Figure(within, PolicyOffsetDecimals);
    verdict.limit = FormattedText("offset within %s mV", limit.c_str());
    const double shown = ShownFigure(static_cast<double>(offset), PolicyOffsetDecimals);
    const std::string figure = Figure(static_cast<double>(offset), PolicyOffsetDecimals);
    verdict.figure = std::isfinite(shown) ? figure + " mV" : std::string("no number");
    if (!std::isfinite(shown)) {
        verdict.failure = "the offset is no number";
    } else if (!(std::fabs(shown) <= within)) {
        verdict.failure = FormattedText("offset %s mV is more than %s mV from 0", figure.c_str(), limit.c_str());
    }
    verdict.passes = verdict.failure.empty();
    return verdict;
}

CriterionVerdict JudgeStabilityTime(double longest, const std::vector<JudgedFigures::Point>& points) {
    CriterionVerdict verdict;
    verdict.criterion = "stability";
    const std::string limit = Figure(longest, PolicySecondsDecimals);
    verdict.limit = FormattedText("each point stable within %s s", limit.c_str());
    for (std::size_t index = 0; index < points.size(); ++index) {
        const JudgedFigures::Point& point = points[index];
        const auto number = static_cast<int>(index + 1);
        std::string figure;
        std::string failure;
        if (!point.judged) {
            figure = FormattedText("point %d not judged", number);
            failure = FormattedText("point %d's stability was not judged", number);
        } else if (!point.secondsToStable) {
            figure = FormattedText("point %d unstable", number);
            failure = FormattedText("point %d did not become stable", number);
        } else {
            const std::string seconds = Figure(*point.secondsToStable, PolicySecondsDecimals);
            figure = FormattedText("point %d %s s", number, seconds.c_str());
            if (ShownFigure(*point.secondsToStable, PolicySecondsDecimals) > longest) {
                failure = FormattedText("point %d took %s s to become stable, longer than %s s", number, seconds.c_str(),
                                        limit.c_str());
            }
        }
        verdict.figure += (verdict.figure.empty() ? "" : ", ") + figure;
        if (!failure.empty()) verdict.failure += (verdict.failure.empty() ? "" : "; ") + failure;
    }
    verdict.passes = verdict.failure.empty();
    return verdict;
}

std::string StandardText(double value) {
    return FormattedText("pH %s", Figure(value, PolicyStandardDecimals).c_str());
}

CriterionVerdict JudgeStandards(const ProbeRules& rules, const std::vector<JudgedFigures::Point>& points) {
    CriterionVerdict verdict;
    verdict.criterion = "standards";
    const std::string tolerance = Figure(rules.standardTolerance, PolicyStandardDecimals);
    verdict.limit = rules.standards.size() == 1
                        ? FormattedText("standard %s (within %s)", StandardText(rules.standards[0]).c_str(),
                                        tolerance.c_str())
                        : FormattedText("standards %s and %s (within %s)", StandardText(rules.standards[0]).c_str(),
                                        StandardText(rules.standards[1]).c_str(), tolerance.c_str());
    std::vector<bool> used(rules.standards.size(), false);
    const auto addFailure = [&verdict](const std::string& failure) {
        verdict.failure += (verdict.failure.empty() ? "" : "; ") + failure;
    };
    for (std::size_t index = 0; index < points.size(); ++index) {
        const double normal = ShownFigure(static_cast<double>(points[index].normal), PolicyStandardDecimals);
        verdict.figure += (verdict.figure.empty() ? "" : ", ") + StandardText(normal);
        bool matched = false;
        for (std::size_t standard = 0; standard < rules.standards.size(); ++standard) {
            // Within the tolerance as shown: 2 decimals each.
            const double distance = ShownFigure(std::fabs(normal - rules.standards[standard]), PolicyStandardDecimals);
            if (distance <= rules.standardTolerance) {
                used[standard] = true;
                matched = true;
            }
        }
        if (!matched) {
            addFailure(FormattedText("point %d's standard %s is none of the plant's", static_cast<int>(index + 1),
                                     StandardText(normal).c_str()));
        }
    }
    for (std::size_t standard = 0; standard < rules.standards.size(); ++standard) {
        if (!used[standard]) addFailure(FormattedText("standard %s was not used", StandardText(rules.standards[standard]).c_str()));
    }
    verdict.passes = verdict.failure.empty();
    return verdict;
}

}  // namespace

bool Verdict::Passes() const {
    for (const CriterionVerdict& criterion : criteria) {
        if (!criterion.passes) return false;
    }
    return true;
}

Verdict JudgeFigures(const ProbeRules& rules, const JudgedFigures& figures) {
    Verdict verdict;
    const bool ph = (figures.probeType & 3u) == ProbePh;
    if (rules.slopeMin || rules.slopeMax) {
        verdict.criteria.push_back(ph ? JudgeRange("slope", rules.slopeMin, rules.slopeMax, SlopePercent(figures.slope),
                                                   PolicySlopePercentDecimals, " %")
                                      : JudgeRange("slope", rules.slopeMin, rules.slopeMax,
                                                   static_cast<double>(figures.slope), PolicySlopeDecimals, ""));
    }
    if (ph && rules.offsetWithin) verdict.criteria.push_back(JudgeOffsetWithin(*rules.offsetWithin, figures.offset));
    if (!ph && (rules.offsetMin || rules.offsetMax)) {
        verdict.criteria.push_back(JudgeRange("offset", rules.offsetMin, rules.offsetMax,
                                              static_cast<double>(figures.offset), PolicyOffsetDecimals, " mV"));
    }
    // A calibration as found has no points to judge.
    if (!figures.points.empty()) {
        if (rules.stableSecondsMax) verdict.criteria.push_back(JudgeStabilityTime(*rules.stableSecondsMax, figures.points));
        if (ph && !rules.standards.empty()) verdict.criteria.push_back(JudgeStandards(rules, figures.points));
    }
    return verdict;
}

std::string VerdictText(const Verdict& verdict, std::uint8_t probeType) {
    if (verdict.criteria.empty()) {
        return FormattedText("Passes: the plant sets no limits for this probe type (%s)", ProbeTypeName(probeType));
    }
    std::string limits;
    std::string failures;
    for (const CriterionVerdict& criterion : verdict.criteria) {
        limits += (limits.empty() ? "" : ", ") + criterion.limit;
        if (!criterion.passes) failures += (failures.empty() ? "" : "; ") + criterion.failure;
    }
    if (failures.empty()) return FormattedText("Passes the plant's limits (%s)", limits.c_str());
    return FormattedText("Fails: %s", failures.c_str());
}

std::string LimitsText(const ProbeRules& rules, std::uint8_t probeType) {
    // The limits of a result that meets none of them: every criterion is named.
    JudgedFigures figures;
    figures.probeType = probeType;
    figures.points.push_back({});
    std::string text;
    for (const CriterionVerdict& criterion : JudgeFigures(rules, figures).criteria) {
        text += (text.empty() ? "" : ", ") + criterion.limit;
    }
    return text.empty() ? "no limits" : text;
}

std::string FailingWriteQuestion(const Verdict& verdict) {
    std::string failures;
    for (const CriterionVerdict& criterion : verdict.criteria) {
        if (!criterion.passes) failures += (failures.empty() ? "" : "; ") + criterion.failure;
    }
    return FormattedText("The result fails the plant's limits: %s. Write it to the transmitter all the same?",
                         failures.c_str());
}

JudgedFigures ResultFigures(const CalibrationState& calibration, const PointJudgements& judgements,
                            const CalibrationResult& result) {
    JudgedFigures figures;
    figures.probeType = calibration.ProbeType();
    figures.offset = result.offset;
    figures.slope = result.slope;
    const std::int32_t points = calibration.SinglePoint() ? 1 : 2;
    for (std::int32_t index = 1; index <= points; ++index) {
        const std::optional<Stability>& stability = judgements.figures[index - 1];
        JudgedFigures::Point point;
        point.normal = calibration.Point(index).normal;
        point.judged = stability.has_value();
        if (stability) point.secondsToStable = stability->secondsToStable;
        figures.points.push_back(point);
    }
    return figures;
}

JudgedFigures LeftFigures(const CalibrationRecord& record) {
    JudgedFigures figures;
    figures.probeType = record.probeType;
    figures.offset = record.leftOffset;
    figures.slope = record.leftSlope;
    for (const CalibrationRecord::Point& kept : record.points) {
        if (!kept.used) continue;
        figures.points.push_back({kept.normal, kept.judged, kept.secondsToStable});
    }
    return figures;
}

std::optional<JudgedFigures> FoundFigures(const CalibrationRecord& record) {
    if (!record.foundKnown) return std::nullopt;
    JudgedFigures figures;
    figures.probeType = record.probeType;
    figures.offset = record.foundOffset;
    figures.slope = record.foundSlope;
    return figures;
}

void JudgeRecord(CalibrationRecord& record, const PolicyInForce& policy) {
    record.policyJudged = true;
    record.policyRow = policy.rowId;
    record.rules = RulesOf(policy.policy, record.probeType);
    const Verdict left = JudgeFigures(record.rules, LeftFigures(record));
    record.leftPasses = left.Passes();
    record.leftVerdict = VerdictText(left, record.probeType);
    record.foundJudged = false;
    record.foundPasses = false;
    record.foundVerdict.clear();
    if (const std::optional<JudgedFigures> found = FoundFigures(record)) {
        const Verdict verdict = JudgeFigures(record.rules, *found);
        record.foundJudged = true;
        record.foundPasses = verdict.Passes();
        record.foundVerdict = VerdictText(verdict, record.probeType);
    }
}
