#include "tests/e2e/support/x_keys.h"

#include "tests/e2e/support/child_process.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>

namespace {

// xdotool as PATH finds it.
std::string XdotoolPath() {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "/usr/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::string candidate = folder + "/xdotool";
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

bool RunXdotool(std::vector<std::string> words) {
    const std::string program = XdotoolPath();
    if (program.empty()) return false;
    words.insert(words.begin(), program);
    ChildProcess xdotool(std::move(words));
    const std::optional<int> status = xdotool.Wait(std::chrono::seconds(30));
    return status.has_value() && *status == 0;
}

}  // namespace

bool PressKeys(const std::vector<std::string>& chords) {
    std::vector<std::string> words{"key"};
    words.insert(words.end(), chords.begin(), chords.end());
    return RunXdotool(std::move(words));
}

bool TypeText(const std::string& text) {
    return RunXdotool({"type", "--", text});
}
