/*
 * Opens a pseudo-terminal pair that passes bytes unchanged, and releases it again. Open takes the
 * master first, then grants and unlocks the slave, opens it by its path, and sets the line modes.
 * A failure on the way closes what was opened, so either both ends are held or neither is.
 */
#include "sim/pseudo_terminal.h"

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <array>

namespace sim {
namespace {

// Raw 8-bit bytes, no echo, no flow control: 0x11 and 0x13 must pass.
bool MakeRaw(int fd) {
    termios settings{};
    if (tcgetattr(fd, &settings) != 0) return false;
    cfmakeraw(&settings);
    // cfmakeraw clears IXON but not IXOFF and IXANY, so they are cleared here.
    settings.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    settings.c_cflag |= CLOCAL | CREAD;
    cfsetispeed(&settings, B9600);
    cfsetospeed(&settings, B9600);
    return tcsetattr(fd, TCSANOW, &settings) == 0;
}

}  // namespace

bool PseudoTerminal::Open() {
    Close();
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0) return false;
    std::array<char, 128> name{};
    if (grantpt(master_) != 0 || unlockpt(master_) != 0 ||
        ptsname_r(master_, name.data(), name.size()) != 0) {
        Close();
        return false;
    }
    slavePath_ = name.data();
    slave_ = open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    const int flags = fcntl(master_, F_GETFL);
    if (slave_ < 0 || !MakeRaw(slave_) || flags < 0 || fcntl(master_, F_SETFL, flags | O_NONBLOCK) != 0) {
        Close();
        return false;
    }
    return true;
}

void PseudoTerminal::Close() {
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
    // The -1 makes a repeated Close, such as the destructor's, do nothing.
    slave_ = -1;
    master_ = -1;
}

}  // namespace sim
