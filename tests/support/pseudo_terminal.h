#pragma once

// The far end of a real pseudo-terminal, for tests that script the bytes a
// device sends. It keeps a descriptor of the terminal side open too, so a
// test can count the bytes waiting there for the program under test.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

class PseudoTerminal {
public:
    PseudoTerminal() {
        master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
        path = ptsname(master);
        terminal = open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        termios raw{};
        tcgetattr(terminal, &raw);
        cfmakeraw(&raw);
        tcsetattr(terminal, TCSANOW, &raw);
    }
    ~PseudoTerminal() {
        if (terminal >= 0) close(terminal);
        if (master >= 0) close(master);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool Ready() const { return terminal >= 0; }
    const std::string& Path() const { return path; }

    void Send(const std::vector<std::uint8_t>& bytes) const {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            ssize_t n = write(master, bytes.data() + sent, bytes.size() - sent);
            if (n <= 0) return;
            sent += static_cast<std::size_t>(n);
        }
    }

    // Reads what the program sent until `count` bytes have come or the deadline passed.
    std::vector<std::uint8_t> Receive(std::size_t count, std::chrono::milliseconds deadline = std::chrono::seconds(5)) const {
        std::vector<std::uint8_t> bytes;
        auto end = std::chrono::steady_clock::now() + deadline;
        while (bytes.size() < count) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            pollfd entry{master, POLLIN, 0};
            if (left.count() <= 0 || poll(&entry, 1, static_cast<int>(left.count())) <= 0) break;
            std::uint8_t buffer[64];
            ssize_t n = read(master, buffer, std::min(sizeof buffer, count - bytes.size()));
            if (n <= 0) break;
            bytes.insert(bytes.end(), buffer, buffer + n);
        }
        return bytes;
    }

    // Bytes sent to the program that it has not read (or purged) yet.
    int Waiting() const {
        int count = 0;
        ioctl(terminal, FIONREAD, &count);
        return count;
    }

    // The terminal moves sent bytes to its input queue asynchronously.
    bool WaitUntilWaiting(int count, std::chrono::milliseconds deadline = std::chrono::seconds(5)) const {
        auto end = std::chrono::steady_clock::now() + deadline;
        while (Waiting() < count) {
            if (std::chrono::steady_clock::now() > end) return false;
            usleep(1000);
        }
        return true;
    }

private:
    int master = -1;
    int terminal = -1;
    std::string path;
};
