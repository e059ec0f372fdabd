#pragma once

// The device side of a real pseudo-terminal (the simulator's
// sim::PseudoTerminal), for tests that script the bytes a device sends. The
// pair keeps the terminal side open too, so a test can count the bytes
// waiting there for the program under test.
#include "sim/pseudo_terminal.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

class ScriptedTerminal {
public:
    ScriptedTerminal() { pair.Open(); }

    bool Ready() const { return pair.IsOpen(); }
    const std::string& Path() const { return pair.SlavePath(); }

    // Sends all of `bytes`, waiting while the terminal's queue is full (the
    // pair's device side does not block).
    void Send(const std::vector<std::uint8_t>& bytes) const {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            ssize_t n = write(pair.MasterFd(), bytes.data() + sent, bytes.size() - sent);
            if (n > 0) {
                sent += static_cast<std::size_t>(n);
                continue;
            }
            pollfd entry{pair.MasterFd(), POLLOUT, 0};
            if (n < 0 && errno != EAGAIN && errno != EINTR) return;
            if (poll(&entry, 1, 5000) <= 0) return;
        }
    }

    // Reads what the program sent until `count` bytes have come or the deadline passed.
    std::vector<std::uint8_t> Receive(std::size_t count, std::chrono::milliseconds deadline = std::chrono::seconds(5)) const {
        std::vector<std::uint8_t> bytes;
        auto end = std::chrono::steady_clock::now() + deadline;
        while (bytes.size() < count) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            pollfd entry{pair.MasterFd(), POLLIN, 0};
            if (left.count() <= 0 || poll(&entry, 1, static_cast<int>(left.count())) <= 0) break;
            std::uint8_t buffer[64];
            ssize_t n = read(pair.MasterFd(), buffer, std::min(sizeof buffer, count - bytes.size()));
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
            if (n <= 0) break;
            bytes.insert(bytes.end(), buffer, buffer + n);
        }
        return bytes;
    }

    // Bytes sent to the program that it has not read (or purged) yet.
    int Waiting() const {
        int count = 0;
        ioctl(pair.SlaveFd(), FIONREAD, &count);
        return count;
    }

    // Waits until the program has read (or purged) every byte sent to it.
    // The terminal moves sent bytes to its input queue asynchronously: a
    // short settle first lets the last of them land there.
    bool WaitUntilTaken(std::chrono::milliseconds deadline = std::chrono::seconds(5)) const {
        auto end = std::chrono::steady_clock::now() + deadline;
        usleep(20000);
        while (Waiting() > 0) {
            if (std::chrono::steady_clock::now() > end) return false;
            usleep(1000);
        }
        return true;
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

    // Closes the device side, as a pulled converter does: the program's
    // reads and writes on the terminal then fail.
    void HangUp() { pair.Close(); }

private:
    sim::PseudoTerminal pair;
};
