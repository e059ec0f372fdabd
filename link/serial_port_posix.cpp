// POSIX backend: a tty in raw mode, with the Win32 time-out rules rebuilt on
// poll() deadlines (VTIME's 100 ms steps are too coarse).
#include "link/serial_port.h"
#include "link/serial_line_posix.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t MaxDword = 0xFFFFFFFFu;

SerialOpenError OpenErrorOf(int error) {
    switch (error) {
    case ENOENT:
    case ENXIO:
    case ENODEV: return SerialOpenError::Missing;
    case EBUSY:
    case EWOULDBLOCK: return SerialOpenError::Busy;
    default: return SerialOpenError::Refused;
    }
}

// Errors of read() and write() that only a gone device or a dead
// descriptor gives: a pulled USB converter, a hung-up pseudo-terminal.
bool MeansLost(int error) {
    switch (error) {
    case EIO:
    case ENXIO:
    case ENODEV:
    case EBADF:
    case EPIPE: return true;
    default: return false;
    }
}

int Fd(std::intptr_t handle) {
    return static_cast<int>(handle);
}

// A path as given, any other name under /dev; an empty one names nothing.
std::string DevicePath(const char* name) {
    if (*name == '\0' || *name == '/') return name;
    return std::string("/dev/") + name;
}

speed_t Speed(std::uint32_t baudRate) {
    switch (baudRate) {
    case 110: return B110;
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B9600;
    }
}

tcflag_t CharacterSize(std::uint8_t dataBits) {
    switch (dataBits) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    default: return CS8;
    }
}

void SetModemLine(int fd, int line, bool on) {
    // A device without modem lines (a pseudo-terminal) refuses; that is fine.
    ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &line);
}

// Milliseconds left until `deadline`, for poll(); -1 waits without end.
int RemainingMs(const Clock::time_point* deadline) {
    if (deadline == nullptr) return -1;
    auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

bool WaitFor(int fd, short events, const Clock::time_point* deadline) {
    pollfd entry{fd, events, 0};
    for (;;) {
        int ready = poll(&entry, 1, RemainingMs(deadline));
        if (ready > 0) return true;
        if (ready == 0 || errno != EINTR) return false;
    }
}

}  // namespace

SerialPort::~SerialPort() {
    Close();
}

bool SerialPort::Open(const char* name) {
    int fd = open(DevicePath(name).c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    openError = fd >= 0 ? SerialOpenError::None : OpenErrorOf(errno);
    if (fd >= 0 && !isatty(fd)) openError = SerialOpenError::NotATerminal;
    else if (fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0) openError = OpenErrorOf(errno);
    if (fd >= 0 && openError != SerialOpenError::None) {
        close(fd);
        fd = -1;
    }
    if (fd >= 0) ioctl(fd, TIOCEXCL);
    handle = fd;
    loss = {};
    return IsOpen();
}

void SerialPort::Close() {
    if (!IsOpen()) return;
    // The exclusive flag belongs to the terminal, not to this descriptor.
    ioctl(Fd(handle), TIOCNXCL);
    close(Fd(handle));
    handle = InvalidHandle;
    loss = {};
}

void MakeTerminalLine(termios& line, const SerialLineSettings& settings) {
    cfmakeraw(&line);
    line.c_cflag |= CLOCAL | CREAD;
    line.c_cflag = (line.c_cflag & ~static_cast<tcflag_t>(CSIZE)) | CharacterSize(settings.dataBits);
    line.c_cflag &= ~static_cast<tcflag_t>(PARENB | PARODD | CSTOPB | CRTSCTS);
    // cfmakeraw leaves these as the terminal had them.
    line.c_iflag &= ~static_cast<tcflag_t>(INPCK | IXOFF | IXANY);
    if (settings.parity == SerialParity::Odd) line.c_cflag |= PARENB | PARODD;
    if (settings.parity == SerialParity::Even) line.c_cflag |= PARENB;
    if (settings.stopBits == SerialStopBits::Two) line.c_cflag |= CSTOPB;
    if (settings.parityCheck) line.c_iflag |= INPCK;
    if (settings.flow == SerialFlowControl::RtsCts) line.c_cflag |= CRTSCTS;
    if (settings.flow == SerialFlowControl::XonXoff) line.c_iflag |= IXON | IXOFF;
    line.c_cc[VMIN] = 0;
    line.c_cc[VTIME] = 0;
    cfsetispeed(&line, Speed(settings.baudRate));
    cfsetospeed(&line, Speed(settings.baudRate));
}

void SerialPort::SetLine(const SerialLineSettings& settings) {
    if (!IsOpen()) return;
    int fd = Fd(handle);
    termios line{};
    if (tcgetattr(fd, &line) != 0) return;
    MakeTerminalLine(line, settings);
    tcsetattr(fd, TCSANOW, &line);
    SetModemLine(fd, TIOCM_DTR, settings.dtrOn);
    // Under RTS/CTS flow control the driver raises and drops RTS itself.
    if (settings.flow != SerialFlowControl::RtsCts) SetModemLine(fd, TIOCM_RTS, settings.rtsOn);
}

bool SerialPort::SetTimeouts(const SerialTimeouts& values) {
    if (!IsOpen()) return false;
    timeouts = values;
    return true;
}

std::uint32_t SerialPort::Read(void* destination, std::uint32_t count) {
    if (!IsOpen() || Lost() || count == 0) return 0;
    int fd = Fd(handle);
    auto* out = static_cast<unsigned char*>(destination);
    std::uint32_t delivered = 0;

    // ReadIntervalTimeout MAXDWORD with no totals: return what is there now.
    bool immediate = timeouts.readInterval == MaxDword && timeouts.readTotalMultiplier == 0 &&
                     timeouts.readTotalConstant == 0;
    std::uint64_t totalMs = std::uint64_t{timeouts.readTotalMultiplier} * count + timeouts.readTotalConstant;
    Clock::time_point total = Clock::now() + std::chrono::milliseconds(totalMs);
    bool hasTotal = immediate || totalMs != 0;
    bool hasInterval = timeouts.readInterval != 0 && timeouts.readInterval != MaxDword;

    while (delivered < count) {
        Clock::time_point deadline = total;
        bool bounded = hasTotal;
        if (hasInterval && delivered > 0) {
            Clock::time_point interval = Clock::now() + std::chrono::milliseconds(timeouts.readInterval);
            if (!bounded || interval < deadline) deadline = interval;
            bounded = true;
        }
        if (!WaitFor(fd, POLLIN, bounded ? &deadline : nullptr)) break;
        ssize_t n = read(fd, out + delivered, count - delivered);
        if (n > 0) {
            delivered += static_cast<std::uint32_t>(n);
        } else if (n == 0) {
            // Readable with nothing to read: the line hung up.
            loss = {SerialLossKind::HungUp, 0};
            break;
        } else if (errno != EAGAIN && errno != EINTR) {
            if (MeansLost(errno)) loss = {SerialLossKind::ReadFailed, static_cast<std::uint32_t>(errno)};
            break;
        }
        if (immediate) break;
    }
    return delivered;
}

std::uint32_t SerialPort::Write(const void* source, std::uint32_t count) {
    if (!IsOpen() || Lost()) return 0;
    int fd = Fd(handle);
    const auto* in = static_cast<const unsigned char*>(source);
    std::uint64_t totalMs = std::uint64_t{timeouts.writeTotalMultiplier} * count + timeouts.writeTotalConstant;
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(totalMs);
    std::uint32_t written = 0;
    while (written < count) {
        ssize_t n = write(fd, in + written, count - written);
        if (n > 0) {
            written += static_cast<std::uint32_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) {
            if (MeansLost(errno)) loss = {SerialLossKind::WriteFailed, static_cast<std::uint32_t>(errno)};
            break;
        }
        if (!WaitFor(fd, POLLOUT, totalMs != 0 ? &deadline : nullptr)) break;
    }
    return written;
}

void SerialPort::Purge(std::uint32_t flags) {
    if (!IsOpen()) return;
    bool input = (flags & (PurgeFlags::RxClear | PurgeFlags::RxAbort)) != 0;
    bool output = (flags & (PurgeFlags::TxClear | PurgeFlags::TxAbort)) != 0;
    if (input || output) tcflush(Fd(handle), input && output ? TCIOFLUSH : input ? TCIFLUSH : TCOFLUSH);
}
