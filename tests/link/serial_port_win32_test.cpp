// The Win32 serial backend under Wine, on a COM port whose device link
// points at a simulated transmitter (see tools/wine-with-simulator). The
// simulator runs with the faults echo@offset (tests/link/CMakeLists.txt): it
// stores and echoes every offset set plus 1.0, and hangup@depth: a depth
// request hangs the line up. Each case meets a simulator of its own.
#include "link/serial_port.h"
#include "link/transmitter_commands.h"
#include "link/transmitter_link.h"

#include <gtest/gtest.h>

#include <windows.h>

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

constexpr SerialLineSettings Line8N1{9600, 8, SerialParity::None, SerialStopBits::One,
                                     true, true, SerialFlowControl::None, false};

HANDLE NativeOf(const SerialPort& serial) {
    return reinterpret_cast<HANDLE>(serial.NativeHandle());
}

TEST_F(Win32Serial, OpensAndSetsTheLine) {
    SerialPort serial;
    ASSERT_TRUE(serial.Open(port.c_str()));
    // Another line first, so that the read-back shows what SetLine changed.
    DCB other{};
    other.DCBlength = sizeof other;
    ASSERT_TRUE(GetCommState(NativeOf(serial), &other));
    other.BaudRate = 4800;
    other.ByteSize = 7;
    other.Parity = EVENPARITY;
    other.StopBits = TWOSTOPBITS;
    ASSERT_TRUE(SetCommState(NativeOf(serial), &other));

    serial.SetLine(Line8N1);
    DCB line{};
    line.DCBlength = sizeof line;
    ASSERT_TRUE(GetCommState(NativeOf(serial), &line));
    EXPECT_TRUE(line.fBinary);
    EXPECT_EQ(line.BaudRate, 9600u);
    EXPECT_EQ(line.ByteSize, 8);
    EXPECT_EQ(line.Parity, NOPARITY);
    EXPECT_EQ(line.StopBits, ONESTOPBIT);
    EXPECT_EQ(line.fDtrControl, static_cast<DWORD>(DTR_CONTROL_ENABLE));
    EXPECT_EQ(line.fRtsControl, static_cast<DWORD>(RTS_CONTROL_ENABLE));
    EXPECT_FALSE(line.fOutxCtsFlow);
    EXPECT_FALSE(line.fOutX);
    EXPECT_FALSE(line.fInX);

    EXPECT_TRUE(serial.SetTimeouts(SerialTimeouts{0, 0, 200, 0, 100}));
    COMMTIMEOUTS timeouts{};
    ASSERT_TRUE(GetCommTimeouts(NativeOf(serial), &timeouts));
    EXPECT_EQ(timeouts.ReadTotalTimeoutConstant, 200u);
    EXPECT_EQ(timeouts.WriteTotalTimeoutConstant, 100u);
    serial.Close();
    EXPECT_FALSE(serial.IsOpen());
}

// The DCB each line makes, read back through Wine from the simulator's
// pseudo-terminal, which keeps the speed, the stop bits and the flow
// control (8 data bits without parity, DTR and RTS enabled, it reads back
// whatever was set).
TEST_F(Win32Serial, LineSettingsReadBackAsTheirDcb) {
    struct Expected {
        DWORD baudRate;
        BYTE stopBits;
        bool ctsFlow;
        bool xonXoff;
    };
    struct Case {
        const char* what;
        SerialLineSettings settings;
        Expected expected;
    };
    const Case cases[] = {
        {"19200 8N2, XON/XOFF",
         {19200, 8, SerialParity::None, SerialStopBits::Two, true, true, SerialFlowControl::XonXoff, false},
         {19200, TWOSTOPBITS, false, true}},
        {"4800 8N1, RTS/CTS",
         {4800, 8, SerialParity::None, SerialStopBits::One, true, true, SerialFlowControl::RtsCts, false},
         {4800, ONESTOPBIT, true, false}},
        {"the link's 9600 8N1, after them", Line8N1, {9600, ONESTOPBIT, false, false}},
    };
    SerialPort serial;
    ASSERT_TRUE(serial.Open(port.c_str()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        serial.SetLine(c.settings);
        DCB line{};
        line.DCBlength = sizeof line;
        ASSERT_TRUE(GetCommState(NativeOf(serial), &line));
        EXPECT_TRUE(line.fBinary);
        EXPECT_EQ(line.BaudRate, c.expected.baudRate);
        EXPECT_EQ(line.StopBits, c.expected.stopBits);
        EXPECT_EQ(line.fOutxCtsFlow != 0, c.expected.ctsFlow);
        EXPECT_EQ(line.fOutX != 0, c.expected.xonXoff);
        EXPECT_EQ(line.fInX != 0, c.expected.xonXoff);
    }
}

// A port's name, or its path in the device namespace as given.
TEST_F(Win32Serial, OpensByNameOrDevicePath) {
    struct Case {
        std::string name;
        bool opens;
    };
    const Case cases[] = {
        {port, true},
        {"\\\\.\\" + port, true},
        {"COM77", false},
        {"\\\\.\\COM77", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SerialPort serial;
        EXPECT_EQ(serial.Open(c.name.c_str()), c.opens);
        EXPECT_EQ(serial.IsOpen(), c.opens);
        EXPECT_EQ(serial.OpenError(), c.opens ? SerialOpenError::None : SerialOpenError::Missing);
    }
}

TEST_F(Win32Serial, MissingPortLeavesTheLinkClosed) {
    TransmitterLink link;
    EXPECT_FALSE(link.Open("COM77"));
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(link.OpenError(), SerialOpenError::Missing);
}

TEST_F(Win32Serial, IdentityAndFirmwareTransactions) {
    TransmitterLink link;
    ASSERT_TRUE(link.Open(port.c_str()));
    EXPECT_EQ(Identity(link), "VQ8");
    std::uint16_t version = 0;
    ASSERT_TRUE(FirmwareVersion(link, version));
    EXPECT_EQ(version, 0x0103);
}

TEST_F(Win32Serial, SetTakesTheDevicesEcho) {
    TransmitterLink link;
    ASSERT_TRUE(link.Open(port.c_str()));
    float offset = 1.5f;
    ASSERT_TRUE(SetOffset(link, offset));
    EXPECT_EQ(offset, 2.5f) << "the device's echo, not the value sent";
    float readBack = 0.0f;
    ASSERT_TRUE(GetOffset(link, readBack));
    EXPECT_EQ(readBack, 2.5f);
}

TEST_F(Win32Serial, SilenceTimesOutAfterTheReadTimeout) {
    TransmitterLink link;
    ASSERT_TRUE(link.Open(port.c_str()));
    std::uint8_t value = 9;
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(link.Get(39, &value, 1));  // a code the device does not know
    auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(value, 9);
    EXPECT_GE(waited, std::chrono::milliseconds(150)) << "the read time-out passed";
    EXPECT_EQ(Identity(link), "VQ8") << "the link still works after a time-out";
    EXPECT_FALSE(link.PortLost()) << "a time-out is no loss";
}

// Under Wine a hung-up line reads nothing until the time-out, with the
// processor busy all along; the failed status query after it tells the
// loss, and the link closes the port so that no read spins again.
TEST_F(Win32Serial, HangUpIsALossAndClosesThePort) {
    TransmitterLink link;
    ASSERT_TRUE(link.Open(port.c_str()));
    float depth = 0.0f;
    EXPECT_FALSE(GetDepth(link, depth));
    EXPECT_TRUE(link.PortLost());
    EXPECT_FALSE(link.IsOpen());
    EXPECT_NE(link.Loss().kind, SerialLossKind::None);
    EXPECT_NE(link.Loss().error, 0u) << "the system's error is kept";
    EXPECT_EQ(Identity(link), std::nullopt);
    EXPECT_EQ(link.Counts().failed, 1u) << "the identity request never went out";
}

}  // namespace
