/*
 * Exercises the POSIX serial port against pseudo-terminals: opening and locking, line settings,
 * timed reads, writes, purging and the loss of the device. The settings are checked twice, first
 * as a pure change to a termios structure and then as read back from a terminal after SetLine. The
 * I/O cases follow the order a user of the port needs: open, set the line, set the time-outs, then
 * read and write. The scripted terminal plays the device's side, sending bytes, receiving them or
 * hanging up.
 */
#include "link/serial_port.h"
#include "link/serial_line_posix.h"

#include "tests/support/scripted_terminal.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// The read limit is a constant 200 ms and the write limit 100 ms; with the other members zero,
// neither grows with the number of bytes.
constexpr SerialTimeouts ReadWithin200Ms{0, 0, 200, 0, 100};
constexpr SerialLineSettings Line8N1{9600, 8, SerialParity::None, SerialStopBits::One,
                                     true, true, SerialFlowControl::None, false};

TEST(SerialPortClosed, EveryOperationIsHarmless) {
    SerialPort port;
    std::uint8_t buffer[4]{};
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.Read(buffer, sizeof buffer), 0u);
    EXPECT_EQ(port.Write(buffer, sizeof buffer), 0u);
    EXPECT_FALSE(port.SetTimeouts(ReadWithin200Ms));
    port.SetLine(Line8N1);
    port.Purge(PurgeFlags::All);
    // The second Close shows that closing may be repeated, and that it needs no open port.
    port.Close();
    port.Close();
    EXPECT_FALSE(port.IsOpen());
}

// What a name opens: a path as given, any other name under /dev.
class SerialPortName : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(line.Ready());
        // The cases cut the first five characters off the path to get the bare name, which is
        // right only under this prefix.
        ASSERT_EQ(line.Path().compare(0, 5, "/dev/"), 0) << line.Path();
        // Replaces the X's in the array itself with a unique name, which is why the member is a
        // writable array and not a pointer to a literal.
        int fd = mkstemp(regularFile);
        ASSERT_GE(fd, 0);
        // Only the file's existence matters; the port opens it by name.
        close(fd);
    }
    void TearDown() override { unlink(regularFile); }

    ScriptedTerminal line;
    char regularFile[32] = "/tmp/vq8-not-a-terminal-XXXXXX";
};

TEST_F(SerialPortName, PathOrNameUnderDev) {
    struct Case {
        const char* what;
        std::string name;
        SerialOpenError expected;
    };
    const Case cases[] = {
        {"the terminal's path", line.Path(), SerialOpenError::None},
        {"its name under /dev", line.Path().substr(5), SerialOpenError::None},
        {"a missing path", "/dev/no-such-serial-device", SerialOpenError::Missing},
        {"a missing name", "no-such-serial-device", SerialOpenError::Missing},
        {"no name", "", SerialOpenError::Missing},
        {"a device that is no terminal", "/dev/null", SerialOpenError::NotATerminal},
        {"/dev/null by its name", "null", SerialOpenError::NotATerminal},
        {"a regular file", regularFile, SerialOpenError::NotATerminal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ": \"" + c.name + "\"");
        // A new port for each case carries no error over from the one before. Its end also
        // releases the terminal, which the first two cases open in turn under two names.
        SerialPort port;
        // The return value, IsOpen and OpenError have to agree in each case.
        EXPECT_EQ(port.Open(c.name.c_str()), c.expected == SerialOpenError::None);
        EXPECT_EQ(port.IsOpen(), c.expected == SerialOpenError::None);
        EXPECT_EQ(port.OpenError(), c.expected);
    }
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
    // A successful Open resets the error that the refused one left.
    EXPECT_EQ(second.OpenError(), SerialOpenError::None);
}

// Another program's exclusive lock on the device, as the port takes it itself.
TEST(SerialPortOpen, DeviceLockedByAnotherProgramIsBusy) {
    ScriptedTerminal line;
    ASSERT_TRUE(line.Ready());
    // A flock lock belongs to the open file description, so a second open within this process
    // conflicts with the port just as another process would. O_NOCTTY keeps the terminal from
    // becoming the test's controlling terminal.
    int holder = open(line.Path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
    SerialPort port;
    EXPECT_FALSE(port.Open(line.Path().c_str()));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.OpenError(), SerialOpenError::Busy);
    // No other descriptor shares this open, so closing it also drops the lock.
    close(holder);
    EXPECT_TRUE(port.Open(line.Path().c_str())) << "the lock's end releases the device";
}

TEST(SerialPortOpen, DestroyingAnOpenPortReleasesTheDevice) {
    ScriptedTerminal line;
    ASSERT_TRUE(line.Ready());
    {
        auto* port = new SerialPort;
        ASSERT_TRUE(port->Open(line.Path().c_str()));
        // There is no Close before this and no delete after it: Dispose alone has to give up the
        // device.
        port->Dispose();
    }
    SerialPort again;
    EXPECT_TRUE(again.Open(line.Path().c_str()));
}

// A terminal's settings that differ from every case below in every field
// the line settings decide, cooked as a login terminal's.
termios OtherLine(termios line) {
    line.c_lflag |= ICANON | ECHO | ISIG | IEXTEN;
    line.c_oflag |= OPOST;
    line.c_iflag |= ICRNL | IXON | IXOFF | IXANY | INPCK;
    // The character size is a field of several bits, so it is cleared before CS5 goes in;
    // combining it with the old size could leave a different one.
    line.c_cflag = (line.c_cflag & ~static_cast<tcflag_t>(CSIZE | CLOCAL)) | CS5 | PARENB | PARODD | CSTOPB | CRTSCTS;
    line.c_cc[VMIN] = 1;
    line.c_cc[VTIME] = 5;
    // None of the cases uses 300 baud, so a speed left unset shows up.
    cfsetispeed(&line, B300);
    cfsetospeed(&line, B300);
    return line;
}

// The expected result in termios terms, which ExpectLine compares field by field with the line.
struct TerminalLine {
    tcflag_t characterSize;
    tcflag_t parity;  // PARENB, PARODD
    bool twoStopBits;
    bool parityCheck;
    bool rtsCts;
    bool xonXoff;
    speed_t speed;
};

struct LineCase {
    const char* what;
    SerialLineSettings settings;
    TerminalLine expected;
};

// Even parity expects PARENB alone, odd parity PARENB with PARODD. The last flag of the settings
// turns up as INPCK. The two flags before the flow control have no field in TerminalLine, so the
// 8O1 row, which passes false for both, expects nothing special for them.
constexpr LineCase LineCases[] = {
    {"the link's 9600 8N1", Line8N1, {CS8, 0, false, false, false, false, B9600}},
    {"4800 7E2, parity checked",
     {4800, 7, SerialParity::Even, SerialStopBits::Two, true, true, SerialFlowControl::None, true},
     {CS7, PARENB, true, true, false, false, B4800}},
    {"19200 8O1", {19200, 8, SerialParity::Odd, SerialStopBits::One, false, false, SerialFlowControl::None, false},
     {CS8, PARENB | PARODD, false, false, false, false, B19200}},
    {"115200 6N1, RTS/CTS",
     {115200, 6, SerialParity::None, SerialStopBits::One, true, true, SerialFlowControl::RtsCts, false},
     {CS6, 0, false, false, true, false, B115200}},
    {"1200 5N1, XON/XOFF",
     {1200, 5, SerialParity::None, SerialStopBits::One, true, true, SerialFlowControl::XonXoff, false},
     {CS5, 0, false, false, false, true, B1200}},
};

// A pseudo-terminal always reads back CS8 without PARENB: `whole` false
// leaves those out.
void ExpectLine(const termios& line, const TerminalLine& expected, bool whole) {
    EXPECT_EQ(line.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u) << "raw";
    EXPECT_EQ(line.c_oflag & OPOST, 0u) << "raw";
    EXPECT_EQ(line.c_iflag & (ICRNL | INLCR | IGNCR | ISTRIP | IXANY), 0u) << "raw";
    // CLOCAL makes the terminal ignore the modem status lines and CREAD enables the receiver; both
    // are required in every case.
    EXPECT_EQ(line.c_cflag & (CLOCAL | CREAD), CLOCAL | CREAD);
    if (whole) {
        EXPECT_EQ(line.c_cflag & CSIZE, expected.characterSize);
        EXPECT_EQ(line.c_cflag & PARENB, expected.parity & PARENB);
    }
    // Checked for a pseudo-terminal too, since only the size and PARENB are lost there.
    EXPECT_EQ(line.c_cflag & PARODD, expected.parity & PARODD);
    EXPECT_EQ((line.c_cflag & CSTOPB) != 0, expected.twoStopBits);
    EXPECT_EQ((line.c_iflag & INPCK) != 0, expected.parityCheck);
    EXPECT_EQ((line.c_cflag & CRTSCTS) != 0, expected.rtsCts);
    // Software flow control goes on or off in both directions together; one flag alone fails.
    EXPECT_EQ(line.c_iflag & (IXON | IXOFF), expected.xonXoff ? IXON | IXOFF : 0u);
    // With both at zero the terminal returns at once with whatever has arrived, so the read
    // time-out has to be kept by the port and not by the terminal.
    EXPECT_EQ(line.c_cc[VMIN], 0);
    EXPECT_EQ(line.c_cc[VTIME], 0);
    EXPECT_EQ(cfgetispeed(&line), expected.speed);
    EXPECT_EQ(cfgetospeed(&line), expected.speed);
}

TEST(SerialPortLine, TerminalSettingsOfEachLine) {
    for (const LineCase& c : LineCases) {
        SCOPED_TRACE(c.what);
        // No terminal is involved here, so nothing alters the flags and the whole line can be
        // compared.
        termios line = OtherLine(termios{});
        MakeTerminalLine(line, c.settings);
        ExpectLine(line, c.expected, true);
    }
}

// SetLine applies them: read back from a pseudo-terminal set otherwise first.
TEST(SerialPortLine, SetLineReadsBackFromTheTerminal) {
    for (const LineCase& c : LineCases) {
        SCOPED_TRACE(c.what);
        ScriptedTerminal terminal;
        ASSERT_TRUE(terminal.Ready());
        SerialPort port;
        ASSERT_TRUE(port.Open(terminal.Path().c_str()));
        const int fd = static_cast<int>(port.NativeHandle());
        termios line{};
        ASSERT_EQ(tcgetattr(fd, &line), 0);
        const termios other = OtherLine(line);
        // Set after Open and through the port's own descriptor, so that the values read back below
        // are the work of SetLine and not of Open.
        ASSERT_EQ(tcsetattr(fd, TCSANOW, &other), 0);

        port.SetLine(c.settings);
        ASSERT_EQ(tcgetattr(fd, &line), 0);
        ExpectLine(line, c.expected, false);
    }
}

class SerialPortIo : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(line.Ready());
        ASSERT_TRUE(port.Open(line.Path().c_str()));
        // A terminal in canonical mode would hold bytes back until a line end, and these cases
        // send none.
        port.SetLine(Line8N1);
        ASSERT_TRUE(port.SetTimeouts(ReadWithin200Ms));
    }

    ScriptedTerminal line;
    SerialPort port;
};

TEST_F(SerialPortIo, ReadReturnsAtOnceWhenAllBytesAreThere) {
    line.Send({0x11, 0x13, 0x00});  // XON, XOFF and NUL pass unchanged
    std::uint8_t buffer[3]{};
    // Asks for exactly as many bytes as were sent, so the read is complete without the time-out
    // running out.
    EXPECT_EQ(port.Read(buffer, 3), 3u);
    EXPECT_EQ(buffer[0], 0x11);
    EXPECT_EQ(buffer[1], 0x13);
    EXPECT_EQ(buffer[2], 0x00);
}

TEST_F(SerialPortIo, ReadOnSilenceReturnsNothingAfterTheTimeout) {
    std::uint8_t buffer[2]{};
    auto start = Clock::now();
    EXPECT_EQ(port.Read(buffer, 2), 0u);
    // The bound lies 5 ms below the time-out to allow for timer rounding. There is no upper bound,
    // so a slow machine cannot fail the case.
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(195));
}

TEST_F(SerialPortIo, ReadOfTwoWithOneByteSentReturnsOneAfterTheTimeout) {
    line.Send({0x42});
    std::uint8_t buffer[2]{};
    auto start = Clock::now();
    // An incomplete read still delivers what came; the count tells the caller how much of the
    // buffer is valid.
    EXPECT_EQ(port.Read(buffer, 2), 1u);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(195));
    EXPECT_EQ(buffer[0], 0x42);
}

TEST_F(SerialPortIo, WriteReachesTheDevice) {
    // The four bytes sum to 0x100, which is zero in eight bits.
    const std::uint8_t request[] = {0x01, 0x21, 0x00, 0xDE};
    EXPECT_EQ(port.Write(request, sizeof request), 4u);
    EXPECT_EQ(line.Receive(4), (std::vector<std::uint8_t>{0x01, 0x21, 0x00, 0xDE}));
}

// A hung-up line reads as nothing at once: the port takes it for a lost
// device and from then on neither reads nor writes, until it is closed.
TEST_F(SerialPortIo, HangUpLosesTheDeviceAndStopsReadsAndWrites) {
    std::uint8_t buffer[2]{};
    // A time-out and a hang-up both return 0 bytes; only Lost tells them apart.
    EXPECT_EQ(port.Read(buffer, 2), 0u);
    EXPECT_FALSE(port.Lost()) << "a time-out is no loss";

    line.HangUp();
    EXPECT_EQ(port.Read(buffer, 2), 0u);
    EXPECT_TRUE(port.Lost());
    EXPECT_EQ(port.Loss().kind, SerialLossKind::HungUp);
    const std::uint8_t request[] = {0x01, 0x21, 0x00, 0xDE};
    EXPECT_EQ(port.Write(request, sizeof request), 0u);
    // The refused write does not turn the kind into WriteFailed, which is what a write reports
    // when it is the first to meet the hang-up.
    EXPECT_EQ(port.Loss().kind, SerialLossKind::HungUp) << "the first loss is kept";

    port.Close();
    EXPECT_FALSE(port.Lost());
}

TEST_F(SerialPortIo, WriteOnAHungUpLineLosesTheDevice) {
    line.HangUp();
    const std::uint8_t request[] = {0x01, 0x21, 0x00, 0xDE};
    // No read comes before this, so the write itself discovers the loss and keeps the system's
    // error, EIO for a hung-up terminal.
    EXPECT_EQ(port.Write(request, sizeof request), 0u);
    EXPECT_EQ(port.Loss().kind, SerialLossKind::WriteFailed);
    EXPECT_EQ(port.Loss().error, static_cast<std::uint32_t>(EIO));
}

TEST_F(SerialPortIo, PurgeDiscardsReceivedBytes) {
    line.Send({1, 2, 3});
    // The bytes have to reach the port's input first; a purge that ran earlier would find nothing,
    // and they would arrive after it.
    ASSERT_TRUE(line.WaitUntilWaiting(3));
    port.Purge(PurgeFlags::RxClear);
    EXPECT_EQ(line.Waiting(), 0);
}

}  // namespace
