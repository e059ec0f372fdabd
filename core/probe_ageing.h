#pragma once

#include <optional>
#include <string>
#include <vector>

// A calendar day.
struct CalendarDay {
    int year{};
    int month{};
    int day{};
};

// The slope of one two-point pH calibration, in per cent of the Nernst
// slope, on the day it was made.
struct SlopeOnDay {
    CalendarDay day;
    double slopePercent{};
};

// The line fitted through a probe's slopes over time: least squares over
// the last five calibrations or fewer, by day.
struct AgeingFit {
    bool falls{};                 // the line falls: there is an ageing to judge
    double percentPerYear{};      // the line's slope, negative when it falls
    bool belowAlready{};          // the latest calibration's slope is below the limit
    std::optional<CalendarDay> reachesLimit;  // the day the line meets the limit, when it falls
    // The fitted line from the first to the last calibration it was fitted
    // through, for a chart; `fitted` false without two days to fit by.
    bool fitted{};
    CalendarDay lineStart;
    double lineStartPercent{};
    CalendarDay lineEnd;
    double lineEndPercent{};
};

// Days since 1970-01-01 of a day of the proleptic Gregorian calendar, and back.
long DaysFromCivil(const CalendarDay& civil);
CalendarDay CivilFromDays(long days);

inline constexpr double SlopeLimitPercent = 90.0;
inline constexpr std::size_t AgeingPoints = 5;

// Needs two calibrations on different days; fewer, or a line that does not
// fall, give `falls` false.
AgeingFit FitAgeing(std::vector<SlopeOnDay> slopes);

// "Slope falls 1.8 % a year; at this rate it reaches 90 % about 2027-09",
// "Slope falls 1.8 % a year; it is below 90 % already", "no fall to judge
// from"; in the language in use.
std::string AgeingText(const AgeingFit& fit);
