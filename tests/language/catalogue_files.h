#pragma once

// The catalogues the language tests read: the fixtures' (tests/language/
// fixtures/lookup-LANG.po, made by msgfmt into the build, and German also
// big-endian) and the programs' own (po/LANG.po, in the build's locale
// folder). CMake gives the folders.
#include <fstream>
#include <sstream>
#include <string>

inline std::string FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

inline std::string FixtureCatalogue(const std::string& language) {
    return FileBytes(std::string(VQ8_TEST_CATALOGUES) + "/lookup-" + language + ".mo");
}

inline std::string ProgramCatalogue(const std::string& language) {
    return FileBytes(std::string(VQ8_BUILD_LOCALE) + "/" + language + "/LC_MESSAGES/vq8config.mo");
}
