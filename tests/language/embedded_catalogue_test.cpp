// vq8ctl.exe under Wine speaks the language of Windows' display language
// (Wine takes it from LC_ALL, which CMake sets for each run of this test:
// VQ8_TEST_LANGUAGE names the catalogue expected, "" for English), or the
// one of the user's setting, from the catalogues it carries.
#include "cli/help_text.h"
#include "language/language_setting_win32.h"
#include "language/mo_catalogue.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string ProgramFolder() {
    char path[MAX_PATH]{};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder = path;
    // The tests live in tests\ below the programs.
    folder.erase(folder.find_last_of('\\'));
    return folder.substr(0, folder.find_last_of('\\'));
}

std::string Expected() {
    const char* language = std::getenv("VQ8_TEST_LANGUAGE");
    return language != nullptr ? language : "";
}

// vq8ctl.exe's standard output with `arguments`, its line ends made "\n".
std::string RunCtl(const std::string& arguments) {
    const std::string command = "\"\"" + ProgramFolder() + "\\vq8ctl.exe\" " + arguments + "\"";
    FILE* pipe = _popen(command.c_str(), "rb");
    if (pipe == nullptr) return {};
    std::string out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    _pclose(pipe);
    std::string lines;
    for (const char c : out) {
        if (c != '\r') lines += c;
    }
    return lines;
}

// The catalogue `language` that vq8ctl.exe carries, read from its resources.
std::string CarriedCatalogue(const std::string& language) {
    const std::string program = ProgramFolder() + "\\vq8ctl.exe";
    HMODULE module = LoadLibraryExA(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (module == nullptr) return {};
    std::string bytes;
    if (HRSRC found = FindResourceA(module, language.c_str(), "CATALOGUE")) {
        if (HGLOBAL loaded = LoadResource(module, found)) {
            bytes.assign(static_cast<const char*>(LockResource(loaded)), SizeofResource(module, found));
        }
    }
    FreeLibrary(module);
    return bytes;
}

// The text in `language` as vq8ctl.exe's own catalogue has it.
std::string InLanguage(const std::string& english, const std::string& language) {
    if (language.empty()) return english;
    auto read = MoCatalogue::Read(CarriedCatalogue(language));
    const MoCatalogue* catalogue = std::get_if<MoCatalogue>(&read);
    if (catalogue == nullptr) return "(vq8ctl.exe carries no catalogue " + language + ")";
    const char* translated = catalogue->Find(english);
    return translated != nullptr ? translated : "(no " + language + " translation)";
}

// Each case leaves the user's language setting as it found it: missing.
class EmbeddedCatalogue : public testing::Test {
protected:
    void TearDown() override { RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Software\\VQ8 config", L"Language"); }
};

TEST_F(EmbeddedCatalogue, TheTestRunsInTheDisplayLanguageItExpects) {
    const LANGID expected = static_cast<LANGID>(std::strtoul(std::getenv("VQ8_TEST_LANGID"), nullptr, 16));
    EXPECT_EQ(GetUserDefaultUILanguage(), expected);
}

TEST_F(EmbeddedCatalogue, HelpIsInWindowsDisplayLanguage) {
    for (const std::string command : {"", "read", "calibrate"}) {
        const std::string english = command.empty() ? ProgramHelp() : CommandHelp(command);
        ASSERT_EQ(english.rfind("Usage: vq8ctl ", 0), 0u);
        const std::string expected = InLanguage(english, Expected());
        if (!Expected().empty()) {
            ASSERT_NE(expected, english);
        }
        EXPECT_EQ(RunCtl(command.empty() ? "--help" : command + " --help"), expected) << command;
    }
}

TEST_F(EmbeddedCatalogue, TheSettingBeforeTheDisplayLanguage) {
    const std::string english = ProgramHelp();
    ASSERT_TRUE(WriteLanguageSetting("fr"));
    EXPECT_EQ(ReadLanguageSetting(), "fr");
    EXPECT_EQ(RunCtl("--help"), InLanguage(english, "fr"));
    ASSERT_TRUE(WriteLanguageSetting("en"));
    EXPECT_EQ(RunCtl("--help"), english);
    // A language the program has no catalogue of: the display language's.
    ASSERT_TRUE(WriteLanguageSetting("it"));
    EXPECT_EQ(RunCtl("--help"), InLanguage(english, Expected()));
    ASSERT_TRUE(WriteLanguageSetting(""));
    EXPECT_EQ(RunCtl("--help"), InLanguage(english, Expected()));
}

TEST_F(EmbeddedCatalogue, CarriesEveryLanguage) {
    for (const char* language : {"de", "fr", "es", "zh_CN"}) {
        auto read = MoCatalogue::Read(CarriedCatalogue(language));
        ASSERT_TRUE(std::holds_alternative<MoCatalogue>(read)) << language;
        EXPECT_EQ(std::get<MoCatalogue>(read).HeaderField("Language"), language);
    }
}

}  // namespace
