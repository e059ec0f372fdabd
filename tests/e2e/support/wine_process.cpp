#include "tests/e2e/support/wine_process.h"

#include "tests/e2e/support/wine_session.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <thread>
#include <vector>

namespace {

// tools/wine-exec and the program with its arguments, in the project's prefix.
std::vector<std::string> WineCommand(const std::string& program, const std::vector<std::string>& arguments) {
    setenv("WINEPREFIX", WinePrefix().c_str(), 0);
    std::vector<std::string> words{SourceRoot() + "/tools/wine-exec", program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return words;
}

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

namespace {

// The pool's size and its prefixes' common start (build/wine/e2e-K, e2e64-K, e2e-POOL-K).
int PoolSlots() {
    // The runner sizes the pool (tools/lib/e2e-pool.sh); without one, one prefix.
    const char* configured = std::getenv("VQ8_E2E_SLOTS");
    return configured != nullptr ? std::max(1, std::atoi(configured)) : 1;
}

std::string PoolBase() {
    // A pool of its own (VQ8_E2E_POOL, tools/test's prefixes at another DPI): build/wine/e2e-POOL-K.
    const char* pool = std::getenv("VQ8_E2E_POOL");
    const std::string poolName = pool != nullptr && *pool != '\0' ? std::string(pool) + "-" : std::string();
    return SourceRoot() + (Wine64() ? "/build/wine/e2e64-" : "/build/wine/e2e-") + poolName;
}

// The display the runner made for `slot`, or "" (the process's own).
std::string SlotDisplay(int slot) {
    std::vector<std::string> displays;
    std::istringstream listed(std::getenv("VQ8_E2E_DISPLAYS") != nullptr ? std::getenv("VQ8_E2E_DISPLAYS") : "");
    for (std::string display; listed >> display;) displays.push_back(display);
    return static_cast<std::size_t>(slot) < displays.size() ? displays[static_cast<std::size_t>(slot)] : std::string();
}

// Locks slot `slot`'s file for the rest of the process; false when another holds it and `wait` is false.
bool LockSlot(int slot, bool wait) {
    const std::string lock = PoolBase() + std::to_string(slot) + ".slot";
    const int fd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    if (flock(fd, wait ? LOCK_EX : LOCK_EX | LOCK_NB) == 0) return true;  // held until the process ends
    close(fd);
    return false;
}

int ownSlot = -1;

}  // namespace

void UseFreeWinePrefix() {
    if (ownSlot >= 0) return;
    const int slots = PoolSlots();
    std::filesystem::create_directories(SourceRoot() + "/build/wine");
    // First a free one; when all are taken, wait for the first.
    for (int slot = 0; slot < slots && ownSlot < 0; ++slot) {
        if (LockSlot(slot, false)) ownSlot = slot;
    }
    if (ownSlot < 0) {
        if (!LockSlot(0, true)) return;
        ownSlot = 0;
    }
    setenv("WINEPREFIX", (PoolBase() + std::to_string(ownSlot)).c_str(), 1);
    // A display of the slot's own, where the runner made them: focus is per display.
    const std::string display = SlotDisplay(ownSlot);
    if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
    HoldWineSession(WinePrefix());
}

WinePrefixPlace TakeAnotherWinePrefix() {
    UseFreeWinePrefix();
    const int slots = PoolSlots();
    // A pool of one has no other: the one after it, made when first used.
    int slot = slots == 1 ? 1 : -1;
    while (slot < 0) {
        for (int candidate = 0; candidate < slots && slot < 0; ++candidate) {
            if (candidate != ownSlot && LockSlot(candidate, false)) slot = candidate;
        }
        if (slot < 0) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    if (slots == 1) LockSlot(slot, true);
    WinePrefixPlace place{PoolBase() + std::to_string(slot), SlotDisplay(slot)};
    HoldWineSession(place.prefix);
    return place;
}

InWinePrefix::InWinePrefix(const WinePrefixPlace& place) {
    if (const char* prefix = std::getenv("WINEPREFIX")) savedPrefix = prefix;
    if (const char* display = std::getenv("DISPLAY")) savedDisplay = display;
    setenv("WINEPREFIX", place.prefix.c_str(), 1);
    if (!place.display.empty()) setenv("DISPLAY", place.display.c_str(), 1);
}

InWinePrefix::~InWinePrefix() {
    setenv("WINEPREFIX", savedPrefix.c_str(), 1);
    setenv("DISPLAY", savedDisplay.c_str(), 1);
}

namespace {

std::string FileText(const std::filesystem::path& path) {
    std::string text;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return text;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    close(fd);
    return text;
}

// The fields of /proc/PID/stat after "pid (comm) ": the state first; utime
// and stime (fields 14 and 15 of the whole line) at 11 and 12.
std::vector<std::string> StatFields(pid_t pid) {
    const std::string stat = FileText("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t close = stat.rfind(')');
    std::istringstream fields(close == std::string::npos ? "" : stat.substr(close + 2));
    return std::vector<std::string>(std::istream_iterator<std::string>(fields), {});
}

}  // namespace

std::vector<pid_t> PrefixProcesses() {
    const std::string wanted = "WINEPREFIX=" + WinePrefix();
    std::vector<pid_t> pids;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string pid = entry.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        std::string environment = FileText(entry.path() / "environ");
        std::istringstream variables(environment);
        bool ours = false;
        for (std::string variable; std::getline(variables, variable, '\0');) ours = ours || variable == wanted;
        if (ours) pids.push_back(static_cast<pid_t>(std::stol(pid)));
    }
    return pids;
}

std::string PrefixProcessesText() {
    std::string text;
    for (const pid_t pid : PrefixProcesses()) {
        const std::vector<std::string> after = StatFields(pid);
        std::string command = FileText("/proc/" + std::to_string(pid) + "/cmdline");
        std::replace(command.begin(), command.end(), '\0', ' ');
        text += std::to_string(pid) + " " +
                (after.size() > 12 ? after[0] + " cpu " + after[11] + "+" + after[12] + " ticks " : "? ") + command + "\n";
    }
    return text;
}

double ProcessorSeconds(pid_t pid) {
    // Each thread's time on a processor in nanoseconds (schedstat), finer
    // than stat's clock ticks of 10 ms; stat where schedstat is missing.
    double nanoseconds = 0.0;
    bool found = false;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::istringstream fields(FileText(task.path() / "schedstat"));
        double onProcessor = 0.0;
        if (fields >> onProcessor) {
            nanoseconds += onProcessor;
            found = true;
        }
    }
    if (found) return nanoseconds / 1e9;
    const std::vector<std::string> after = StatFields(pid);
    if (after.size() <= 12) return -1.0;
    const double ticks = std::stod(after[11]) + std::stod(after[12]);
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

bool PrefixHoldsOpen(const std::string& path) {
    for (const pid_t pid : PrefixProcesses()) {
        std::error_code error;
        const std::string folder = "/proc/" + std::to_string(pid) + "/fd";
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            std::error_code unreadable;
            const std::string target = std::filesystem::read_symlink(entry.path(), unreadable).string();
            // A terminal that is gone reads as "PATH (deleted)".
            if (!unreadable && target.rfind(path, 0) == 0 &&
                (target.size() == path.size() || target.compare(path.size(), 10, " (deleted)") == 0)) {
                return true;
            }
        }
    }
    return false;
}

// Not the test runner's error output: Wine's desktop process, started by
// the first window, inherits it and would hold it open after this test.
WineProcess::WineProcess(const std::string& program, const std::vector<std::string>& arguments)
    : ChildProcess(WineCommand(program, arguments), ErrorOutput::Discarded) {}
