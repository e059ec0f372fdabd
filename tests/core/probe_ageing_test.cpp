// The probe's ageing: the line through its slopes over time and the
// sentence that tells it.
#include "core/probe_ageing.h"

#include "tests/support/param_name.h"

#include <gtest/gtest.h>

namespace {

struct AgeingCase {
    const char* name;
    std::vector<SlopeOnDay> slopes;
    const char* text;
};

class Ageing : public testing::TestWithParam<AgeingCase> {};

TEST_P(Ageing, FitsTheLastFiveAndSaysWhatTheLineTells) {
    EXPECT_EQ(AgeingText(FitAgeing(GetParam().slopes)), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Ageing,
    testing::Values(
        AgeingCase{"Falling",
                   {{{2022, 3, 1}, 98.0}, {{2023, 3, 1}, 96.2}, {{2024, 3, 1}, 94.4}},
                   "Slope falls 1.8 % a year; at this rate it reaches 90 % about 2026-08"},
        AgeingCase{"InAnyOrder",
                   {{{2024, 3, 1}, 94.4}, {{2022, 3, 1}, 98.0}, {{2023, 3, 1}, 96.2}},
                   "Slope falls 1.8 % a year; at this rate it reaches 90 % about 2026-08"},
        AgeingCase{"OnlyTheLastFive",
                   {{{2015, 1, 1}, 80.0}, {{2016, 1, 1}, 120.0}, {{2020, 6, 1}, 99.0}, {{2021, 6, 1}, 98.0},
                    {{2022, 6, 1}, 97.5}, {{2023, 6, 1}, 96.0}, {{2024, 6, 1}, 95.5}},
                   "Slope falls 0.9 % a year; at this rate it reaches 90 % about 2030-06"},
        AgeingCase{"BelowTheLimitAlready",
                   {{{2023, 1, 1}, 96.0}, {{2024, 1, 1}, 91.0}, {{2025, 1, 1}, 89.0}},
                   "Slope falls 3.5 % a year; it is below 90 % already"},
        AgeingCase{"Rising", {{{2023, 1, 1}, 95.0}, {{2024, 1, 1}, 96.0}}, "no fall to judge from"},
        AgeingCase{"Level", {{{2023, 1, 1}, 95.0}, {{2024, 1, 1}, 95.0}}, "no fall to judge from"},
        AgeingCase{"OnOneDay", {{{2023, 1, 1}, 95.0}, {{2023, 1, 1}, 94.0}}, "no fall to judge from"},
        AgeingCase{"OneCalibration", {{{2023, 1, 1}, 95.0}}, "no fall to judge from"},
        AgeingCase{"None", {}, "no fall to judge from"}),
    ByName());

TEST(Ageing, TheFitsFiguresAcrossALeapDay) {
    // 2024 is a leap year: a year's fall of 2 % over 366 days.
    const AgeingFit fit = FitAgeing({{{2024, 1, 1}, 98.0}, {{2025, 1, 1}, 96.0}});
    ASSERT_TRUE(fit.falls);
    EXPECT_NEAR(fit.percentPerYear, -2.0 * 365.2425 / 366.0, 1e-9);
    ASSERT_TRUE(fit.reachesLimit.has_value());
    EXPECT_EQ(fit.reachesLimit->year, 2028);
}

// The line for a chart runs from the first to the last of the calibrations
// it was fitted through, and through their mean: here, exactly through three
// points on a line, the first of six left out.
TEST(Ageing, TheLineRunsFromTheFirstToTheLastCalibrationFitted) {
    const AgeingFit fit = FitAgeing({{{2019, 1, 1}, 50.0},
                                     {{2020, 1, 1}, 99.0},
                                     {{2021, 1, 1}, 98.0},
                                     {{2022, 1, 1}, 97.0},
                                     {{2023, 1, 1}, 96.0},
                                     {{2024, 1, 1}, 95.0}});
    ASSERT_TRUE(fit.fitted);
    EXPECT_EQ(fit.lineStart.year, 2020);
    EXPECT_EQ(fit.lineEnd.year, 2024);
    EXPECT_NEAR(fit.lineStartPercent, 99.0, 0.01);
    EXPECT_NEAR(fit.lineEndPercent, 95.0, 0.01);
    EXPECT_FALSE(FitAgeing({{{2023, 1, 1}, 95.0}}).fitted);
}

// Days of the calendar both ways, across a leap day and the epoch.
TEST(Ageing, DaysOfTheCalendarBothWays) {
    EXPECT_EQ(DaysFromCivil({1970, 1, 1}), 0);
    EXPECT_EQ(DaysFromCivil({2024, 3, 1}) - DaysFromCivil({2024, 2, 28}), 2);
    const CalendarDay back = CivilFromDays(DaysFromCivil({2026, 12, 21}));
    EXPECT_EQ(back.year * 10000 + back.month * 100 + back.day, 20261221);
}

}  // namespace
