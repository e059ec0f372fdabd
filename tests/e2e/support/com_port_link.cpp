#include "tests/e2e/support/com_port_link.h"

#include "tests/e2e/support/wine_process.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <system_error>

ComPortLink::ComPortLink(const std::string& port, const std::string& terminal) {
    std::string device;
    for (char c : port) device += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    path = WinePrefix() + "/dosdevices/" + device;
    ready = Retarget(terminal);
}

ComPortLink::~ComPortLink() {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    for (const int fd : pinned) close(fd);
}

bool ComPortLink::Retarget(const std::string& terminal) {
    // A terminal's number is free again only once every descriptor of it is closed.
    const int fd = open(terminal.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) pinned.push_back(fd);
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    std::filesystem::remove(path, error);
    std::filesystem::create_symlink(terminal, path, error);
    return !error;
}
