// View > Language's items: a mnemonic of its own for each language in
// every interface language's menu, and the item the setting checks.
#include "ui/core/language_menu.h"

#include "tests/support/param_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// 中文（简体）
constexpr const char* Chinese = "\xE4\xB8\xAD\xE6\x96\x87\xEF\xBC\x88\xE7\xAE\x80\xE4\xBD\x93\xEF\xBC\x89";
const std::vector<LanguageItem> Languages{{"de", "Deutsch"},
                                          {"en", "English"},
                                          {"es", "Espa\xC3\xB1ol"},
                                          {"fr", "Fran\xC3\xA7" "ais"},
                                          {"zh_CN", Chinese}};

struct MnemonicCase {
    const char* name;
    std::vector<LanguageItem> languages;
    std::string taken;  // "Windows' language"'s mnemonic in the menu's language
    std::vector<std::string> texts;
};

class LanguageItemMnemonics : public testing::TestWithParam<MnemonicCase> {};

TEST_P(LanguageItemMnemonics, EachItemHasALetterOfItsOwn) {
    const MnemonicCase& c = GetParam();
    const std::vector<std::string> texts = LanguageItemTexts(c.languages, c.taken);
    EXPECT_EQ(texts, c.texts);
    std::string letters = c.taken;
    for (const std::string& text : texts) {
        const char letter = MnemonicOf(text);
        ASSERT_NE(letter, '\0') << text;
        EXPECT_EQ(letters.find(letter), std::string::npos) << text << " takes a letter taken";
        letters += letter;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageItemMnemonics,
    testing::Values(
        MnemonicCase{"WindowsTakesW", Languages, "W",
                     {"&Deutsch", "&English", "E&spa\xC3\xB1ol", "&Fran\xC3\xA7" "ais", std::string(Chinese) + "(&Z)"}},
        // A translator's letter that an own name begins with: the name takes its next.
        MnemonicCase{"WindowsTakesD", Languages, "D",
                     {"D&eutsch", "E&nglish", "E&spa\xC3\xB1ol", "&Fran\xC3\xA7" "ais", std::string(Chinese) + "(&Z)"}},
        // A name without a free letter of its own, nor in its catalogue's name: A to Z.
        MnemonicCase{"NoLetterLeftInTheName", {{"zh_CN", "\xE4\xB8\xAD\xE6\x96\x87"}}, "ZHCN",
                     {"\xE4\xB8\xAD\xE6\x96\x87(&A)"}},
        MnemonicCase{"AnAmpersandShows", {{"xx", "A&B"}}, "", {"&A&&B"}}),
    ByName());

struct MnemonicOfCase {
    const char* name;
    const char* text;
    char letter;
};

class MenuTextMnemonic : public testing::TestWithParam<MnemonicOfCase> {};

TEST_P(MenuTextMnemonic, IsTheLetterAfterASingleAmpersand) {
    EXPECT_EQ(MnemonicOf(GetParam().text), GetParam().letter);
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuTextMnemonic,
                         testing::Values(MnemonicOfCase{"Lower", "E&spa\xC3\xB1ol", 'S'},
                                         MnemonicOfCase{"Appended", "\xE8\xAF\xAD\xE8\xA8\x80(&L)", 'L'},
                                         MnemonicOfCase{"EscapedOnly", "A&&B", '\0'},
                                         MnemonicOfCase{"AfterAnEscape", "A&&B&c", 'C'},
                                         MnemonicOfCase{"TrailingAmpersand", "AB&", '\0'},
                                         MnemonicOfCase{"None", "Trend", '\0'}),
                         ByName());

struct CheckCase {
    const char* name;
    const char* setting;
    int checked;
};

class CheckedLanguageItem : public testing::TestWithParam<CheckCase> {};

TEST_P(CheckedLanguageItem, FollowsTheSetting) {
    const std::vector<std::string> names{"de", "en", "es", "fr", "zh_CN"};
    EXPECT_EQ(CheckedLanguage(GetParam().setting, names), GetParam().checked);
}

INSTANTIATE_TEST_SUITE_P(Cases, CheckedLanguageItem,
                         testing::Values(CheckCase{"WindowsLanguage", "", -1},
                                         CheckCase{"German", "de", 0},
                                         CheckCase{"English", "en", 1},
                                         CheckCase{"RegionOfALanguage", "de_AT", 0},
                                         CheckCase{"EnglishOfARegion", "en_GB", 1},
                                         CheckCase{"Chinese", "zh_CN", 4},
                                         CheckCase{"AnotherRegionIsNotIt", "zh_TW", -1},
                                         CheckCase{"NoLanguageOfOurs", "it", -1}),
                         ByName());

}  // namespace
