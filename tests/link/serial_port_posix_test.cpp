#include "link/serial_port.h"

#include "tests/support/scripted_terminal.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdint>

namespace {

using Clock = std::chrono::steady_clock;

constexpr SerialTimeouts ReadWithin200Ms{0, 0, 200, 0, 100};

TEST(SerialPortClosed, EveryOperationIsHarmless) {
    SerialPort port;
    std::uint8_t buffer[4]{};
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.Read(buffer, sizeof buffer), 0u);
    EXPECT_EQ(port.Write(buffer, sizeof buffer), 0u);
    EXPECT_FALSE(port.SetTimeouts(ReadWithin200Ms));
    port.SetLine(0x1011, 9600, 8, 0, 0);
    port.Purge(PurgeFlags::All);
    port.Close();
    port.Close();
    EXPECT_FALSE(port.IsOpen());
}

TEST(SerialPortOpen, MissingDeviceFailsAndStaysClosed) {
    SerialPort port;
    EXPECT_FALSE(port.Open("\\\\.\\/dev/no-such-serial-device"));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.OpenError(), SerialOpenError::Missing);
}

TEST(SerialPortOpen, NonTerminalFailsAndStaysClosed) {
    SerialPort port;
    EXPECT_FALSE(port.Open("/dev/null"));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.OpenError(), SerialOpenError::Refused);
}

TEST(SerialPortOpen, SecondOpenerIsRefused) {
    ScriptedTerminal line;
    ASSERT_TRUE(line.Ready());
    SerialPort first;
    SerialPort second;
    ASSERT_TRUE(first.Open(line.Path().c_str()));
    EXPECT_FALSE(second.Open(line.Path().c_str()));
    EXPECT_FALSE(second.IsOpen());
    EXPECT_EQ(second.OpenError(), SerialOpenError::Busy);
    first.Close();
    EXPECT_TRUE(second.Open(line.Path().c_str())) << "closing releases the device";
    EXPECT_EQ(second.OpenError(), SerialOpenError::None);
}

TEST(SerialPortOpen, DestroyingAnOpenPortReleasesTheDevice) {
    ScriptedTerminal line;
    ASSERT_TRUE(line.Ready());
    {
        auto* port = new SerialPort;
        ASSERT_TRUE(port->Open(line.Path().c_str()));
        port->Dispose();
    }
    SerialPort again;
    EXPECT_TRUE(again.Open(line.Path().c_str()));
}

class SerialPortIo : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(line.Ready());
        ASSERT_TRUE(port.Open(("\\\\.\\" + line.Path()).c_str()));
        port.SetLine(0x1011, 9600, 8, 0, 0);
        ASSERT_TRUE(port.SetTimeouts(ReadWithin200Ms));
    }

    ScriptedTerminal line;
    SerialPort port;
};

TEST_F(SerialPortIo, ReadReturnsAtOnceWhenAllBytesAreThere) {
    line.Send({0x11, 0x13, 0x00});  // XON, XOFF and NUL pass unchanged
    std::uint8_t buffer[3]{};
    EXPECT_EQ(port.Read(buffer, 3), 3u);
    EXPECT_EQ(buffer[0], 0x11);
    EXPECT_EQ(buffer[1], 0x13);
    EXPECT_EQ(buffer[2], 0x00);
}

TEST_F(SerialPortIo, ReadOnSilenceReturnsNothingAfterTheTimeout) {
    std::uint8_t buffer[2]{};
    auto start = Clock::now();
    EXPECT_EQ(port.Read(buffer, 2), 0u);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(195));
}

TEST_F(SerialPortIo, ReadOfTwoWithOneByteSentReturnsOneAfterTheTimeout) {
    line.Send({0x42});
    std::uint8_t buffer[2]{};
    auto start = Clock::now();
    EXPECT_EQ(port.Read(buffer, 2), 1u);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(195));
    EXPECT_EQ(buffer[0], 0x42);
}

TEST_F(SerialPortIo, WriteReachesTheDevice) {
    const std::uint8_t request[] = {0x01, 0x21, 0x00, 0xDE};
    EXPECT_EQ(port.Write(request, sizeof request), 4u);
    EXPECT_EQ(line.Receive(4), (std::vector<std::uint8_t>{0x01, 0x21, 0x00, 0xDE}));
}

// A hung-up line reads as nothing at once: the port takes it for a lost
// device and from then on neither reads nor writes, until it is closed.
TEST_F(SerialPortIo, HangUpLosesTheDeviceAndStopsReadsAndWrites) {
    std::uint8_t buffer[2]{};
    EXPECT_EQ(port.Read(buffer, 2), 0u);
    EXPECT_FALSE(port.Lost()) << "a time-out is no loss";

    line.HangUp();
    EXPECT_EQ(port.Read(buffer, 2), 0u);
    EXPECT_TRUE(port.Lost());
    EXPECT_EQ(port.Loss().kind, SerialLossKind::HungUp);
    const std::uint8_t request[] = {0x01, 0x21, 0x00, 0xDE};
    EXPECT_EQ(port.Write(request, sizeof request), 0u);
    EXPECT_EQ(port.Loss().kind, SerialLossKind::HungUp) << "the first loss is kept";

    port.Close();
    EXPECT_FALSE(port.Lost());
}

TEST_F(SerialPortIo, WriteOnAHungUpLineLosesTheDevice) {
    line.HangUp();
    const std::uint8_t request[] = {0x01, 0x21, 0x00, 0xDE};
    EXPECT_EQ(port.Write(request, sizeof request), 0u);
    EXPECT_EQ(port.Loss().kind, SerialLossKind::WriteFailed);
    EXPECT_EQ(port.Loss().error, static_cast<std::uint32_t>(EIO));
}

TEST_F(SerialPortIo, PurgeDiscardsReceivedBytes) {
    line.Send({1, 2, 3});
    ASSERT_TRUE(line.WaitUntilWaiting(3));
    port.Purge(PurgeFlags::RxClear);
    EXPECT_EQ(line.Waiting(), 0);
}

}  // namespace
