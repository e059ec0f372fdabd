#include "ui/core/trend_series.h"

#include <gtest/gtest.h>

namespace {

constexpr double Window = 120.0;
constexpr double MinimumSpan = 2.0;

void ExpectRange(const TrendSeries& series, double low, double high) {
    const TrendRange range = series.Range();
    EXPECT_DOUBLE_EQ(range.low, low);
    EXPECT_DOUBLE_EQ(range.high, high);
}

TEST(TrendSeries, EmptyShowsTheMinimumSpanAroundZero) {
    ExpectRange(TrendSeries(Window, MinimumSpan), -1.0, 1.0);
}

TEST(TrendSeries, ASteadyReadingGetsTheMinimumSpan) {
    TrendSeries series(Window, MinimumSpan);
    series.Add(0.0, 171.0, false);
    ExpectRange(series, 170.0, 172.0);
    series.Add(0.3, 171.5, false);
    ExpectRange(series, 170.25, 172.25);  // widened about the middle
}

TEST(TrendSeries, AWideSpreadSetsTheLimits) {
    TrendSeries series(Window, MinimumSpan);
    series.Add(0.0, 171.0, false);
    series.Add(0.3, -5.0, false);
    series.Add(0.6, 40.0, false);
    ExpectRange(series, -5.0, 171.0);
}

TEST(TrendSeries, ReadingsOlderThanTheWindowLeave) {
    TrendSeries series(Window, MinimumSpan);
    series.Add(0.0, 500.0, false);
    series.Add(60.0, 100.0, false);
    ExpectRange(series, 100.0, 500.0);
    series.Add(120.0, 100.0, false);
    EXPECT_EQ(series.Samples().size(), 3u) << "exactly the window's age stays";
    series.Add(120.5, 100.0, false);
    EXPECT_EQ(series.Samples().size(), 3u);
    ExpectRange(series, 99.0, 101.0);  // the range follows the voltage
}

TEST(TrendSeries, MarkedReadingsAreCountedAndUnmarked) {
    TrendSeries series(Window, MinimumSpan);
    series.Add(0.0, 1.0, false);
    series.Add(0.3, 1.0, true);
    series.Add(0.6, 1.0, true);
    EXPECT_EQ(series.MarkedCount(), 2u);
    series.Unmark();
    EXPECT_EQ(series.MarkedCount(), 0u);
    EXPECT_EQ(series.Samples().size(), 3u);
    series.Clear();
    EXPECT_TRUE(series.Samples().empty());
}

}  // namespace
