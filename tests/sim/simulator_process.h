#pragma once

// vq8sim started as a child process with pipes on its stdin and stdout.
// The destructor kills it by its pid if a test left it running.
#include "tests/support/piped_child.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

class SimulatorProcess {
public:
    explicit SimulatorProcess(std::vector<std::string> arguments) {
        const PipedChild child = SpawnPiped(VQ8SIM_PATH, std::move(arguments));
        pid = child.pid;
        stdinFd = child.input;
        stdoutFd = child.output;
        stderrFd = child.errors;
    }
    ~SimulatorProcess() {
        CloseStdin();
        if (stdoutFd >= 0) close(stdoutFd);
        if (stderrFd >= 0) close(stderrFd);
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    SimulatorProcess(const SimulatorProcess&) = delete;
    SimulatorProcess& operator=(const SimulatorProcess&) = delete;

    bool Started() const { return pid > 0; }

    // The next line on its stdout; nullopt at its end or after the deadline.
    std::optional<std::string> ReadLine(std::chrono::milliseconds deadline = std::chrono::seconds(5)) {
        const auto end = std::chrono::steady_clock::now() + deadline;
        for (;;) {
            const std::size_t newline = pending.find('\n');
            if (newline != std::string::npos) {
                std::string line = pending.substr(0, newline);
                pending.erase(0, newline + 1);
                return line;
            }
            if (!ReadSome(end)) return std::nullopt;
        }
    }

    bool WriteLine(const std::string& line) const {
        const std::string text = line + "\n";
        return write(stdinFd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    }

    void CloseStdin() {
        if (stdinFd >= 0) close(stdinFd);
        stdinFd = -1;
    }

    void Signal(int number) const { kill(pid, number); }

    // Its exit code once stdout has closed; nullopt if it did not exit
    // normally or not before the deadline.
    std::optional<int> WaitForExit(std::chrono::milliseconds deadline = std::chrono::seconds(5)) {
        const auto end = std::chrono::steady_clock::now() + deadline;
        while (ReadSome(end)) {
        }
        if (!atEnd) return std::nullopt;
        int status = 0;
        const pid_t ended = waitpid(pid, &status, 0);
        pid = -1;
        if (ended <= 0 || !WIFEXITED(status)) return std::nullopt;
        return WEXITSTATUS(status);
    }

    // All it wrote to stderr; call after WaitForExit.
    std::string Errors() const {
        std::string text;
        std::array<char, 512> buffer{};
        for (ssize_t n; (n = read(stderrFd, buffer.data(), buffer.size())) > 0;) {
            text.append(buffer.data(), static_cast<std::size_t>(n));
        }
        return text;
    }

private:
    // Adds what stdout holds to `pending`; false at its end or the deadline.
    bool ReadSome(std::chrono::steady_clock::time_point end) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        pollfd entry{stdoutFd, POLLIN, 0};
        if (left.count() <= 0 || poll(&entry, 1, static_cast<int>(left.count())) <= 0) return false;
        std::array<char, 512> buffer{};
        const ssize_t n = read(stdoutFd, buffer.data(), buffer.size());
        if (n <= 0) {
            atEnd = true;
            return false;
        }
        pending.append(buffer.data(), static_cast<std::size_t>(n));
        return true;
    }

    pid_t pid = -1;
    int stdinFd = -1;
    int stdoutFd = -1;
    int stderrFd = -1;
    std::string pending;
    bool atEnd = false;
};
