#include "link/append_file.h"

std::FILE* OpenForAppending(const std::string& path) {
    // "e": closed on exec, so that no program the tool starts holds it.
    return std::fopen(path.c_str(), "ae");
}
