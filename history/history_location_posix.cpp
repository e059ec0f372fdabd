#include "history/history_location.h"

#include "core/local_time.h"
#include "language/translation.h"

#include <pwd.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <ctime>

namespace {

std::string UserName() {
    const passwd* entry = getpwuid(getuid());
    if (entry != nullptr && entry->pw_name != nullptr) return entry->pw_name;
    const char* user = std::getenv("USER");
    return user != nullptr ? user : "";
}

std::string ComputerName() {
    char name[256]{};
    if (gethostname(name, sizeof name - 1) != 0) return {};
    return name;
}

}  // namespace

std::string DefaultHistoryPath() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr && *data == '/') return std::string(data) + "/vq8config/history.sqlite";
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home != '/') return {};
    return std::string(home) + "/.local/share/vq8config/history.sqlite";
}

EventPlace EventPlaceNow(const std::string& port) {
    timeval now{};
    gettimeofday(&now, nullptr);
    const std::time_t seconds = now.tv_sec;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return {text, LocalTimeNow().utcOffsetMinutes, UserName(), ComputerName(), port, {}};
}

const char* const PathSeparators = "/";

bool PathExists(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0;
}

bool FolderExists(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::optional<std::string> MakeFolder(const std::string& folder) {
    if (mkdir(folder.c_str(), 0755) == 0) return std::nullopt;
    // TRANSLATORS: why a folder could not be made: a file of that name (the path) is there.
    if (errno == EEXIST) return Formatted(Tr("a file is in the way: %s"), folder.c_str());
    return std::strerror(errno);
}
