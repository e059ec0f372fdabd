// WriteCalibration over a real pseudo-terminal, against the transmitter
// simulator.
#include "core/calibration.h"

#include "link/transmitter_link.h"
#include "sim/simulator.h"

#include "tests/support/param_name.h"

#include "tests/support/request_codes.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

// Runs WriteCalibration once per WriteCase row, with at most one fault queued in the simulator
// beforehand. Each run is then judged from three sides: the request codes the device received, the
// echoes returned to the caller, and the values the device now holds. The device must start before
// the link opens, since the path to open comes from it.
constexpr CalibrationResult Result{1.5f, -57.25f, false};
// Hex digits spell year, month, day; the device holds them lowest byte first, as 05 03 24 20.
constexpr std::uint32_t FifthOfMarch2024 = 0x20240305u;

struct WriteCase {
    const char* name;
    const char* fault;  // null: none
    bool offsetWritten, slopeWritten, dateWritten;
    float offset, slope;  // in the answer
};

void PrintTo(const WriteCase& row, std::ostream* os) { *os << row.name; }

class CalibrationWrite : public testing::TestWithParam<WriteCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(device.Start());
        ASSERT_TRUE(link.Open(device.SlavePath().c_str()));
    }


    // Declared before link, so it is destroyed after it.
    sim::Simulator device;
    TransmitterLink link;
};

// Offset, slope, date in this order; a failed write does not stop the next.
TEST_P(CalibrationWrite, WritesEachValueOnItsOwn) {
    const WriteCase& row = GetParam();
    if (row.fault != nullptr) {
        const auto fault = sim::ParseFault(row.fault);
        ASSERT_TRUE(fault.has_value()) << row.fault;
        device.AddFault(*fault);
    }
    const CalibrationEchoes echoes = WriteCalibration(link, Result, FifthOfMarch2024);
    // The list is the same for every row, so a request that failed is not sent again.
    EXPECT_EQ(RequestCodes(device), (std::vector<int>{48, 49, 45}));
    EXPECT_EQ(echoes.offsetWritten, row.offsetWritten);
    // True means answered, not equal: in SlopeEchoDiffers -57.25 goes out, -56.25 comes back and
    // the flag stays true.
    EXPECT_EQ(echoes.slopeWritten, row.slopeWritten);
    EXPECT_EQ(echoes.dateWritten, row.dateWritten);
    // Without an answer the figure sent is expected here: OffsetUnanswered still gives 1.5.
    EXPECT_EQ(echoes.offset, row.offset);
    EXPECT_EQ(echoes.slope, row.slope);
    EXPECT_EQ(echoes.date, FifthOfMarch2024);

    const sim::TransmitterValues held = device.Model().Values();
    EXPECT_EQ(held.offset, 1.5f) << "the device carried out every set";
    EXPECT_EQ(held.calibrationDate, (std::array<std::uint8_t, 4>{0x05, 0x03, 0x24, 0x20}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CalibrationWrite,
    testing::Values(WriteCase{"AllAnswered", nullptr, true, true, true, 1.5f, -57.25f},
                    WriteCase{"OffsetUnanswered", "silence@offsetx1", false, true, true, 1.5f, -57.25f},
                    WriteCase{"SlopeRefused", "nak@slopex1", true, false, true, 1.5f, -57.25f},
                    WriteCase{"DateUnanswered", "silence@datex1", true, true, false, 1.5f, -57.25f},
                    WriteCase{"SlopeEchoDiffers", "echo@slopex1", true, true, true, 1.5f, -56.25f}),
    ByName());

}  // namespace
