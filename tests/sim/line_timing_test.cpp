/*
 * Checks the arithmetic that makes the simulator keep the pace of a real serial line. ByteTime and
 * LineTime give durations, ByteDeadline says when each byte of an answer is due, and LineArrival
 * says when a byte that was read counts as received. Only LineArrival has state: it remembers the
 * byte before, so bytes must be passed in the order they were read.
 */
#include "sim/line_timing.h"

#include "tests/support/param_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

const sim::Clock::time_point Start{std::chrono::seconds(10)};

TEST(SimLineTiming, ByteTimeIsTenBitsAt9600Baud) {
    using Milliseconds = std::chrono::duration<double, std::milli>;
    // Ten bits at 9600 a second take about 1.0417 ms, so the 158 bytes below take about 164.58 ms.
    EXPECT_NEAR(Milliseconds(sim::ByteTime).count(), 10.0 / 9.6, 1e-6);
    EXPECT_EQ(sim::LineTime(0), nanoseconds{0});
    EXPECT_NEAR(Milliseconds(sim::LineTime(158)).count(), 164.6, 0.05) << "a connect's bytes";
}

// The index counts from zero and a byte is due at the end of its own time on the line, so byte 10
// is due after 11 byte times.
TEST(SimLineTiming, AnAnswerByteIsWrittenOnceItHasCrossedTheLine) {
    EXPECT_EQ(sim::ByteDeadline(Start, 0), Start + sim::ByteTime) << "the first byte too";
    EXPECT_EQ(sim::ByteDeadline(Start, 1), Start + 2 * sim::ByteTime);
    EXPECT_EQ(sim::ByteDeadline(Start, 10), Start + sim::LineTime(11)) << "an identity answer's last";
}

// Bytes read by the simulator at `read` after the start, and when each
// counts as arrived.
struct ArrivalCase {
    std::string name;
    std::vector<nanoseconds> read;
    std::vector<nanoseconds> arrived;
};

void PrintTo(const ArrivalCase& row, std::ostream* os) {
    *os << row.name;
}

class SimLineArrival : public testing::TestWithParam<ArrivalCase> {};

TEST_P(SimLineArrival, CountsEachByteArrivedAByteTimeAfterItCouldStart) {
    sim::LineArrival arrival;
    std::vector<nanoseconds> arrived;
    // One LineArrival serves the whole row, so each result builds on the ones before it.
    for (nanoseconds read : GetParam().read) arrived.push_back(arrival.Arrive(Start + read) - Start);
    EXPECT_EQ(arrived, GetParam().arrived);
}

constexpr nanoseconds B = sim::ByteTime;

// A byte starts when it is read or when the one before has arrived, whichever is later, and
// arrives B after that. Read at B / 2, the second byte waits until B and arrives at 2 * B; read
// after 50 ms of quiet, it starts at once.
INSTANTIATE_TEST_SUITE_P(
    Reads, SimLineArrival,
    testing::Values(ArrivalCase{"one_byte", {nanoseconds{0}}, {B}},
                    ArrivalCase{"read_together", {nanoseconds{0}, nanoseconds{0}, nanoseconds{0}, nanoseconds{0}},
                                {B, 2 * B, 3 * B, 4 * B}},
                    ArrivalCase{"read_while_the_one_before_is_on_the_line", {nanoseconds{0}, B / 2}, {B, 2 * B}},
                    ArrivalCase{"read_as_the_one_before_arrives", {nanoseconds{0}, B}, {B, 2 * B}},
                    ArrivalCase{"read_after_the_line_went_quiet", {nanoseconds{0}, milliseconds{50}},
                                {B, milliseconds{50} + B}}),
    ByName{});

}  // namespace
