#include "sim/line_timing.h"

#include <gtest/gtest.h>

namespace {

using std::chrono::milliseconds;

TEST(SimLineArrival, SpacesBytesReadTogetherByOneByteTime) {
    sim::LineArrival arrival;
    const sim::Clock::time_point read{std::chrono::seconds(10)};
    EXPECT_EQ(arrival.Arrive(read), read);
    EXPECT_EQ(arrival.Arrive(read), read + sim::ByteTime);
    EXPECT_EQ(arrival.Arrive(read), read + 2 * sim::ByteTime);
    EXPECT_EQ(arrival.Arrive(read + milliseconds{50}), read + milliseconds{50}) << "a byte read later";
}

TEST(SimLineArrival, ByteTimeIsTenBitsAt9600Baud) {
    const double byteMilliseconds = std::chrono::duration<double, std::milli>(sim::ByteTime).count();
    EXPECT_NEAR(byteMilliseconds, 10.0 / 9.6, 1e-6);
    const sim::Clock::time_point start{std::chrono::seconds(1)};
    EXPECT_EQ(sim::ByteDeadline(start, 0), start);
    EXPECT_EQ(sim::ByteDeadline(start, 11), start + 11 * sim::ByteTime);
}

}  // namespace
