#include "tests/e2e/support/wine_process.h"

#include "tests/e2e/support/wine_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

std::string SourceRoot() {
    return VQ8_SOURCE_ROOT;
}

std::string WindowsBuildDir() {
    const char* dir = std::getenv("VQ8_WINDOWS_BUILD");
    return dir != nullptr ? dir : SourceRoot() + "/build/windows";
}

bool Wine64() {
    const char* arch = std::getenv("WINEARCH");
    return arch != nullptr && std::string(arch) == "win64";
}

std::string WinePrefix() {
    const char* prefix = std::getenv("WINEPREFIX");
    return prefix != nullptr ? prefix : SourceRoot() + (Wine64() ? "/build/wine/prefix64" : "/build/wine/prefix");
}

void UseFreeWinePrefix() {
    static int held = -1;
    if (held >= 0) return;
    // The runner sizes the pool (tools/lib/e2e-pool.sh); without one, one prefix.
    const char* configured = std::getenv("VQ8_E2E_SLOTS");
    int slots = configured != nullptr ? std::max(1, std::atoi(configured)) : 1;
    std::string base = SourceRoot() + (Wine64() ? "/build/wine/e2e64-" : "/build/wine/e2e-");
    std::filesystem::create_directories(SourceRoot() + "/build/wine");
    for (int attempt = 0; held < 0; ++attempt) {
        // First a free one; when all are taken, wait for the first.
        int slot = attempt < slots ? attempt : 0;
        std::string lock = base + std::to_string(slot) + ".slot";
        int fd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (attempt >= slots) return;
            continue;
        }
        if (flock(fd, attempt < slots ? LOCK_EX | LOCK_NB : LOCK_EX) == 0) {
            held = fd;
            setenv("WINEPREFIX", (base + std::to_string(slot)).c_str(), 1);
            // A display of the slot's own, where the runner made them: focus is per display.
            std::vector<std::string> displays;
            std::istringstream listed(std::getenv("VQ8_E2E_DISPLAYS") != nullptr ? std::getenv("VQ8_E2E_DISPLAYS") : "");
            for (std::string display; listed >> display;) displays.push_back(display);
            if (static_cast<std::size_t>(slot) < displays.size()) setenv("DISPLAY", displays[static_cast<std::size_t>(slot)].c_str(), 1);
            HoldWineSession();
        } else {
            close(fd);
        }
    }
}

WineProcess::WineProcess(const std::string& program, const std::vector<std::string>& arguments) {
    int toChild[2];
    int fromChild[2];
    if (pipe2(toChild, O_CLOEXEC) != 0) return;
    if (pipe2(fromChild, O_CLOEXEC) != 0) {
        close(toChild[0]);
        close(toChild[1]);
        return;
    }
    std::string launcher = SourceRoot() + "/tools/wine-exec";
    std::vector<std::string> words{launcher, program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    // Not the test runner's output: Wine's desktop process, started by the
    // first window, inherits it and would hold it open after this test.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    setenv("WINEPREFIX", WinePrefix().c_str(), 0);
    if (posix_spawn(&pid, launcher.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(toChild[0]);
    close(fromChild[1]);
    input = toChild[1];
    output = fromChild[0];
}

WineProcess::~WineProcess() {
    Kill();
    if (input >= 0) close(input);
    if (output >= 0) close(output);
}

bool WineProcess::Running() const {
    return pid > 0 && !exitCode.has_value() && kill(pid, 0) == 0;
}

bool WineProcess::WriteLine(const std::string& line) {
    std::string text = line + "\n";
    std::size_t sent = 0;
    while (sent < text.size()) {
        ssize_t n = write(input, text.data() + sent, text.size() - sent);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

std::optional<std::string> WineProcess::ReadLine(std::chrono::milliseconds deadline) {
    auto end = Clock::now() + deadline;
    for (;;) {
        std::size_t newline = pending.find('\n');
        if (newline != std::string::npos) {
            std::string line = pending.substr(0, newline);
            pending.erase(0, newline + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return line;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        pollfd entry{output, POLLIN, 0};
        if (left <= 0 || poll(&entry, 1, static_cast<int>(left)) <= 0) return std::nullopt;
        char buffer[512];
        ssize_t n = read(output, buffer, sizeof buffer);
        if (n <= 0) return std::nullopt;
        pending.append(buffer, static_cast<std::size_t>(n));
    }
}

std::optional<int> WineProcess::Wait(std::chrono::milliseconds deadline) {
    if (exitCode.has_value() || pid <= 0) return exitCode;
    auto end = Clock::now() + deadline;
    for (;;) {
        int status = 0;
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return exitCode;
        }
        if (Clock::now() > end) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void WineProcess::Kill() {
    if (pid <= 0 || exitCode.has_value()) return;
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    exitCode = -1;
}
