#include "framework/text_scale.h"

#include "tests/support/param_name.h"

#include <gtest/gtest.h>

namespace {

// A design figure of a window at a DPI whose message font is that high:
// the layout DPI and the pixels. Windows' message font is 9 pt (12 pixels
// at 96 DPI), Wine's 8-pt Tahoma 11; "Make text bigger" raises it.
struct RuleCase {
    const char* name;
    int design, dpi, messageHeight;
    int layoutDpi, pixels;
};

class LayoutRule : public testing::TestWithParam<RuleCase> {};

TEST_P(LayoutRule, ScalesTheDesignWithTheDpiAndTheText) {
    const RuleCase& row = GetParam();
    const int layoutDpi = TextLayoutDpi(row.dpi, row.messageHeight);
    EXPECT_EQ(layoutDpi, row.layoutDpi);
    EXPECT_EQ(LayoutPixels(row.design, layoutDpi), row.pixels);
}

INSTANTIATE_TEST_SUITE_P(
    Heights, LayoutRule,
    testing::Values(RuleCase{"Wine8PointAt96", 570, 96, -11, 96, 570},
                    RuleCase{"Windows9PointAt96", 570, 96, -12, 96, 570},
                    RuleCase{"Windows9PointAt120", 570, 120, -15, 120, 713},
                    // 9 pt at 108 DPI is 13.5 pixels, rounded up: no larger text.
                    RuleCase{"Windows9PointAt108", 387, 108, -14, 108, 435},
                    RuleCase{"Wine8PointAt144", 387, 144, -17, 144, 581},
                    RuleCase{"Wine8PointAt192", 570, 192, -22, 192, 1140},
                    RuleCase{"Text150At96", 570, 96, -18, 144, 855},
                    RuleCase{"Text200At96", 570, 96, -24, 192, 1140},
                    RuleCase{"Text150At144", 387, 144, -27, 216, 871},
                    RuleCase{"Text200At144", 570, 144, -36, 288, 1710},
                    RuleCase{"Text125At120", 570, 120, -19, 152, 903},
                    RuleCase{"CellHeightIsTakenAsIs", 10, 96, 13, 104, 11},
                    RuleCase{"DefaultHeightZero", 570, 96, 0, 96, 570},
                    RuleCase{"NegativeDesignFigure", -7, 96, -24, 192, -14}),
    ByName());

// The largest layout DPI at which a window fits its screen: a design
// length, what does not grow with it (frame, bars) and the room there is.
struct FitCase {
    const char* name;
    int wanted, least, design, fixed, available;
    int layoutDpi;
};

class ScreenFit : public testing::TestWithParam<FitCase> {};

TEST_P(ScreenFit, TakesTheLargestLayoutThatFits) {
    const FitCase& row = GetParam();
    const int fitting = FittingLayoutDpi(row.wanted, row.least, row.design, row.fixed, row.available);
    EXPECT_EQ(fitting, row.layoutDpi);
    if (fitting > row.least) {
        EXPECT_LE(LayoutPixels(row.design, fitting) + row.fixed, row.available);
    }
    if (fitting < row.wanted && fitting > row.least) {
        EXPECT_GT(LayoutPixels(row.design, fitting + 1) + row.fixed, row.available) << "one more would fit";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenFit,
    testing::Values(FitCase{"FitsAsWanted", 192, 96, 387, 130, 1200, 192},
                    FitCase{"ExactlyTheRoom", 192, 96, 96, 8, 200, 192},
                    FitCase{"MainWindowAt200PercentAnd144", 288, 144, 387, 142, 1200, 262},
                    FitCase{"EstimateExact", 200, 96, 96, 0, 150, 150},
                    // MulDiv rounds 10 * 148 / 96 = 15.4 down: that one still fits.
                    FitCase{"RoundingDownLeavesRoom", 200, 96, 10, 0, 15, 148},
                    FitCase{"NothingFitsTheLeastStays", 288, 144, 387, 142, 600, 144},
                    FitCase{"NoRoomAtAll", 288, 144, 387, 700, 600, 144},
                    FitCase{"NoLargerTextAsked", 96, 96, 387, 100, 100, 96},
                    FitCase{"NoDesignLength", 192, 96, 0, 50, 100, 192}),
    ByName());

// A dialog template's points for a layout DPI at the dialog's DPI.
struct PointCase {
    const char* name;
    int points, dpi, layoutDpi;
    int expected;
};

class DialogPoints : public testing::TestWithParam<PointCase> {};

TEST_P(DialogPoints, GrowWithTheText) {
    const PointCase& row = GetParam();
    EXPECT_EQ(DialogPointSize(row.points, row.dpi, row.layoutDpi), row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, DialogPoints,
    testing::Values(PointCase{"NoLargerText", 8, 96, 96, 8}, PointCase{"Text150At96", 8, 96, 144, 12},
                    PointCase{"Text200At96", 8, 96, 192, 16}, PointCase{"Text150At144", 8, 144, 216, 12},
                    PointCase{"Text200At144", 8, 144, 288, 16}, PointCase{"Text125At120", 8, 120, 150, 10},
                    PointCase{"SlightlyLargerRoundsToTheTemplate", 8, 96, 100, 8},
                    PointCase{"NeverFewer", 8, 144, 96, 8}, PointCase{"NoDpi", 8, 0, 96, 8}),
    ByName());

struct MulDivCase {
    const char* name;
    int number, numerator, denominator;
    int expected;
};

class MulDivRounding : public testing::TestWithParam<MulDivCase> {};

TEST_P(MulDivRounding, AsWin32sMulDiv) {
    const MulDivCase& row = GetParam();
    EXPECT_EQ(MulDivRounded(row.number, row.numerator, row.denominator), row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, MulDivRounding,
    testing::Values(MulDivCase{"HalfUp", 3, 1, 2, 2}, MulDivCase{"HalfAwayFromZero", -3, 1, 2, -2},
                    MulDivCase{"NegativeDenominator", 3, 1, -2, -2}, MulDivCase{"BelowHalf", 10, 148, 96, 15},
                    MulDivCase{"WithoutOverflowInBetween", 2000000000, 3, 4, 1500000000},
                    MulDivCase{"BeyondAnInt", 2000000000, 2, 1, -1}, MulDivCase{"ByZero", 5, 5, 0, -1}),
    ByName());

}  // namespace
