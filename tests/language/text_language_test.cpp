// Texts in a language named apart from the one in use (a certificate in
// the customer's language): the build's own catalogues, read by the .mo
// reader whatever the environment says, and the list of the languages with
// their own names.
#include "language/interface_languages.h"
#include "language/mo_catalogue.h"
#include "language/text_language.h"
#include "language/translation.h"

#include "tests/language/catalogue_files.h"
#include "tests/support/param_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The translation of `english` in the build's catalogue of `language`.
std::string Catalogued(const std::string& language, const char* english) {
    auto read = MoCatalogue::Read(ProgramCatalogue(language));
    const MoCatalogue* catalogue = std::get_if<MoCatalogue>(&read);
    if (catalogue == nullptr) return "(no catalogue " + language + ")";
    const char* found = catalogue->Find(english);
    return found != nullptr ? found : "(no " + language + " translation)";
}

struct NamedCase {
    const char* name;
    const char* given;
    const char* catalogue;  // "" for English
    const char* tag;
};

class NamedLanguage : public testing::TestWithParam<NamedCase> {};

TEST_P(NamedLanguage, SpeaksItsCatalogueWhateverIsInUse) {
    const NamedCase& row = GetParam();
    const TextLanguage language = TextLanguage::Named(row.given);
    EXPECT_FALSE(language.InUse());
    EXPECT_EQ(language.Name(), row.catalogue);
    EXPECT_EQ(language.Tag(), row.tag);
    const char* const text = "Calibration certificate";
    const std::string expected = *row.catalogue == '\0' ? std::string(text) : Catalogued(row.catalogue, text);
    EXPECT_EQ(TrIn(language, text), expected);
    if (*row.catalogue != '\0') {
        EXPECT_NE(expected, text);
    }
    // The process itself speaks English all along.
    EXPECT_STREQ(Tr(text), text);
}

INSTANTIATE_TEST_SUITE_P(Names, NamedLanguage,
                         testing::Values(NamedCase{"German", "de", "de", "de"},
                                         NamedCase{"ARegionOfACatalogue", "de_AT.UTF-8", "de", "de"},
                                         NamedCase{"French", "fr", "fr", "fr"},
                                         NamedCase{"Spanish", "es_ES", "es", "es"},
                                         NamedCase{"Chinese", "zh_CN", "zh_CN", "zh-CN"},
                                         // Chinese of Taiwan is another script: no catalogue.
                                         NamedCase{"AnotherRegionIsNoCatalogue", "zh_TW", "", "en"},
                                         NamedCase{"English", "en", "", "en"},
                                         NamedCase{"ALanguageWithoutACatalogue", "it", "", "en"},
                                         NamedCase{"Nothing", "", "", "en"}),
                         ByName());

TEST(TextLanguage, EnglishAndTheFallbacks) {
    const TextLanguage german = TextLanguage::Named("de");
    EXPECT_STREQ(TrIn(german, "A text no catalogue has"), "A text no catalogue has");
    // The empty text is no lookup of the header.
    EXPECT_STREQ(TrIn(german, ""), "");
    EXPECT_STREQ(Tr(""), "");
    EXPECT_STREQ(TrIn(TextLanguage::English(), "Slope"), "Slope");
    EXPECT_TRUE(TextLanguage().InUse());
    EXPECT_EQ(TextLanguage().Tag(), "en");
}

TEST(TextLanguage, PluralFormsAndContextsByTheNamedCatalogue) {
    const TextLanguage french = TextLanguage::Named("fr");
    // French takes the singular for 0 and 1 ("%lu error" has one form there, short for the status bar).
    for (const unsigned long n : {0ul, 1ul}) {
        EXPECT_EQ(std::string(TrNIn(french, "Write these %lu value?", "Write these %lu values?", n)),
                  "\xC3\x89" "crire cette %lu valeur\u00a0?")
            << n;
    }
    EXPECT_EQ(std::string(TrNIn(french, "Write these %lu value?", "Write these %lu values?", 2)),
              "\xC3\x89" "crire ces %lu valeurs\u00a0?");
    const TextLanguage chinese = TextLanguage::Named("zh_CN");
    EXPECT_STREQ(TrNIn(chinese, "%lu error", "%lu errors", 1), TrNIn(chinese, "%lu error", "%lu errors", 7));
    EXPECT_STREQ(TrNIn(TextLanguage::English(), "%lu error", "%lu errors", 0), "%lu errors");
    // The same English in two contexts: a quality band and a due state.
    EXPECT_NE(std::string(TrCIn(TextLanguage::Named("de"), "quality", "good")), "good");
    EXPECT_STREQ(TrCIn(TextLanguage::Named("de"), "no such context", "good"), "good");
}

TEST(InterfaceLanguages, EachCatalogueAndEnglishInItsOwnName) {
    std::vector<std::string> names;
    std::vector<std::string> ownNames;
    for (const InterfaceLanguage& language : InterfaceLanguages()) {
        names.push_back(language.name);
        ownNames.push_back(language.ownName);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"de", "en", "es", "fr", "zh_CN"}));
    EXPECT_EQ(ownNames, (std::vector<std::string>{"Deutsch", "English", "Español", "Français", "中文（简体）"}));
}

}  // namespace
