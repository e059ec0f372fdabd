// The Win32 serial backend under Wine, on a COM port whose device link
// points at a simulated transmitter (see tools/wine-with-simulator).
#include "link/serial_port.h"
#include "link/transmitter_commands.h"
#include "link/transmitter_link.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

std::string TestPort() {
    const char* port = std::getenv("VQ8_TEST_PORT");
    return port != nullptr ? port : "";
}

class Win32Serial : public testing::Test {
protected:
    void SetUp() override {
        port = TestPort();
        if (port.empty()) GTEST_SKIP() << "VQ8_TEST_PORT names no simulated port";
    }
    std::string port;
};

TEST_F(Win32Serial, OpensAndSetsTheLine) {
    SerialPort serial;
    ASSERT_TRUE(serial.Open(("\\\\.\\" + port).c_str()));
    serial.SetLine(0x1011, 9600, 8, 0, 0);
    EXPECT_TRUE(serial.SetTimeouts(SerialTimeouts{0, 0, 200, 0, 100}));
    serial.Close();
    EXPECT_FALSE(serial.IsOpen());
}

TEST_F(Win32Serial, MissingPortFailsAndStaysClosed) {
    SerialPort serial;
    EXPECT_FALSE(serial.Open("\\\\.\\COM77"));
    EXPECT_FALSE(serial.IsOpen());
    TransmitterLink link;
    EXPECT_FALSE(link.Open("COM77"));
    EXPECT_FALSE(link.IsOpen());
}

TEST_F(Win32Serial, IdentityAndFirmwareTransactions) {
    TransmitterLink link;
    ASSERT_TRUE(link.Open(port.c_str()));
    EXPECT_STREQ(Identity(link), "VQ8");
    std::uint16_t version = 0;
    ASSERT_TRUE(FirmwareVersion(link, version));
    EXPECT_EQ(version, 0x0103);
}

TEST_F(Win32Serial, SetTakesTheDevicesEcho) {
    TransmitterLink link;
    ASSERT_TRUE(link.Open(port.c_str()));
    float offset = 1.5f;
    ASSERT_TRUE(SetOffset(link, offset));
    EXPECT_EQ(offset, 1.5f);
    float readBack = 0.0f;
    ASSERT_TRUE(GetOffset(link, readBack));
    EXPECT_EQ(readBack, 1.5f);
}

TEST_F(Win32Serial, SilenceTimesOutAfterTheReadTimeout) {
    TransmitterLink link;
    ASSERT_TRUE(link.Open(port.c_str()));
    std::uint8_t value = 9;
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(link.Get(39, &value, 1));  // a code the device does not know
    auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(value, 9);
    EXPECT_GE(waited, std::chrono::milliseconds(150));
    EXPECT_LT(waited, std::chrono::seconds(2)) << "a silent device costs one read time-out";
    EXPECT_STREQ(Identity(link), "VQ8") << "the link still works after a time-out";
}

}  // namespace
