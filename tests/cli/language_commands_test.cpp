// vq8ctl in the technician's language, natively: glibc's gettext with the
// build's catalogues and the locales the tests make (LOCPATH). Every text
// expected is the catalogue's (po/LANG.po as msgfmt made it), looked up by
// its English, never a translation typed into the test. What a program
// reads (--json, --csv) is the same byte for byte in every language.
#include "core/html_text.h"
#include "language/mo_catalogue.h"
#include "language/translation.h"
#include "tests/cli/simulated_transmitter.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// A catalogue of the build's, its texts looked up by their English; a text
// it lacks names itself so that the comparison fails.
class Catalogue {
public:
    explicit Catalogue(const std::string& language) : name(language) {
        std::ifstream file(std::string(VQ8_BUILD_LOCALE) + "/" + language + "/LC_MESSAGES/vq8config.mo",
                           std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        auto read = MoCatalogue::Read(bytes.str());
        if (auto* catalogue = std::get_if<MoCatalogue>(&read)) texts = std::make_unique<MoCatalogue>(std::move(*catalogue));
    }
    // Formats all: the compiler checks a translation's use by its English (this is the first argument).
    [[gnu::format_arg(2)]] const char* T(const char* english) const { return Found(texts ? texts->Find(english) : nullptr, english); }
    [[gnu::format_arg(3)]] const char* C(const char* context, const char* english) const {
        return Found(texts ? texts->FindInContext(context, english) : nullptr, english);
    }
    [[gnu::format_arg(2)]] const char* N(const char* one, unsigned long n) const {
        return Found(texts ? texts->FindPlural(one, n) : nullptr, one);
    }

private:
    const char* Found(const char* found, const char* english) const {
        if (found != nullptr) return found;
        missing.push_back("(no " + name + " text of \"" + english + "\")");
        return missing.back().c_str();
    }
    std::string name;
    std::unique_ptr<MoCatalogue> texts;
    mutable std::vector<std::string> missing;
};

// The environment of the vq8ctl started next: the build's locales and
// LANG; nothing else that chooses a language. Set back when it ends.
class Language {
public:
    explicit Language(const std::string& lang) {
        for (const char* variable : {"LOCPATH", "LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES"}) {
            const char* value = std::getenv(variable);
            if (value != nullptr) saved.emplace_back(variable, value);
            unsetenv(variable);
        }
        setenv("LOCPATH", VQ8_TEST_LOCPATH, 1);
        setenv("LANG", lang.c_str(), 1);
    }
    ~Language() {
        for (const char* variable : {"LOCPATH", "LANG"}) unsetenv(variable);
        for (const auto& [variable, value] : saved) setenv(variable.c_str(), value.c_str(), 1);
    }
    Language(const Language&) = delete;
    Language& operator=(const Language&) = delete;

private:
    std::vector<std::pair<std::string, std::string>> saved;
};

struct Locale {
    const char* lang;
    const char* catalogue;  // "" for English
    const char* yes;        // the answer typed
};
const Locale Locales[] = {{"C.UTF-8", "", "y"},
                          {"de_DE.UTF-8", "de", "j"},
                          {"fr_FR.UTF-8", "fr", "o"},
                          {"es_ES.UTF-8", "es", "s"},
                          {"zh_CN.UTF-8", "zh_CN", "y"}};

CtlResult RunIn(const std::string& lang, const std::vector<std::string>& arguments, const std::string& input = "") {
    const Language language(lang);
    CtlProcess ctl(arguments);
    ctl.Write(input);
    ctl.CloseInput();
    const std::optional<int> code = ctl.WaitForExit();
    return {code, ctl.Out(), ctl.Err()};
}

class LanguageCommands : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::path(testing::TempDir()) /
                               (std::string("vq8ctl-language-") +
                                testing::UnitTest::GetInstance()->current_test_info()->name() + "-XXXXXX"))
                                  .string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    fs::path folder;
};

// A transmitter whose every value has a text of its own (a Chlorine probe, the 0 to 10 V output).
const std::vector<std::string> Distinct = {
    "--set", "serial=123456", "--set", "firmware=1a.05", "--set", "output=2",  "--set", "probe=2",
    "--set", "date=2025-11-04", "--set", "damping=7", "--set", "offset=1.2345", "--set", "slope=-57.5",
    "--set", "depth=0.5", "--set", "min=-1.25", "--set", "max=99.995", "--set", "voltage=-118.3219"};

TEST_F(LanguageCommands, ReadAndANakedSetSpeakGerman) {
    const Catalogue de("de");
    // German it is: no label reads as in English.
    ASSERT_STRNE(de.T("Converter"), "Converter");
    SimulatedTransmitter transmitter(Distinct);
    const CtlResult read = RunIn("de_DE.UTF-8", {"read", "--port", transmitter.Path(), "--no-history"});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    EXPECT_EQ(read.err, "");
    // The labels as the window's fields, the types' names translated, numbers and dates as in English.
    const std::pair<const char*, std::string> fields[] = {
        {"Converter", "VQ8"},          {"Firmware", "1a.05"},         {"Serial number", "123456"},
        {"Output", de.T("Active 0 to 10 V")}, {"Probe", de.T("Chlorine")}, {"Calibration", "2025-11-04"},
        {"Damping", "7"},              {"Offset", "1.235"},           {"Slope", "-57.500"},
        {"Depth", "0.500"},            {"Min", "-1.25"},              {"Max", "100.00"},
        {"Voltage", "-118.322"}};
    const std::vector<std::string> lines = Lines(read.out);
    ASSERT_EQ(lines.size(), 15u) << read.out;
    for (std::size_t index = 0; index < std::size(fields); ++index) {
        EXPECT_EQ(lines[index], Formatted(de.T("%s: %s"), de.T(fields[index].first), fields[index].second.c_str()));
    }
    EXPECT_EQ(lines[13].rfind(Formatted(de.T("%s: %s"), de.T("Value"), ""), 0), 0u) << lines[13];
    EXPECT_EQ(lines[14].rfind(Formatted(de.T("%s: %s"), de.T("Ratio"), ""), 0), 0u) << lines[14];

    SimulatedTransmitter nak({"--fault", "nak@offset"});
    const CtlResult set = RunIn("de_DE.UTF-8", {"set", "offset", "1.5", "--port", nak.Path(), "--no-history"});
    EXPECT_EQ(set.exitCode, 1);
    EXPECT_EQ(set.out, "");
    const std::string request = Formatted(de.T("the set %s request: %s"), de.C("value name", "offset"), de.T("NAK"));
    EXPECT_EQ(set.err, "vq8ctl: " + Formatted(de.T("%s was not written: %s"), "offset", request.c_str()) + "\n");
    // A usage error, and the hint after it.
    const CtlResult usage = RunIn("de_DE.UTF-8", {"set", "offset", "abc", "--no-history"});
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_EQ(usage.err, "vq8ctl: " + Formatted(de.T("%s \"%s\" is not a number: nothing was written"), "offset", "abc") + "\n");
    const CtlResult unknown = RunIn("de_DE.UTF-8", {"sett"});
    EXPECT_EQ(unknown.err, "vq8ctl: " + Formatted(de.T("unknown command \"%s\""), "sett") + "\n" + de.T("Try vq8ctl --help.") + "\n");
}

// --json as it is but for what differs from one run to the next: the
// time of the calibration and the seconds its point took to be stable.
std::string WithoutTheClock(const std::string& json) {
    static const std::regex time(R"re("time": "[^"]*")re");
    static const std::regex seconds(R"re("secondsToStable": [0-9.]+)re");
    return std::regex_replace(std::regex_replace(json, time, R"("time": "")"), seconds, R"("secondsToStable": 0)");
}

// One calibration at the terminal in each language at once (the sampling
// takes 20 s), each answered in its own letter; then the history they made
// read in each language, and the certificate made in each.
TEST_F(LanguageCommands, ACalibrationInEachLanguageAndWhatAProgramReadsTheSame) {
    // A pH probe that gives 12 mV steadily: every figure but the time is the same in each run.
    const std::vector<std::string> probe = {"--set", "serial=100101", "--set", "damping=5", "--set", "voltage=12"};
    std::vector<std::unique_ptr<SimulatedTransmitter>> transmitters;
    std::vector<std::unique_ptr<CtlProcess>> runs;
    for (const Locale& locale : Locales) {
        transmitters.push_back(std::make_unique<SimulatedTransmitter>(probe));
        const std::string history = (folder / (std::string(locale.lang) + ".sqlite")).string();
        const Language language(locale.lang);
        runs.push_back(std::make_unique<CtlProcess>(std::vector<std::string>{
            "calibrate", "--standard", "7", "--json", "--port", transmitters.back()->Path(), "--history", history}));
        runs.back()->Write(std::string("\n") + locale.yes + "\n");
        runs.back()->CloseInput();
    }
    std::vector<CtlResult> results;
    for (const std::unique_ptr<CtlProcess>& run : runs) {
        const std::optional<int> code = run->WaitForExit();
        results.push_back({code, run->Out(), run->Err()});
    }
    for (std::size_t index = 0; index < results.size(); ++index) {
        // Only a yes writes the calibration and prints its record.
        ASSERT_EQ(results[index].exitCode, 0) << Locales[index].lang << ": " << results[index].err;
        EXPECT_EQ(WithoutTheClock(results[index].out), WithoutTheClock(results[0].out)) << Locales[index].lang;
    }

    // What the technician reads in German.
    const Catalogue de("de");
    const std::string limits =
        Formatted(de.C("list", "%s, %s"), Formatted(de.T("slope %s to %s%s"), "90.0", "105.0", " %").c_str(),
                  Formatted(de.T("offset within %s mV"), "25.0").c_str());
    const std::string passes = Formatted(de.T("Passes the plant's limits (%s)"), limits.c_str());
    const std::string stability = Formatted(de.T("Drift %s mV/min, noise %s mV, stable"), "0.00", "0.00");
    const std::vector<std::string> expected = {
        Formatted(de.T("Probe: %s, one point"), "pH"),
        Formatted(de.T("Put the probe into standard %d (%s) and press Enter to start sampling."), 1, "7.00"),
        Formatted(de.T("Point %d: standard %s, mean %s mV%s"), 1, "7.00", "12.000", (", " + stability).c_str()),
        Formatted(de.T("Slope %s mV/pH (%s %%), offset %s mV (zero point pH %s)"), "-58.00", "98.0", "12.0", "7.21"),
        Formatted(de.T("Quality: %s"), de.C("quality", "good")),
        Formatted(de.T("Verdict: %s"), passes.c_str()),
        Formatted(de.T("As found: %s"), passes.c_str()),
        Formatted(de.C("question", "%s [%s/N]"), de.T("Write this calibration to the transmitter?"),
                  de.C("yes letter", "y")),
        // The echoes name the values with set's words, in every language alike.
        "offset = 12.000",
        "slope = -58.000"};
    const std::vector<std::string> german = Lines(results[1].err);
    ASSERT_EQ(german.size(), expected.size() + 1) << results[1].err;
    for (std::size_t index = 0; index < expected.size(); ++index) EXPECT_EQ(german[index], expected[index]);
    EXPECT_EQ(german.back().rfind("calibration date = ", 0), 0u) << german.back();

    // The history of the German run read in each language: the same for a program.
    const std::string history = (folder / "de_DE.UTF-8.sqlite").string();
    std::vector<std::string> readings;
    for (const Locale& locale : Locales) {
        for (const std::vector<std::string>& arguments :
             {std::vector<std::string>{"history", "--json"}, {"history", "--csv"}, {"history", "100101", "--json"},
              {"history", "--due", "--json"}, {"policy", "show", "--json"}}) {
            std::vector<std::string> line = arguments;
            line.insert(line.end(), {"--history", history});
            const CtlResult result = RunIn(locale.lang, line);
            EXPECT_EQ(result.err, "") << locale.lang;
            readings.push_back(result.out);
        }
    }
    const std::size_t perLanguage = readings.size() / std::size(Locales);
    for (std::size_t index = 0; index < readings.size(); ++index) {
        EXPECT_FALSE(readings[index].empty());
        EXPECT_EQ(readings[index], readings[index % perLanguage]) << Locales[index / perLanguage].lang << " #"
                                                                  << index % perLanguage;
    }

    // The certificate in each language, whatever the interface's; by default the interface's.
    for (const Locale& locale : Locales) {
        const Catalogue texts(*locale.catalogue == '\0' ? "en" : locale.catalogue);
        const auto tr = [&](const char* english) { return *locale.catalogue == '\0' ? english : texts.T(english); };
        const std::string name = *locale.catalogue == '\0' ? "en" : locale.catalogue;
        for (const bool named : {true, false}) {
            std::vector<std::string> line = {"certificate", "100101", "--output", "-", "--history", history};
            if (named) line.insert(line.end(), {"--language", name});
            const CtlResult made = RunIn(named ? "de_DE.UTF-8" : locale.lang, line);
            ASSERT_EQ(made.exitCode, 0) << made.err;
            std::string tag = name;
            if (tag == "zh_CN") tag = "zh-CN";
            EXPECT_NE(made.out.find("<html lang=\"" + tag + "\">"), std::string::npos) << name;
            EXPECT_NE(made.out.find("<h1>" + HtmlText(tr("Calibration certificate")) + "</h1>"), std::string::npos) << name;
            for (const char* heading : {"Transmitter", "Calibration", "Standards", "Acceptance limits and verdict",
                                        "Result", "As found and as left"}) {
                EXPECT_NE(made.out.find("<h2>" + HtmlText(tr(heading)) + "</h2>"), std::string::npos) << name << ": " << heading;
            }
            const std::string quality = *locale.catalogue == '\0' ? "good" : texts.C("quality", "good");
            EXPECT_NE(made.out.find("<td>" + HtmlText(quality) + "</td>"), std::string::npos) << name;
        }
    }
    const Catalogue fr("fr");
    const CtlResult refused = RunIn("fr_FR.UTF-8", {"certificate", "100101", "--output", "-", "--language", "it",
                                                    "--history", history});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(refused.out, "");
    std::string names = "de";
    for (const char* name : {"en", "es", "fr"}) names = Formatted(fr.C("list", "%s, %s"), names.c_str(), name);
    names = Formatted(fr.C("list", "%s and %s"), names.c_str(), "zh_CN");
    EXPECT_EQ(refused.err,
              "vq8ctl: " + Formatted(fr.T("--language \"%s\" is no language of the tool: %s"), "it", names.c_str()) + "\n");
}

}  // namespace
