#pragma once

// vq8ctl started as a child process: arguments, a pipe or a terminal on
// its standard input, pipes on its standard output and error. The
// destructor kills it by its pid if a test left it running.
#include "tests/support/piped_child.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

// vq8ctl keeps its service history in the user's data folder: every
// vq8ctl of a test process keeps it in a scratch folder of that process
// instead (XDG_DATA_HOME), removed when the process ends, never in the
// developer's own.
inline std::string MakeScratchDataHome() {
    const char* temporary = std::getenv("TMPDIR");
    std::string pattern =
        std::string(temporary != nullptr && *temporary == '/' ? temporary : "/tmp") + "/vq8ctl-test-data-XXXXXX";
    // Without a scratch folder the history fails, rather than go into the developer's.
    if (mkdtemp(pattern.data()) == nullptr) pattern = "/nonexistent/vq8ctl-test-data";
    setenv("XDG_DATA_HOME", pattern.c_str(), 1);
    return pattern;
}

inline const std::string& ScratchDataHome();

inline void RemoveScratchDataHome() {
    std::error_code ignored;
    std::filesystem::remove_all(ScratchDataHome(), ignored);
}

inline const std::string& ScratchDataHome() {
    static const std::string folder = MakeScratchDataHome();
    // Registered after the folder's name, so run before the name goes.
    static const bool removedAtExit = std::atexit(RemoveScratchDataHome) == 0;
    static_cast<void>(removedAtExit);
    return folder;
}

class CtlProcess {
public:
    // With `terminalInput`, standard input is a pseudo-terminal's other
    // end (InputTerminal), as at a technician's keyboard.
    explicit CtlProcess(std::vector<std::string> arguments, bool terminalInput = false) {
        ScratchDataHome();
        if (terminalInput) {
            // The terminal's other end stays with the test, which types into it.
            terminalMaster = posix_openpt(O_RDWR | O_NOCTTY);
            if (terminalMaster < 0 || grantpt(terminalMaster) != 0 || unlockpt(terminalMaster) != 0) return;
            terminal = open(ptsname(terminalMaster), O_RDWR | O_NOCTTY);
            if (terminal < 0) return;
        }
        const PipedChild child = SpawnPiped(VQ8CTL_PATH, std::move(arguments), terminal);
        pid = child.pid;
        inputFd = terminalInput ? terminalMaster : child.input;
        outputFd = child.output;
        errorFd = child.errors;
    }
    ~CtlProcess() {
        CloseInput();
        for (int fd : {outputFd, errorFd, terminal}) {
            if (fd >= 0) close(fd);
        }
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    CtlProcess(const CtlProcess&) = delete;
    CtlProcess& operator=(const CtlProcess&) = delete;

    bool Started() const { return pid > 0; }
    // The child's end of a terminal input, to read its settings back.
    int InputTerminal() const { return terminal; }

    void Write(const std::string& text) const {
        if (write(inputFd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return;
    }
    void CloseInput() {
        if (inputFd >= 0) close(inputFd);
        inputFd = -1;
        terminalMaster = -1;
    }
    void Signal(int number) const { kill(pid, number); }

    // Reads until `done` holds for what came on standard output and error;
    // false at the deadline or when both have ended before.
    bool WaitFor(const std::function<bool(const std::string& out, const std::string& err)>& done,
                 std::chrono::milliseconds deadline = std::chrono::seconds(30)) {
        const auto end = std::chrono::steady_clock::now() + deadline;
        while (!done(out, err)) {
            if (!ReadSome(end)) return false;
        }
        return true;
    }

    // The exit code once both outputs have ended; nullopt if it did not
    // exit normally before the deadline.
    std::optional<int> WaitForExit(std::chrono::milliseconds deadline = std::chrono::seconds(60)) {
        const auto end = std::chrono::steady_clock::now() + deadline;
        while (ReadSome(end)) {
        }
        if (outputFd >= 0 || errorFd >= 0) return std::nullopt;
        int status = 0;
        const pid_t ended = waitpid(pid, &status, 0);
        pid = -1;
        if (ended <= 0 || !WIFEXITED(status)) return std::nullopt;
        return WEXITSTATUS(status);
    }

    const std::string& Out() const { return out; }
    const std::string& Err() const { return err; }

private:
    // Adds what came to `out` and `err`; false at the deadline or when both ended.
    bool ReadSome(std::chrono::steady_clock::time_point end) {
        std::vector<pollfd> entries;
        for (int fd : {outputFd, errorFd}) {
            if (fd >= 0) entries.push_back({fd, POLLIN, 0});
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (entries.empty() || left.count() <= 0) return false;
        if (poll(entries.data(), entries.size(), static_cast<int>(left.count())) <= 0) return false;
        for (const pollfd& entry : entries) {
            if (entry.revents == 0) continue;
            std::array<char, 4096> buffer{};
            const ssize_t n = read(entry.fd, buffer.data(), buffer.size());
            const bool isOut = entry.fd == outputFd;
            if (n > 0) {
                (isOut ? out : err).append(buffer.data(), static_cast<std::size_t>(n));
                continue;
            }
            close(entry.fd);
            (isOut ? outputFd : errorFd) = -1;
        }
        return true;
    }

    pid_t pid = -1;
    int inputFd = -1;
    int outputFd = -1;
    int errorFd = -1;
    int terminal = -1;
    int terminalMaster = -1;
    std::string out;
    std::string err;
};
