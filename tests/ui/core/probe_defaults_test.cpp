#include "ui/core/probe_defaults.h"

#include "tests/support/param_name.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

struct DefaultsCase {
    const char* name;
    std::uint8_t type;
    float offset, slope, min, max;
};

void PrintTo(const DefaultsCase& row, std::ostream* os) { *os << row.name; }

class ProbeDefaultsTest : public testing::TestWithParam<DefaultsCase> {};

TEST_P(ProbeDefaultsTest, RowOfTheType) {
    const DefaultsCase& row = GetParam();
    const ProbeDefaults* defaults = ProbeDefaultsOf(row.type);
    ASSERT_NE(defaults, nullptr);
    EXPECT_EQ(defaults->offset, row.offset);
    EXPECT_EQ(defaults->slope, row.slope);
    EXPECT_EQ(defaults->min, row.min);
    EXPECT_EQ(defaults->max, row.max);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProbeDefaultsTest,
                         testing::Values(DefaultsCase{"Ph", 0, 0.0f, -59.16f, 0.0f, 14.0f},
                                         DefaultsCase{"Redox", 1, 0.0f, 1.0f, -1000.0f, 1000.0f},
                                         DefaultsCase{"Chlorine", 2, 0.0f, 200.0f, 0.0f, 2.0f},
                                         DefaultsCase{"Oxygen", 3, 0.0f, 9.0f, 0.0f, 20.0f}),
                         ByName());

TEST(ProbeDefaults, PhSlopeIsTheNearestFloat) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &ProbeDefaultsOf(0)->slope, sizeof bits);
    EXPECT_EQ(bits, 0xC26CA3D7u);
}

TEST(ProbeDefaults, NoRowAboveThree) {
    EXPECT_EQ(ProbeDefaultsOf(4), nullptr);
    EXPECT_EQ(ProbeDefaultsOf(255), nullptr);
}

}  // namespace
