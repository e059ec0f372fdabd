#include "language/catalogue_source.h"

#include "language/text_domain.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

fs::path CatalogueFile(const std::string& name) {
    return fs::path(VQ8_LOCALE_DIR) / name / "LC_MESSAGES" / (std::string(TextDomain) + ".mo");
}

}  // namespace

std::vector<std::string> AvailableCatalogues() {
    // /usr/share/locale holds a folder for every language of every program;
    // ours are those with this text domain's file.
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator entry(VQ8_LOCALE_DIR, error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        std::error_code missing;
        if (fs::is_regular_file(CatalogueFile(name), missing)) names.push_back(name);
    }
    return names;
}

std::string CatalogueBytes(const std::string& name) {
    // A name is a folder's, never a path.
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") return {};
    std::ifstream file(CatalogueFile(name), std::ios::binary);
    if (!file.is_open()) return {};
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}
