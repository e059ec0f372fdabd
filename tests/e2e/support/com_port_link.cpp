#include "tests/e2e/support/com_port_link.h"

#include "tests/e2e/support/wine_process.h"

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
}

bool ComPortLink::Retarget(const std::string& terminal) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    std::filesystem::remove(path, error);
    std::filesystem::create_symlink(terminal, path, error);
    return !error;
}
