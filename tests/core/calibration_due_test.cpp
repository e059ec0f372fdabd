// When a transmitter is due: its calibration date as the device gives it
// and the interval, across a month's and a year's end and a leap day, a
// date in the future, a date that is none: "unknown", never "overdue".
#include "core/calibration_due.h"
#include "tests/support/param_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct DueCase {
    const char* name;
    std::optional<std::uint32_t> date;
    std::optional<int> interval;
    CalendarDay today;
    const char* text;
    const char* dueDay;  // empty for none
    bool within0;        // listed by vq8ctl history --due
};

class Due : public testing::TestWithParam<DueCase> {};

TEST_P(Due, IsCountedInCalendarDays) {
    const DueCase& row = GetParam();
    const CalibrationDue due = DueOf(row.date, row.interval, row.today);
    EXPECT_EQ(DueText(due), row.text);
    EXPECT_EQ(due.dueDay ? CalendarDayText(*due.dueDay) : std::string(), row.dueDay);
    EXPECT_EQ(DueWithin(due, 0), row.within0);
}

INSTANTIATE_TEST_SUITE_P(
    Dates, Due,
    testing::Values(
        DueCase{"InTwelveDays", 0x20260101u, 30, {2026, 1, 19}, "due in 12 days", "2026-01-31", false},
        DueCase{"InOneDay", 0x20260101u, 30, {2026, 1, 30}, "due in 1 day", "2026-01-31", false},
        DueCase{"Today", 0x20260101u, 30, {2026, 1, 31}, "due today", "2026-01-31", true},
        DueCase{"OverdueByOneDay", 0x20260101u, 30, {2026, 2, 1}, "overdue by 1 day", "2026-01-31", true},
        DueCase{"OverdueAcrossTheMonthsEnd", 0x20260115u, 14, {2026, 2, 1}, "overdue by 3 days", "2026-01-29", true},
        DueCase{"AcrossTheYearsEnd", 0x20261220u, 14, {2026, 12, 30}, "due in 4 days", "2027-01-03", false},
        DueCase{"OverdueAcrossTheYearsEnd", 0x20261220u, 7, {2027, 1, 2}, "overdue by 6 days", "2026-12-27", true},
        DueCase{"OnALeapDay", 0x20280201u, 28, {2028, 2, 20}, "due in 9 days", "2028-02-29", false},
        DueCase{"FromALeapDay", 0x20280229u, 365, {2029, 3, 1}, "overdue by 1 day", "2029-02-28", true},
        DueCase{"NoLeapDayIn2100", 0x21000228u, 1, {2100, 3, 1}, "due today", "2100-03-01", true},
        DueCase{"AYearInAYearOf366Days", 0x20280101u, 365, {2028, 12, 31}, "due today", "2028-12-31", true},
        DueCase{"CalibratedToday", 0x20261221u, 365, {2026, 12, 21}, "due in 365 days", "2027-12-21", false},
        DueCase{"DateInTheFuture", 0x20270105u, 30, {2026, 12, 21}, "unknown: future date", "", false},
        DueCase{"DateNotRead", std::nullopt, 30, {2026, 12, 21}, "unknown", "", false},
        DueCase{"NoInterval", 0x20200101u, std::nullopt, {2026, 12, 21}, "no interval", "", false},
        DueCase{"NeverCalibrated", 0x00000000u, 30, {2026, 12, 21}, "due: never calibrated", "", true},
        DueCase{"NeverCalibratedNoInterval", 0x00000000u, std::nullopt, {2026, 12, 21}, "no interval", "", false},
        DueCase{"NotBcd", 0x20261A01u, 30, {2026, 12, 21}, "unknown", "", false},
        DueCase{"Month13", 0x20261301u, 30, {2026, 12, 21}, "unknown", "", false},
        DueCase{"February30", 0x20260230u, 30, {2026, 12, 21}, "unknown", "", false},
        DueCase{"February29OfNoLeapYear", 0x20270229u, 30, {2027, 12, 21}, "unknown", "", false},
        DueCase{"DayZero", 0x20260100u, 30, {2026, 12, 21}, "unknown", "", false}),
    ByName());

TEST(Due, WithinDaysCountsTheDaysLeft) {
    const CalibrationDue in12 = DueOf(0x20260101u, 30, {2026, 1, 19});
    EXPECT_FALSE(DueWithin(in12, 11));
    EXPECT_TRUE(DueWithin(in12, 12));
    EXPECT_FALSE(DueIsWarning(in12));
    EXPECT_TRUE(DueIsWarning(DueOf(0x20260101u, 30, {2026, 2, 1})));
    EXPECT_TRUE(DueIsWarning(DueOf(0u, 30, {2026, 2, 1})));
    EXPECT_FALSE(DueIsWarning(DueOf(0x20270105u, 30, {2026, 12, 21})));
}

TEST(Due, SortsTheMostOverdueFirstThenTheUnknownAndThoseWithoutAnIntervalLast) {
    const CalendarDay today{2026, 12, 21};
    const long never = DueSortKey(DueOf(0u, 30, today));
    const long overdue10 = DueSortKey(DueOf(0x20261111u, 30, today));
    const long overdue1 = DueSortKey(DueOf(0x20261120u, 30, today));
    const long dueToday = DueSortKey(DueOf(0x20261121u, 30, today));
    const long in5 = DueSortKey(DueOf(0x20261126u, 30, today));
    const long future = DueSortKey(DueOf(0x20270101u, 30, today));
    const long unknown = DueSortKey(DueOf(std::nullopt, 30, today));
    const long noInterval = DueSortKey(DueOf(0x20261126u, std::nullopt, today));
    EXPECT_LT(never, overdue10);
    EXPECT_LT(overdue10, overdue1);
    EXPECT_LT(overdue1, dueToday);
    EXPECT_LT(dueToday, in5);
    EXPECT_LT(in5, future);
    EXPECT_LT(future, unknown);
    EXPECT_LT(unknown, noInterval);
}

}  // namespace
