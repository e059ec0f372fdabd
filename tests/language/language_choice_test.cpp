#include "language/language_choice.h"
#include "language/windows_language.h"

#include "tests/support/param_name.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

const std::vector<std::string> Catalogues = {"de", "fr", "es", "zh_CN"};

TEST(LanguageChoice, NamesFallBackToTheirLanguageAlone) {
    using Names = std::vector<std::string>;
    EXPECT_EQ(LanguageCandidates("de_AT"), (Names{"de_AT", "de"}));
    EXPECT_EQ(LanguageCandidates("de_DE.UTF-8"), (Names{"de_DE", "de"}));
    EXPECT_EQ(LanguageCandidates("de_DE.UTF-8@euro"), (Names{"de_DE", "de"}));
    EXPECT_EQ(LanguageCandidates("sr@latin"), (Names{"sr"}));
    EXPECT_EQ(LanguageCandidates("zh_CN"), (Names{"zh_CN", "zh"}));
    EXPECT_EQ(LanguageCandidates("fr"), (Names{"fr"}));
    EXPECT_EQ(LanguageCandidates("C"), Names{});
    EXPECT_EQ(LanguageCandidates("C.UTF-8"), Names{});
    EXPECT_EQ(LanguageCandidates("POSIX"), Names{});
    EXPECT_EQ(LanguageCandidates(""), Names{});
}

struct ChoiceCase {
    const char* name;
    const char* setting;
    const char* system;
    std::vector<std::string> available;
    const char* chosen;
};

class LanguageChoices : public testing::TestWithParam<ChoiceCase> {};

TEST_P(LanguageChoices, TakeTheSettingElseTheSystemElseEnglish) {
    const ChoiceCase& row = GetParam();
    EXPECT_EQ(ChooseCatalogue(row.setting, row.system, row.available), row.chosen);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, LanguageChoices,
    testing::Values(
        ChoiceCase{"SystemsLanguageByDefault", "", "de_DE", Catalogues, "de"},
        ChoiceCase{"SettingBeforeTheSystem", "fr", "de_DE", Catalogues, "fr"},
        ChoiceCase{"SettingChinese", "zh_CN", "en_US", Catalogues, "zh_CN"},
        ChoiceCase{"SettingEnglish", "en", "de_DE", Catalogues, ""},
        ChoiceCase{"SettingEnglishOfARegion", "en_GB", "fr_FR", Catalogues, ""},
        ChoiceCase{"SettingOfARegion", "de_AT", "en_US", Catalogues, "de"},
        ChoiceCase{"SettingWithoutACatalogueGivesTheSystems", "it", "es_ES", Catalogues, "es"},
        ChoiceCase{"SettingAndSystemWithoutACatalogue", "it", "it_IT", Catalogues, ""},
        ChoiceCase{"SystemsRegion", "", "fr_CA", Catalogues, "fr"},
        ChoiceCase{"SystemEnglish", "", "en_US", Catalogues, ""},
        ChoiceCase{"SystemWithoutACatalogue", "", "ja_JP", Catalogues, ""},
        ChoiceCase{"TraditionalChineseIsNotSimplified", "", "zh_TW", Catalogues, ""},
        ChoiceCase{"ChineseWithoutARegionIsNoCatalogue", "", "zh", Catalogues, ""},
        ChoiceCase{"SystemUnknown", "", "", Catalogues, ""},
        ChoiceCase{"NoCataloguesCarried", "de", "de_DE", {}, ""},
        ChoiceCase{"ARegionsOwnCatalogueFirst", "", "de_AT", {"de", "de_AT"}, "de_AT"}),
    ByName());

struct WindowsCase {
    const char* name;
    std::uint16_t id;
    const char* language;
    const char* chosen;
};

class WindowsLanguages : public testing::TestWithParam<WindowsCase> {};

// GetUserDefaultUILanguage's identifier, its name, and the catalogue the
// Windows programs choose by it when the setting is "Windows' language".
TEST_P(WindowsLanguages, ChooseTheCatalogueOfTheDisplayLanguage) {
    const WindowsCase& row = GetParam();
    EXPECT_EQ(LanguageOfWindowsId(row.id), row.language);
    EXPECT_EQ(ChooseCatalogue(SystemLanguageSetting, LanguageOfWindowsId(row.id), Catalogues), row.chosen);
}

INSTANTIATE_TEST_SUITE_P(
    Identifiers, WindowsLanguages,
    testing::Values(WindowsCase{"GermanGermany", 0x0407, "de_DE", "de"},
                    WindowsCase{"GermanAustria", 0x0C07, "de_AT", "de"},
                    WindowsCase{"GermanSwitzerland", 0x0807, "de_CH", "de"},
                    WindowsCase{"FrenchFrance", 0x040C, "fr_FR", "fr"},
                    WindowsCase{"FrenchCanada", 0x0C0C, "fr_CA", "fr"},
                    WindowsCase{"SpanishModernSort", 0x0C0A, "es_ES", "es"},
                    WindowsCase{"SpanishTraditionalSort", 0x040A, "es_ES", "es"},
                    WindowsCase{"SpanishMexico", 0x080A, "es_MX", "es"},
                    WindowsCase{"ChinesePrc", 0x0804, "zh_CN", "zh_CN"},
                    WindowsCase{"ChineseTaiwan", 0x0404, "zh_TW", ""},
                    WindowsCase{"ChineseHongKong", 0x0C04, "zh_HK", ""},
                    WindowsCase{"ChineseOfAnUnknownRegion", 0x7C04, "", ""},
                    WindowsCase{"EnglishUs", 0x0409, "en_US", ""},
                    WindowsCase{"EnglishUk", 0x0809, "en_GB", ""},
                    WindowsCase{"GermanOfARegionTheTableLacks", 0x7C07, "de", "de"},
                    WindowsCase{"Italian", 0x0410, "it", ""},
                    WindowsCase{"Russian", 0x0419, "ru", ""},
                    WindowsCase{"Japanese", 0x0411, "ja", ""},
                    WindowsCase{"Neutral", 0x0000, "", ""},
                    WindowsCase{"Unknown", 0xFFFF, "", ""}),
    ByName());

}  // namespace
