#include "tests/e2e/support/wine_process.h"

#include "tests/e2e/support/wine_session.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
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

// Not the test runner's error output: Wine's desktop process, started by
// the first window, inherits it and would hold it open after this test.
WineProcess::WineProcess(const std::string& program, const std::vector<std::string>& arguments)
    : ChildProcess(WineCommand(program, arguments), ErrorOutput::Discarded) {}
