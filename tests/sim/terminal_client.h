#pragma once

// The tool's end of the simulator's pseudo-terminal, opened with plain
// POSIX calls as any serial program would.
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <string>

#include "sim/frame.h"

class TerminalClient {
public:
    explicit TerminalClient(const std::string& path) : fd(open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC)) {
        termios settings{};
        if (fd < 0 || tcgetattr(fd, &settings) != 0) return;
        cfmakeraw(&settings);
        tcsetattr(fd, TCSANOW, &settings);
    }
    ~TerminalClient() {
        if (fd >= 0) close(fd);
    }
    TerminalClient(const TerminalClient&) = delete;
    TerminalClient& operator=(const TerminalClient&) = delete;

    bool IsOpen() const { return fd >= 0; }

    bool Write(const sim::Bytes& bytes) const {
        return write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }

    // Reads until `count` bytes have come, the line closes or the deadline
    // (which only a hang reaches) passes.
    sim::Bytes Read(std::size_t count, std::chrono::milliseconds deadline = std::chrono::seconds(5)) {
        sim::Bytes bytes;
        const auto end = std::chrono::steady_clock::now() + deadline;
        while (bytes.size() < count && !closed) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            pollfd entry{fd, POLLIN, 0};
            if (left.count() <= 0 || poll(&entry, 1, static_cast<int>(left.count())) <= 0) break;
            std::array<std::uint8_t, 128> buffer{};
            const ssize_t n = read(fd, buffer.data(), std::min(buffer.size(), count - bytes.size()));
            if (n <= 0) {
                closed = true;
            } else {
                bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + n);
            }
        }
        return bytes;
    }

    // Whether a read found the line hung up.
    bool Closed() const { return closed; }

private:
    int fd;
    bool closed = false;
};
