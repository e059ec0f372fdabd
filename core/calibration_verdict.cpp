#include "core/calibration_verdict.h"

#include "core/calibration_quality.h"
#include "core/figure_text.h"
#include "core/formatted_text.h"
#include "core/value_text.h"
#include "language/translation.h"
#include "link/transmitter_commands.h"

#include <cmath>

namespace {

std::string Figure(double value, int decimals) {
    return FigureText(value, decimals);
}

// A list of a verdict's clauses: "a, b" (figures) and "a; b" (failures), as the language writes them.
void AddFigure(std::string& list, const std::string& figure, const TextLanguage& language) {
    list = list.empty() ? figure : FormattedText(TrCIn(language, "list", "%s, %s"), list.c_str(), figure.c_str());
}
void AddFailure(std::string& list, const std::string& failure, const TextLanguage& language) {
    // TRANSLATORS: two failures of a calibration against the plant's limits, one after the other.
    list = list.empty() ? failure : FormattedText(TrCIn(language, "clauses", "%s; %s"), list.c_str(), failure.c_str());
}

enum class Ranged { Slope, Offset };

// A range's limit in words: "slope 95.0 to 102.0 %", "slope at least 95.0 %", "offset at most 5.0 mV".
std::string RangeText(Ranged what, const std::string& low, const std::string& high, const char* unit,
                      const TextLanguage& language) {
    const bool slope = what == Ranged::Slope;
    if (!low.empty() && !high.empty()) {
        // TRANSLATORS: the plant's limits; the last %s is a unit with its space (" %", " mV") or nothing.
        return FormattedText(slope ? TrIn(language, "slope %s to %s%s") : TrIn(language, "offset %s to %s%s"), low.c_str(),
                             high.c_str(), unit);
    }
    if (!low.empty()) {
        return FormattedText(slope ? TrIn(language, "slope at least %s%s") : TrIn(language, "offset at least %s%s"),
                             low.c_str(), unit);
    }
    return FormattedText(slope ? TrIn(language, "slope at most %s%s") : TrIn(language, "offset at most %s%s"),
                         high.c_str(), unit);
}

// One range judged on the figure as shown.
CriterionVerdict JudgeRange(Ranged what, const PolicyLimit& low, const PolicyLimit& high, double value, int decimals,
                            const char* unit, const TextLanguage& language) {
    const bool slope = what == Ranged::Slope;
    CriterionVerdict verdict;
    verdict.criterion = slope ? TrCNoop("criterion", "slope") : TrCNoop("criterion", "offset");
    const std::string lowText = low ? Figure(*low, decimals) : std::string();
    const std::string highText = high ? Figure(*high, decimals) : std::string();
    verdict.limit = RangeText(what, lowText, highText, unit, language);
    const double shown = ShownFigure(value, decimals);
    const std::string figure = Figure(value, decimals);
    verdict.figure = std::isfinite(shown) ? figure + unit : std::string(TrIn(language, "no number"));
    if (!std::isfinite(shown)) {
        // TRANSLATORS: a figure that fails the plant's limit: "slope 93.1 % is below 95.0 %".
        verdict.failure = slope ? TrIn(language, "the slope is no number") : TrIn(language, "the offset is no number");
    } else if (low && shown < *low) {
        verdict.failure = FormattedText(slope ? TrIn(language, "slope %s%s is below %s%s")
                                              : TrIn(language, "offset %s%s is below %s%s"),
                                        figure.c_str(), unit, lowText.c_str(), unit);
    } else if (high && shown > *high) {
        verdict.failure = FormattedText(slope ? TrIn(language, "slope %s%s is above %s%s")
                                              : TrIn(language, "offset %s%s is above %s%s"),
                                        figure.c_str(), unit, highText.c_str(), unit);
    }
    verdict.passes = verdict.failure.empty();
    return verdict;
}

CriterionVerdict JudgeOffsetWithin(double within, float offset, const TextLanguage& language) {
    CriterionVerdict verdict;
    verdict.criterion = TrCNoop("criterion", "offset");
    const std::string limit = Figure(within, PolicyOffsetDecimals);
    verdict.limit = FormattedText(TrIn(language, "offset within %s mV"), limit.c_str());
    const double shown = ShownFigure(static_cast<double>(offset), PolicyOffsetDecimals);
    const std::string figure = Figure(static_cast<double>(offset), PolicyOffsetDecimals);
    verdict.figure = std::isfinite(shown) ? figure + " mV" : std::string(TrIn(language, "no number"));
    if (!std::isfinite(shown)) {
        verdict.failure = TrIn(language, "the offset is no number");
    } else if (!(std::fabs(shown) <= within)) {
        verdict.failure = FormattedText(TrIn(language, "offset %s mV is more than %s mV from 0"), figure.c_str(), limit.c_str());
    }
    verdict.passes = verdict.failure.empty();
    return verdict;
}

CriterionVerdict JudgeStabilityTime(double longest, const std::vector<JudgedFigures::Point>& points,
                                    const TextLanguage& language) {
    CriterionVerdict verdict;
    verdict.criterion = TrCNoop("criterion", "stability");
    const std::string limit = Figure(longest, PolicySecondsDecimals);
    verdict.limit = FormattedText(TrIn(language, "each point stable within %s s"), limit.c_str());
    for (std::size_t index = 0; index < points.size(); ++index) {
        const JudgedFigures::Point& point = points[index];
        const auto number = static_cast<int>(index + 1);
        std::string figure;
        std::string failure;
        if (!point.judged) {
            // TRANSLATORS: %d is a calibration point's number, 1 or 2.
            figure = FormattedText(TrIn(language, "point %d not judged"), number);
            failure = FormattedText(TrIn(language, "point %d's stability was not judged"), number);
        } else if (!point.secondsToStable) {
            figure = FormattedText(TrIn(language, "point %d unstable"), number);
            failure = FormattedText(TrIn(language, "point %d did not become stable"), number);
        } else {
            const std::string seconds = Figure(*point.secondsToStable, PolicySecondsDecimals);
            figure = FormattedText(TrIn(language, "point %d %s s"), number, seconds.c_str());
            if (ShownFigure(*point.secondsToStable, PolicySecondsDecimals) > longest) {
                failure = FormattedText(TrIn(language, "point %d took %s s to become stable, longer than %s s"), number,
                                        seconds.c_str(), limit.c_str());
            }
        }
        AddFigure(verdict.figure, figure, language);
        if (!failure.empty()) AddFailure(verdict.failure, failure, language);
    }
    verdict.passes = verdict.failure.empty();
    return verdict;
}

std::string StandardText(double value) {
    return FormattedText("pH %s", Figure(value, PolicyStandardDecimals).c_str());
}

CriterionVerdict JudgeStandards(const ProbeRules& rules, const std::vector<JudgedFigures::Point>& points,
                                const TextLanguage& language) {
    CriterionVerdict verdict;
    verdict.criterion = TrCNoop("criterion", "standards");
    const std::string tolerance = Figure(rules.standardTolerance, PolicyStandardDecimals);
    verdict.limit = rules.standards.size() == 1
                        // TRANSLATORS: the standards (buffer solutions) the plant prescribes: "standards pH 4.01 and pH 7.00 (within 0.05)".
                        ? FormattedText(TrIn(language, "standard %s (within %s)"), StandardText(rules.standards[0]).c_str(),
                                        tolerance.c_str())
                        : FormattedText(TrIn(language, "standards %s and %s (within %s)"),
                                        StandardText(rules.standards[0]).c_str(),
                                        StandardText(rules.standards[1]).c_str(), tolerance.c_str());
    std::vector<bool> used(rules.standards.size(), false);
    for (std::size_t index = 0; index < points.size(); ++index) {
        const double normal = ShownFigure(static_cast<double>(points[index].normal), PolicyStandardDecimals);
        AddFigure(verdict.figure, StandardText(normal), language);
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
            AddFailure(verdict.failure,
                       FormattedText(TrIn(language, "point %d's standard %s is none of the plant's"),
                                     static_cast<int>(index + 1), StandardText(normal).c_str()),
                       language);
        }
    }
    for (std::size_t standard = 0; standard < rules.standards.size(); ++standard) {
        if (!used[standard]) {
            AddFailure(verdict.failure,
                       FormattedText(TrIn(language, "standard %s was not used"), StandardText(rules.standards[standard]).c_str()),
                       language);
        }
    }
    verdict.passes = verdict.failure.empty();
    return verdict;
}

std::string Failures(const Verdict& verdict, const TextLanguage& language) {
    std::string failures;
    for (const CriterionVerdict& criterion : verdict.criteria) {
        if (!criterion.passes) AddFailure(failures, criterion.failure, language);
    }
    return failures;
}

}  // namespace

bool Verdict::Passes() const {
    for (const CriterionVerdict& criterion : criteria) {
        if (!criterion.passes) return false;
    }
    return true;
}

Verdict JudgeFigures(const ProbeRules& rules, const JudgedFigures& figures, const TextLanguage& language) {
    Verdict verdict;
    const bool ph = (figures.probeType & 3u) == ProbePh;
    if (rules.slopeMin || rules.slopeMax) {
        verdict.criteria.push_back(ph ? JudgeRange(Ranged::Slope, rules.slopeMin, rules.slopeMax, SlopePercent(figures.slope),
                                                   PolicySlopePercentDecimals, " %", language)
                                      : JudgeRange(Ranged::Slope, rules.slopeMin, rules.slopeMax,
                                                   static_cast<double>(figures.slope), PolicySlopeDecimals, "", language));
    }
    if (ph && rules.offsetWithin) verdict.criteria.push_back(JudgeOffsetWithin(*rules.offsetWithin, figures.offset, language));
    if (!ph && (rules.offsetMin || rules.offsetMax)) {
        verdict.criteria.push_back(JudgeRange(Ranged::Offset, rules.offsetMin, rules.offsetMax,
                                              static_cast<double>(figures.offset), PolicyOffsetDecimals, " mV", language));
    }
    // A calibration as found has no points to judge.
    if (!figures.points.empty()) {
        if (rules.stableSecondsMax) {
            verdict.criteria.push_back(JudgeStabilityTime(*rules.stableSecondsMax, figures.points, language));
        }
        if (ph && !rules.standards.empty()) verdict.criteria.push_back(JudgeStandards(rules, figures.points, language));
    }
    return verdict;
}

std::string VerdictText(const Verdict& verdict, std::uint8_t probeType, const TextLanguage& language) {
    if (verdict.criteria.empty()) {
        return FormattedText(TrIn(language, "Passes: the plant sets no limits for this probe type (%s)"),
                             TrIn(language, ProbeTypeName(probeType)));
    }
    std::string limits;
    for (const CriterionVerdict& criterion : verdict.criteria) AddFigure(limits, criterion.limit, language);
    const std::string failures = Failures(verdict, language);
    if (failures.empty()) return FormattedText(TrIn(language, "Passes the plant's limits (%s)"), limits.c_str());
    return FormattedText(TrIn(language, "Fails: %s"), failures.c_str());
}

std::string LimitsText(const ProbeRules& rules, std::uint8_t probeType, const TextLanguage& language) {
    // The limits of a result that meets none of them: every criterion is named.
    JudgedFigures figures;
    figures.probeType = probeType;
    figures.points.push_back({});
    std::string text;
    for (const CriterionVerdict& criterion : JudgeFigures(rules, figures, language).criteria) {
        AddFigure(text, criterion.limit, language);
    }
    return text.empty() ? std::string(TrIn(language, "no limits")) : text;
}

std::string FailingWriteQuestion(const Verdict& verdict, const TextLanguage& language) {
    return FormattedText(TrIn(language, "The result fails the plant's limits: %s. Write it to the transmitter all the same?"),
                         Failures(verdict, language).c_str());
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
    // The record keeps its verdicts in English, as files do.
    const TextLanguage english = TextLanguage::English();
    const Verdict left = JudgeFigures(record.rules, LeftFigures(record), english);
    record.leftPasses = left.Passes();
    record.leftVerdict = VerdictText(left, record.probeType, english);
    record.foundJudged = false;
    record.foundPasses = false;
    record.foundVerdict.clear();
    if (const std::optional<JudgedFigures> found = FoundFigures(record)) {
        const Verdict verdict = JudgeFigures(record.rules, *found, english);
        record.foundJudged = true;
        record.foundPasses = verdict.Passes();
        record.foundVerdict = VerdictText(verdict, record.probeType, english);
    }
}
