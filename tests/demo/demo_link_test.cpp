// The demonstration transmitter through the link, natively: the values it
// starts from and keeps, one port at a time, its probe in each buffer, and
// the name that makes its port.
#include "core/live_values.h"
#include "demo/demo_transmitter.h"
#include "link/transmitter_commands.h"
#include "link/transmitter_link.h"

#include "tests/support/param_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

class DemoOnLink : public testing::Test {
protected:
    void SetUp() override {
        link.SetPortMaker(&demo);
        ASSERT_TRUE(link.Open(DemoPortName));
    }

    DemoTransmitter demo;
    TransmitterLink link;
};

TEST_F(DemoOnLink, StartsFromTheModelsDefaultsWithTheDemosSerialNumber) {
    EXPECT_EQ(Identity(link), std::optional<std::string>("VQ8"));
    std::int32_t serial = 0;
    ASSERT_TRUE(SerialNumber(link, serial));
    EXPECT_EQ(serial, 900001);
    float slope = 0.0f;
    ASSERT_TRUE(GetSlope(link, slope));
    EXPECT_EQ(slope, -59.16f);
}

TEST_F(DemoOnLink, KeepsItsValuesFromOneOpenToTheNext) {
    std::uint8_t damping = 31;
    ASSERT_TRUE(SetDamping(link, damping));
    EXPECT_EQ(damping, 30) << "the device's rule: kept at 30";
    float offset = 2.5f;
    ASSERT_TRUE(SetOffset(link, offset));
    link.Close();

    TransmitterLink another;
    another.SetPortMaker(&demo);
    ASSERT_TRUE(another.Open("DEMO"));
    std::uint8_t dampingRead = 0;
    float offsetRead = 0.0f;
    ASSERT_TRUE(GetDamping(another, dampingRead));
    ASSERT_TRUE(GetOffset(another, offsetRead));
    EXPECT_EQ(dampingRead, 30);
    EXPECT_EQ(offsetRead, 2.5f);
}

TEST_F(DemoOnLink, IsHeldByOnePortAtATime) {
    TransmitterLink second;
    second.SetPortMaker(&demo);
    EXPECT_FALSE(second.Open(DemoPortName));
    EXPECT_EQ(second.OpenError(), SerialOpenError::Busy);
    link.Close();
    EXPECT_TRUE(second.Open(DemoPortName));
}

struct BufferCase {
    const char* name;
    DemoBuffer buffer;
    float lowest;  // mV
    float highest;
};

class DemoProbeIn : public testing::TestWithParam<BufferCase> {};

// What the probe gives in each place, settled, through the transmitter's
// answers: the aged probe's voltage and the pH the transmitter makes of it
// by its offset and slope.
TEST_P(DemoProbeIn, GivesItsVoltageAndThePhOfIt) {
    DemoTransmitter demo(GetParam().buffer);
    EXPECT_EQ(demo.ProbeIn(), GetParam().buffer);
    TransmitterLink link;
    link.SetPortMaker(&demo);
    ASSERT_TRUE(link.Open(DemoPortName));
    const LiveValues live = PollLiveValues(link);
    ASSERT_TRUE(live.voltage && live.value && live.ratioPercent);
    EXPECT_GE(*live.voltage, GetParam().lowest);
    EXPECT_LE(*live.voltage, GetParam().highest);
    EXPECT_NEAR(*live.value, 7.0f + *live.voltage / -59.16f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Each, DemoProbeIn,
                         testing::Values(BufferCase{"Ph401", DemoBuffer::Ph401, 169.0f, 170.0f},
                                         BufferCase{"Ph700", DemoBuffer::Ph700, -3.5f, -2.5f},
                                         BufferCase{"Ph1001", DemoBuffer::Ph1001, -177.2f, -176.2f},
                                         BufferCase{"Air", DemoBuffer::Air, 400.0f, 640.0f}),
                         ByName());

// Still, the voltage read is the buffer's to the last digit, at once after
// the probe was put in, and the same a poll later.
TEST(DemoStill, ReadsEachBuffersVoltageAtOnce) {
    DemoTransmitter demo(DemoBuffer::Ph700, DemoProbeMotion::Still);
    TransmitterLink link;
    link.SetPortMaker(&demo);
    ASSERT_TRUE(link.Open(DemoPortName));
    for (const auto& [buffer, millivolts] :
         {std::pair{DemoBuffer::Ph700, -3.0f}, std::pair{DemoBuffer::Ph401, 169.523f}, std::pair{DemoBuffer::Air, 520.0f}}) {
        demo.PutProbeInto(buffer);
        for (int poll = 0; poll < 2; ++poll) {
            const LiveValues live = PollLiveValues(link);
            ASSERT_TRUE(live.voltage.has_value());
            EXPECT_NEAR(*live.voltage, millivolts, 0.0005f) << DemoBufferText(buffer) << ", poll " << poll;
        }
    }
}

TEST(DemoPortName, OnlyTheDemosNameMakesADemoPort) {
    DemoTransmitter demo;
    EXPECT_EQ(demo.MakePort("COM5"), nullptr);
    EXPECT_EQ(demo.MakePort("demo2"), nullptr);
    SerialDevice* const port = demo.MakePort("Demo");
    ASSERT_NE(port, nullptr);
    EXPECT_FALSE(port->IsOpen());
    port->Dispose();
}

}  // namespace
