// vq8ctl --help in the language of the environment, as every gettext
// program chooses one: glibc's gettext with the build's catalogues (the
// folder the .deb installs them in is /usr/share/locale) and locales made
// into the build by localedef (LOCPATH), since the machine may have none.
#include "language/language_start.h"
#include "language/mo_catalogue.h"
#include "language/translation.h"

#include "tests/language/catalogue_files.h"
#include "tests/support/param_name.h"
#include "tests/support/piped_child.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <clocale>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

struct Ran {
    int exitCode;
    std::string out;
};

// vq8ctl with `arguments` in an environment of `variables` alone.
Ran RunCtl(std::vector<std::string> variables, const std::vector<std::string>& arguments) {
    std::vector<std::string> line{"-i", "LOCPATH=" VQ8_TEST_LOCPATH};
    line.insert(line.end(), variables.begin(), variables.end());
    line.emplace_back(VQ8CTL_PATH);
    line.insert(line.end(), arguments.begin(), arguments.end());
    const PipedChild child = SpawnPiped("/usr/bin/env", line);
    if (child.pid <= 0) return {-1, {}};
    close(child.input);
    std::string out;
    char buffer[4096];
    for (ssize_t n; (n = read(child.output, buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
    while (read(child.errors, buffer, sizeof buffer) > 0) {
    }
    close(child.output);
    close(child.errors);
    int status = 0;
    waitpid(child.pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// The text in `language` as its catalogue has it; "" is English.
std::string InLanguage(const std::string& english, const std::string& language) {
    if (language.empty()) return english;
    auto read = MoCatalogue::Read(ProgramCatalogue(language));
    const MoCatalogue* catalogue = std::get_if<MoCatalogue>(&read);
    if (catalogue == nullptr) return "(no catalogue for " + language + ")";
    const char* translated = catalogue->Find(english);
    return translated != nullptr ? translated : "(no " + language + " translation)";
}

const std::string& EnglishHelp(const std::string& command) {
    static std::map<std::string, std::string> help;
    auto& text = help[command];
    if (text.empty()) {
        const std::vector<std::string> arguments =
            command.empty() ? std::vector<std::string>{"--help"} : std::vector<std::string>{command, "--help"};
        text = RunCtl({}, arguments).out;
    }
    return text;
}

struct EnvironmentCase {
    const char* name;
    std::vector<std::string> variables;
    const char* language;
};

class CtlLanguage : public testing::TestWithParam<EnvironmentCase> {};

TEST_P(CtlLanguage, HelpFollowsTheEnvironment) {
    const EnvironmentCase& row = GetParam();
    for (const std::string command : {"", "read", "calibrate"}) {
        const std::string& english = EnglishHelp(command);
        ASSERT_EQ(english.rfind("Usage: vq8ctl ", 0), 0u) << english;
        const std::string expected = InLanguage(english, row.language);
        if (*row.language != '\0') {
            ASSERT_NE(expected, english) << "the catalogue does not translate it";
        }
        std::vector<std::string> arguments{"--help"};
        if (!command.empty()) arguments.insert(arguments.begin(), command);
        const Ran ran = RunCtl(row.variables, arguments);
        EXPECT_EQ(ran.exitCode, 0);
        EXPECT_EQ(ran.out, expected) << "vq8ctl " << command << " --help";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Environments, CtlLanguage,
    testing::Values(
        EnvironmentCase{"LangGerman", {"LANG=de_DE.UTF-8"}, "de"},
        EnvironmentCase{"LangFrench", {"LANG=fr_FR.UTF-8"}, "fr"},
        EnvironmentCase{"LangSpanish", {"LANG=es_ES.UTF-8"}, "es"},
        EnvironmentCase{"LangChinese", {"LANG=zh_CN.UTF-8"}, "zh_CN"},
        EnvironmentCase{"LangC", {"LANG=C"}, ""},
        EnvironmentCase{"NoLanguageAtAll", {}, ""},
        // A locale the machine does not have is the C locale: English.
        EnvironmentCase{"LangOfALocaleNotMade", {"LANG=it_IT.UTF-8"}, ""},
        EnvironmentCase{"LcAllBeforeLang", {"LANG=de_DE.UTF-8", "LC_ALL=fr_FR.UTF-8"}, "fr"},
        EnvironmentCase{"LcMessagesBeforeLang", {"LANG=de_DE.UTF-8", "LC_MESSAGES=es_ES.UTF-8"}, "es"},
        EnvironmentCase{"LcAllBeforeLcMessages", {"LC_MESSAGES=es_ES.UTF-8", "LC_ALL=zh_CN.UTF-8"}, "zh_CN"},
        EnvironmentCase{"LanguageBeforeLang", {"LANG=fr_FR.UTF-8", "LANGUAGE=zh_CN:de"}, "zh_CN"},
        EnvironmentCase{"LanguagesFirstWithACatalogue", {"LANG=fr_FR.UTF-8", "LANGUAGE=it:de"}, "de"},
        EnvironmentCase{"LanguageWithoutACatalogueIsEnglish", {"LANG=de_DE.UTF-8", "LANGUAGE=it"}, ""},
        EnvironmentCase{"RegionFallsBackToItsLanguage", {"LANG=fr_FR.UTF-8", "LANGUAGE=de_AT"}, "de"},
        // gettext leaves LANGUAGE aside in the C locale, but not in C.UTF-8.
        EnvironmentCase{"LanguageIgnoredInTheCLocale", {"LC_ALL=C", "LANGUAGE=de"}, ""},
        EnvironmentCase{"LanguageInCUtf8", {"LANG=C.UTF-8", "LANGUAGE=de"}, "de"}),
    ByName());

// In the program itself: only the messages follow the locale, so a
// number keeps its '.' in German.
TEST(StartLanguage, TranslatesTheMessagesAndLeavesTheNumbersPoint) {
    setenv("LOCPATH", VQ8_TEST_LOCPATH, 1);
    setenv("LANG", "de_DE.UTF-8", 1);
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LC_NUMERIC"}) unsetenv(variable);
    StartLanguage();
    EXPECT_EQ(LanguageInUse(), "de");
    const std::string english = EnglishHelp("");
    EXPECT_EQ(std::string(Tr(english.c_str())), InLanguage(english, "de"));
    EXPECT_EQ(Tr("A text no catalogue has"), std::string("A text no catalogue has"));
    EXPECT_EQ(TrC("menu", "Usage"), std::string("Usage"));
    EXPECT_EQ(TrN("%lu value", "%lu values", 1), std::string("%lu value"));
    EXPECT_EQ(TrN("%lu value", "%lu values", 2), std::string("%lu values"));
    EXPECT_EQ(Formatted("%.1f mV, %d s", 2.5, 30), "2.5 mV, 30 s");
    // The locale is German indeed: its numbers would take a ','.
    std::setlocale(LC_NUMERIC, "");
    EXPECT_EQ(Formatted("%.1f", 2.5), "2,5");
    std::setlocale(LC_ALL, "C");
}

TEST(StartLanguage, EnglishWithoutALanguage) {
    setenv("LOCPATH", VQ8_TEST_LOCPATH, 1);
    for (const char* variable : {"LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES"}) unsetenv(variable);
    StartLanguage();
    EXPECT_EQ(LanguageInUse(), "");
    const std::string english = EnglishHelp("");
    EXPECT_EQ(std::string(Tr(english.c_str())), english);
}

TEST(Formatted, MakesATextOfAnyLength) {
    const std::string long_text(5000, 'x');
    EXPECT_EQ(Formatted("%s!", long_text.c_str()), long_text + "!");
    EXPECT_EQ(Formatted("%s", ""), "");
    EXPECT_EQ(Formatted("%d %s", 7, "Werte"), "7 Werte");
}

}  // namespace
