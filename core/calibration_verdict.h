#pragma once

#include "core/calibration.h"
#include "core/calibration_policy.h"
#include "core/calibration_record.h"
#include "core/calibration_recording.h"
#include "language/text_language.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A calibration judged against the plant's rules of its probe type. Each
// figure is judged as it is shown (the slope % and the offset with one
// decimal, the other probe types' slope with three, the seconds with one),
// so that a figure shown at a limit's edge passes, as the quality bands do.

// What a verdict looks at: the slope and the offset as the device takes
// them, and the points (none for a calibration as found).
struct JudgedFigures {
    std::uint8_t probeType{};
    float offset{};
    float slope{};
    struct Point {
        float normal{};
        bool judged{};                          // the assistant judged its stability
        std::optional<double> secondsToStable;  // none: it did not become stable
    };
    std::vector<Point> points;
};

// One criterion of the rules, judged; its texts in the language it was
// judged in.
struct CriterionVerdict {
    // "slope", "offset", "stability", "standards": always English, which
    // names it; shown through TrC(CriterionContext, criterion).
    std::string criterion;
    std::string limit;      // "slope 95.0 to 102.0 %"
    std::string figure;     // "96.3 %", "point 1 13.2 s, point 2 8.1 s", "pH 4.01 and 7.00"
    bool passes{};
    std::string failure;    // when not: "slope 93.1 % is below 95.0 %"
};

struct Verdict {
    std::vector<CriterionVerdict> criteria;  // only those the rules set
    bool Passes() const;
};

inline constexpr const char* CriterionContext = "criterion";

// The figures judged by the rules, the texts in `language` (a record keeps English).
Verdict JudgeFigures(const ProbeRules& rules, const JudgedFigures& figures, const TextLanguage& language = {});

// "Passes the plant's limits (slope 95.0 to 102.0 %, offset within 25.0 mV)",
// "Fails: slope 93.1 % is below 95.0 %; offset 27.3 mV is more than 25.0 mV
// from 0", "Passes: the plant sets no limits for this probe type (Redox)".
// In `language`, which should be the verdict's.
std::string VerdictText(const Verdict& verdict, std::uint8_t probeType, const TextLanguage& language = {});

// The limits the rules set, as the verdict's parenthesis lists them:
// "slope 95.0 to 102.0 %, offset within 25.0 mV"; "no limits" for none.
std::string LimitsText(const ProbeRules& rules, std::uint8_t probeType, const TextLanguage& language = {});

// The question before a failing result is written, naming what fails:
// "The result fails the plant's limits: slope 93.1 % is below 95.0 %. Write it to the transmitter all the same?"
std::string FailingWriteQuestion(const Verdict& verdict, const TextLanguage& language = {});

// The figures of a result about to be written: its slope and offset and
// the points with the assistant's judgements.
JudgedFigures ResultFigures(const CalibrationState& calibration, const PointJudgements& judgements,
                            const CalibrationResult& result);
// A record's as left (the echoes: what the device holds) and as found
// (nothing when it was not read); neither has the other's points.
JudgedFigures LeftFigures(const CalibrationRecord& record);
std::optional<JudgedFigures> FoundFigures(const CalibrationRecord& record);

// Judges a kept record's as found and as left by the policy in force and
// keeps the verdicts, the rules and the policy's row in it.
void JudgeRecord(CalibrationRecord& record, const PolicyInForce& policy);
