#include "core/probe_defaults.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

// The rows' values go to the device; the probe dialog's end-to-end cases
// check them on the wire. Here: which row a code picks.
TEST(ProbeDefaults, EachCodePicksItsOwnRow) {
    for (std::uint8_t type = 0; type < 4; ++type) EXPECT_EQ(ProbeDefaultsOf(type), &ProbeDefaultsTable[type]);
    // The slopes tell the rows apart: pH, Redox, Chlorine, Oxygen.
    EXPECT_EQ(ProbeDefaultsOf(0)->slope, -59.16f);
    EXPECT_EQ(ProbeDefaultsOf(1)->slope, 1.0f);
    EXPECT_EQ(ProbeDefaultsOf(2)->slope, 200.0f);
    EXPECT_EQ(ProbeDefaultsOf(3)->slope, 9.0f);
}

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
