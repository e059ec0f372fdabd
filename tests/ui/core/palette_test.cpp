#include "ui/core/palette.h"

#include "tests/support/param_name.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

// In Colour's namespace, for the failures' messages.
static std::ostream& operator<<(std::ostream& out, Colour colour) {
    return out << static_cast<int>(colour.red) << " " << static_cast<int>(colour.green) << " "
               << static_cast<int>(colour.blue);
}

namespace {

constexpr Colour White{255, 255, 255};
constexpr Colour Black{0, 0, 0};
constexpr Colour Grey(std::uint8_t level) { return {level, level, level}; }

// WCAG 2's ratios as its guidance and the usual checkers give them, to two decimals.
struct KnownRatio {
    const char* name;
    Colour a;
    Colour b;
    double ratio;
};

const KnownRatio KnownRatios[] = {
    {"BlackOnWhite", Black, White, 21.00},
    {"WhiteOnBlack", White, Black, 21.00},
    {"TheSame", Grey(0x80), Grey(0x80), 1.00},
    {"Grey767676OnWhite", Grey(0x76), White, 4.54},  // the lightest grey that passes AA on white
    {"Grey777777OnWhite", Grey(0x77), White, 4.48},  // one step lighter fails
    {"Grey808080OnWhite", Grey(0x80), White, 3.95},
    {"RedOnWhite", {255, 0, 0}, White, 4.00},
    {"GreenOnWhite", {0, 128, 0}, White, 5.14},
    {"BlueOnWhite", {0, 0, 255}, White, 8.59},
    {"WhiteOnTheLightGrey", White, LightGrey, 1.82},
    {"BlackOnTheLightGrey", Black, LightGrey, 11.54},
};

class ContrastRatios : public testing::TestWithParam<KnownRatio> {};

TEST_P(ContrastRatios, AreWcagsValues) {
    const KnownRatio& row = GetParam();
    EXPECT_NEAR(ContrastRatio(row.a, row.b), row.ratio, 0.005) << row.a << " on " << row.b;
}

INSTANTIATE_TEST_SUITE_P(Table, ContrastRatios, testing::ValuesIn(KnownRatios), ByName());

TEST(RelativeLuminance, RunsFromBlackToWhiteThroughTheLinearChannels) {
    EXPECT_DOUBLE_EQ(RelativeLuminance(Black), 0.0);
    EXPECT_DOUBLE_EQ(RelativeLuminance(White), 1.0);
    // Below the curve's knee a channel is linear: 10 / 255 / 12.92.
    EXPECT_NEAR(RelativeLuminance(Grey(10)), 10.0 / 255.0 / 12.92, 1e-12);
    // Green weighs most, blue least.
    EXPECT_NEAR(RelativeLuminance({0, 255, 0}), 0.7152, 1e-12);
    EXPECT_NEAR(RelativeLuminance({0, 0, 255}), 0.0722, 1e-12);
}

// Schemes as Windows gives them in HKCU\Control Panel\Colors.
SchemeColours Classic() {
    // Windows' standard scheme: black on white and on the grey face.
    return {White, Black, LightGrey, Black, Grey(128), {0, 0, 128}, White};
}

SchemeColours HighContrastBlack() {
    // Windows 10's "High Contrast Black".
    return {Black, White, Black, White, {63, 242, 63}, {26, 235, 255}, Black};
}

SchemeColours HighContrastWhite() {
    // Windows 10's "High Contrast White": black on white, which reads on the grey.
    return {White, Black, White, Black, {96, 0, 0}, {55, 0, 110}, White};
}

SchemeColours Dark() {
    // A dark scheme without the high-contrast flag, its selection barely off its ground.
    return {Grey(32), Grey(220), Grey(45), Grey(220), Grey(128), Grey(60), White};
}

SchemeColours WindowTextOf(std::uint8_t level) {
    SchemeColours scheme = Classic();
    scheme.windowText = Grey(level);
    return scheme;
}

struct PaletteCase {
    const char* name;
    bool highContrast;
    SchemeColours scheme;
    bool schemeColours;  // else the light grey
};

const PaletteCase PaletteCases[] = {
    {"ClassicWithoutTheFlag", false, Classic(), false},
    {"ClassicWithTheFlag", true, Classic(), true},
    {"HighContrastBlackWithoutTheFlag", false, HighContrastBlack(), true},  // Wine's case: white on grey
    {"HighContrastBlackWithTheFlag", true, HighContrastBlack(), true},
    {"HighContrastWhiteWithoutTheFlag", false, HighContrastWhite(), false},
    {"HighContrastWhiteWithTheFlag", true, HighContrastWhite(), true},
    {"DarkWithoutTheFlag", false, Dark(), true},
    {"DarkWithTheFlag", true, Dark(), true},
    // The window text's grey on the light grey: 79 gives 4.50, 80 gives 4.43.
    {"WindowText79ReadsOnTheGrey", false, WindowTextOf(79), false},
    {"WindowText80DoesNot", false, WindowTextOf(80), true},
};

class PaletteChoice : public testing::TestWithParam<PaletteCase> {};

TEST_P(PaletteChoice, FollowsTheFlagAndTheWindowTextOnTheGrey) {
    const PaletteCase& row = GetParam();
    const SchemeColours& scheme = row.scheme;
    const Palette palette = ChoosePalette(row.highContrast, scheme);
    ASSERT_EQ(palette.schemeColours, row.schemeColours);
    EXPECT_EQ(palette.staleText, scheme.grayText);
    if (!row.schemeColours) {
        // The design exactly: the grey, the window text, the charts' own colours on white.
        EXPECT_EQ(palette.surface, LightGrey);
        EXPECT_EQ(palette.text, scheme.windowText);
        EXPECT_EQ(palette.chartBackground, White);
        EXPECT_EQ(palette.chartAxis, Grey(96));
        EXPECT_EQ(palette.chartGrid, Grey(224));
        EXPECT_EQ(palette.chartLine, (Colour{0, 64, 160}));
        EXPECT_EQ(palette.chartMarked, (Colour{208, 0, 0}));
        EXPECT_EQ(palette.chartFitted, (Colour{208, 96, 0}));
        EXPECT_FALSE(palette.chartShapes);
        return;
    }
    // Nothing of the grey: the scheme's pairs of text and ground.
    EXPECT_EQ(palette.surface, scheme.buttonFace);
    EXPECT_EQ(palette.text, scheme.buttonText);
    EXPECT_EQ(palette.chartBackground, scheme.window);
    EXPECT_EQ(palette.chartAxis, scheme.windowText);
    EXPECT_EQ(palette.chartLine, scheme.windowText);
    EXPECT_EQ(palette.chartGrid, scheme.grayText);
    EXPECT_TRUE(palette.chartShapes);
    EXPECT_EQ(palette.chartFitted, palette.chartMarked);
}

INSTANTIATE_TEST_SUITE_P(Table, PaletteChoice, testing::ValuesIn(PaletteCases), ByName());

TEST(PaletteChoice, MarksInTheSelectionsColourWhereItShowsOnTheWindow) {
    // High Contrast Black's cyan on black: 14.4.
    EXPECT_EQ(ChoosePalette(true, HighContrastBlack()).chartMarked, (Colour{26, 235, 255}));
    // The dark scheme's selection, grey 60 on grey 32, under 3: the window text marks.
    EXPECT_EQ(ChoosePalette(false, Dark()).chartMarked, Grey(220));
}

}  // namespace
