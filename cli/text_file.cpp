#include "cli/text_file.h"

#include "language/translation.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> PathOf(const std::string& name) {
    try {
        return fs::u8path(name);
    } catch (const std::system_error&) {
        return std::nullopt;
    }
}

std::string ErrorText() {
    return errno != 0 ? std::strerror(errno) : Tr("an error of the file system");
}

}  // namespace

std::optional<std::string> ReplaceFile(const std::string& path, const std::string& content) {
    const std::optional<fs::path> target = PathOf(path);
    if (!target) return std::string(Tr("the name is not UTF-8"));
    fs::path temporary = *target;
    temporary += ".vq8ctl-new";
    errno = 0;
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file.is_open()) return ErrorText();
        file.write(content.data(), static_cast<std::streamsize>(content.size()));
        file.flush();
        if (!file) {
            const std::string error = ErrorText();
            file.close();
            std::error_code ignored;
            fs::remove(temporary, ignored);
            return error;
        }
    }
    std::error_code renamed;
    fs::rename(temporary, *target, renamed);
    if (renamed) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return renamed.message();
    }
    return std::nullopt;
}

FileText ReadFileText(const std::string& path, std::size_t maxBytes) {
    FileText read;
    const std::optional<fs::path> source = PathOf(path);
    if (!source) {
        read.error = Tr("the name is not UTF-8");
        return read;
    }
    std::error_code kind;
    if (fs::is_directory(*source, kind)) {
        read.error = Tr("it is a folder");
        return read;
    }
    errno = 0;
    std::ifstream file(*source, std::ios::binary);
    if (!file.is_open()) {
        read.error = ErrorText();
        return read;
    }
    read.opened = true;
    std::string text(maxBytes + 1, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (file.bad()) {
        read.opened = false;
        read.error = ErrorText();
        return read;
    }
    text.resize(static_cast<std::size_t>(file.gcount()));
    if (text.size() > maxBytes) {
        read.tooLarge = true;
        return read;
    }
    read.text = std::move(text);
    return read;
}
