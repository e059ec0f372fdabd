#include "language/catalogue_lookup.h"
#include "language/mo_catalogue.h"

#include "tests/language/catalogue_files.h"
#include "tests/support/param_name.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

MoCatalogue Read(const std::string& bytes) {
    auto read = MoCatalogue::Read(bytes);
    if (auto* refusal = std::get_if<MoCatalogue::Refusal>(&read)) {
        ADD_FAILURE() << "refused: " << refusal->reason;
        return std::get<MoCatalogue>(MoCatalogue::Read(FixtureCatalogue("de")));
    }
    return std::move(std::get<MoCatalogue>(read));
}

std::string Text(const char* text) {
    return text == nullptr ? "(none)" : text;
}

const char* const Slope = "Slope";
const char* const Sentence = "Offset was not written: the transmitter did not answer.";
const char* const One = "%lu value differs";
const char* const Many = "%lu values differ";

TEST(MoCatalogue, ReadsTheTextsOfACatalogueMsgfmtMade) {
    const MoCatalogue german = Read(FixtureCatalogue("de"));
    EXPECT_EQ(Text(german.Find(Slope)), "Steilheit");
    EXPECT_EQ(Text(german.Find(Sentence)), "Offset wurde nicht geschrieben: der Messumformer antwortete nicht.");
    EXPECT_EQ(Text(german.Find("Damping %d s")), "Dämpfung %d s");
    EXPECT_EQ(german.HeaderField("Language"), "de");
    EXPECT_EQ(german.HeaderField("Plural-Forms"), "nplurals=2; plural=(n != 1);");
    EXPECT_EQ(german.HeaderField("Missing-Field"), "");
}

TEST(MoCatalogue, HasNoTextForAMissingAFuzzyOrAnUntranslatedEntry) {
    const MoCatalogue german = Read(FixtureCatalogue("de"));
    EXPECT_EQ(german.Find("A text the catalogue does not have"), nullptr);
    // msgfmt leaves fuzzy and untranslated entries out.
    EXPECT_EQ(german.Find("A text still to check"), nullptr);
    EXPECT_EQ(german.Find("A text not yet translated"), nullptr);
    // The header is the translation of "", which is no text of the programs.
    EXPECT_EQ(german.Find(""), nullptr);
    // A key is the whole text: no prefix, no text with more after it.
    EXPECT_EQ(german.Find("Slop"), nullptr);
    EXPECT_EQ(german.Find("Slope "), nullptr);
}

TEST(MoCatalogue, TellsATextInAContextFromTheSameTextWithout) {
    const MoCatalogue german = Read(FixtureCatalogue("de"));
    EXPECT_EQ(Text(german.FindInContext("column", "File")), "Datei");
    EXPECT_EQ(Text(german.FindInContext("menu", "&File")), "&Datei");
    EXPECT_EQ(german.Find("File"), nullptr);
    EXPECT_EQ(german.FindInContext("menu", "File"), nullptr);
    EXPECT_EQ(german.FindInContext("column", "Slope"), nullptr);
}

TEST(MoCatalogue, ReadsBothByteOrders) {
    const MoCatalogue little = Read(FixtureCatalogue("de"));
    const MoCatalogue big = Read(FixtureCatalogue("de-big"));
    ASSERT_NE(FixtureCatalogue("de"), FixtureCatalogue("de-big"));
    EXPECT_EQ(big.Size(), little.Size());
    for (const char* text : {Slope, Sentence, "Damping %d s"}) EXPECT_EQ(Text(big.Find(text)), Text(little.Find(text)));
    EXPECT_EQ(Text(big.FindPlural(One, 5)), "%lu Werte weichen ab");
    EXPECT_EQ(Text(big.FindInContext("column", "File")), "Datei");
}

TEST(MoCatalogue, TextsStayWhereTheyWereWhenTheCatalogueMoves) {
    auto read = MoCatalogue::Read(FixtureCatalogue("de"));
    const char* before = std::get<MoCatalogue>(read).Find(Slope);
    std::vector<MoCatalogue> moved;
    moved.push_back(std::move(std::get<MoCatalogue>(read)));
    EXPECT_EQ(moved.front().Find(Slope), before);
    EXPECT_EQ(Text(before), "Steilheit");
}

// Each language's own rule picks the form, with the catalogue as msgfmt made it.
struct PluralCase {
    const char* name;
    const char* language;
    unsigned long n;
    const char* form;
};

class CataloguePlurals : public testing::TestWithParam<PluralCase> {};

TEST_P(CataloguePlurals, FollowTheLanguagesRule) {
    const PluralCase& row = GetParam();
    const MoCatalogue catalogue = Read(FixtureCatalogue(row.language));
    EXPECT_EQ(Text(LookUpPlural(&catalogue, One, Many, row.n)), row.form);
}

INSTANTIATE_TEST_SUITE_P(
    ByCount, CataloguePlurals,
    testing::Values(PluralCase{"German0", "de", 0, "%lu Werte weichen ab"},
                    PluralCase{"German1", "de", 1, "%lu Wert weicht ab"},
                    PluralCase{"German2", "de", 2, "%lu Werte weichen ab"},
                    PluralCase{"German21", "de", 21, "%lu Werte weichen ab"},
                    PluralCase{"French0IsSingular", "fr", 0, "%lu valeur diffère"},
                    PluralCase{"French1", "fr", 1, "%lu valeur diffère"},
                    PluralCase{"French2", "fr", 2, "%lu valeurs diffèrent"},
                    PluralCase{"French100", "fr", 100, "%lu valeurs diffèrent"},
                    PluralCase{"Spanish0", "es", 0, "%lu valores difieren"},
                    PluralCase{"Spanish1", "es", 1, "%lu valor difiere"},
                    PluralCase{"Spanish2", "es", 2, "%lu valores difieren"},
                    PluralCase{"Chinese0", "zh_CN", 0, "%lu 个值不同"},
                    PluralCase{"Chinese1", "zh_CN", 1, "%lu 个值不同"},
                    PluralCase{"Chinese2", "zh_CN", 2, "%lu 个值不同"},
                    PluralCase{"Chinese1000", "zh_CN", 1000, "%lu 个值不同"}),
    ByName());

// The fixtures follow the programs' own catalogues: the rules of po/LANG.po.
TEST(CataloguePlurals, FixturesHaveTheRulesOfTheProgramsCatalogues) {
    for (const char* language : {"de", "fr", "es", "zh_CN"}) {
        const MoCatalogue program = Read(ProgramCatalogue(language));
        EXPECT_EQ(program.HeaderField("Language"), language);
        EXPECT_EQ(program.HeaderField("Plural-Forms"), Read(FixtureCatalogue(language)).HeaderField("Plural-Forms"))
            << language;
    }
    EXPECT_EQ(Read(ProgramCatalogue("zh_CN")).Plurals().Count(), 1u);
    EXPECT_EQ(Read(ProgramCatalogue("fr")).Plurals().FormFor(0), std::optional<std::size_t>(0));
}

TEST(CatalogueLookup, GivesTheEnglishTextWhereTheCatalogueHasNone) {
    const MoCatalogue german = Read(FixtureCatalogue("de"));
    const char* missing = "A text the catalogue does not have";
    // The English text itself, not a copy: English is the code's own text.
    EXPECT_EQ(LookUp(&german, missing), missing);
    EXPECT_EQ(LookUp(nullptr, Slope), Slope);
    EXPECT_EQ(Text(LookUp(&german, Slope)), "Steilheit");
    EXPECT_EQ(LookUpInContext(&german, "menu", "File"), std::string("File"));
    EXPECT_EQ(Text(LookUpInContext(&german, "menu", "&File")), "&Datei");
    EXPECT_EQ(LookUpInContext(nullptr, "menu", "&File"), std::string("&File"));
    EXPECT_EQ(LookUpPlural(&german, "%lu file", "%lu files", 1), std::string("%lu file"));
    EXPECT_EQ(LookUpPlural(&german, "%lu file", "%lu files", 0), std::string("%lu files"));
    EXPECT_EQ(LookUpPlural(nullptr, One, Many, 1), One);
    EXPECT_EQ(LookUpPlural(nullptr, One, Many, 2), Many);
}

TEST(CatalogueLookup, AFormTheTranslationLacksIsTheEnglishOne) {
    // Chinese has one form; read with German's rule, n = 2 asks for a second.
    std::string bytes = FixtureCatalogue("zh_CN");
    const std::string rule = "nplurals=1; plural=0;";
    const std::size_t at = bytes.find(rule);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, rule.size(), "nplurals=2;plural=n>1");
    const MoCatalogue catalogue = Read(bytes);
    EXPECT_EQ(Text(LookUpPlural(&catalogue, One, Many, 1)), "%lu 个值不同");
    EXPECT_EQ(LookUpPlural(&catalogue, One, Many, 2), Many);
}

TEST(CatalogueLookup, AMalformedRuleIsEnglishs) {
    // French's rule made unreadable: 0 takes the plural, as in English.
    std::string bytes = FixtureCatalogue("fr");
    const std::string rule = "plural=(n > 1);";
    const std::size_t at = bytes.find(rule);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, rule.size(), "plural=(n >)1);");
    const MoCatalogue catalogue = Read(bytes);
    EXPECT_EQ(Text(catalogue.Find(Slope)), "Pente");
    EXPECT_EQ(Text(LookUpPlural(&catalogue, One, Many, 0)), "%lu valeurs diffèrent");
    EXPECT_EQ(Text(LookUpPlural(&catalogue, One, Many, 1)), "%lu valeur diffère");
}

TEST(CatalogueLookup, ACatalogueReplacedStaysAliveForTheTextsItGave) {
    ASSERT_EQ(UseCatalogueBytes(FixtureCatalogue("de"), "de"), std::nullopt);
    EXPECT_EQ(CatalogueNameInUse(), "de");
    const char* german = LookUp(CatalogueInUse(), Slope);
    EXPECT_EQ(Text(german), "Steilheit");
    ASSERT_EQ(UseCatalogueBytes(FixtureCatalogue("fr"), "fr"), std::nullopt);
    EXPECT_EQ(Text(LookUp(CatalogueInUse(), Slope)), "Pente");
    // Read again after the German catalogue gave way: AddressSanitizer sees a freed one.
    EXPECT_EQ(Text(german), "Steilheit");
    UseCatalogue(nullptr, {});
    EXPECT_EQ(CatalogueInUse(), nullptr);
    EXPECT_EQ(CatalogueNameInUse(), "");
    EXPECT_EQ(LookUp(CatalogueInUse(), Slope), Slope);
}

// Damaged catalogues: each refused with its reason, English in use instead.
std::uint32_t WordAt(const std::string& bytes, std::size_t at) {
    std::uint32_t word = 0;
    for (std::size_t index = 0; index < 4; ++index)
        word |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + index])) << (8 * index);
    return word;
}

void PutWord(std::string& bytes, std::size_t at, std::uint32_t word) {
    for (std::size_t index = 0; index < 4; ++index)
        bytes[at + index] = static_cast<char>((word >> (8 * index)) & 0xFFu);
}

// The offsets of a little-endian catalogue's tables.
std::size_t Originals(const std::string& bytes) {
    return WordAt(bytes, 12);
}
std::size_t Translations(const std::string& bytes) {
    return WordAt(bytes, 16);
}
std::size_t Size(const std::string& bytes) {
    return bytes.size();
}

struct DamageCase {
    const char* name;
    std::function<void(std::string&)> damage;
    const char* reason;
};

class DamagedCatalogues : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedCatalogues, AreRefusedAndEnglishIsUsed) {
    const DamageCase& row = GetParam();
    std::string bytes = FixtureCatalogue("de");
    ASSERT_GT(bytes.size(), 100u);
    row.damage(bytes);
    auto read = MoCatalogue::Read(bytes);
    ASSERT_TRUE(std::holds_alternative<MoCatalogue::Refusal>(read)) << "read a damaged catalogue";
    EXPECT_NE(std::get<MoCatalogue::Refusal>(read).reason.find(row.reason), std::string::npos)
        << std::get<MoCatalogue::Refusal>(read).reason;
    ASSERT_EQ(UseCatalogueBytes(FixtureCatalogue("de"), "de"), std::nullopt);
    EXPECT_NE(UseCatalogueBytes(bytes, "de"), std::nullopt);
    EXPECT_EQ(CatalogueInUse(), nullptr);
    EXPECT_EQ(LookUp(CatalogueInUse(), Slope), Slope);
    EXPECT_EQ(LookUpPlural(CatalogueInUse(), One, Many, 2), Many);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedCatalogues,
    testing::Values(
        DamageCase{"Empty", [](std::string& b) { b.clear(); }, "shorter"},
        DamageCase{"ShorterThanTheHeader", [](std::string& b) { b.resize(27); }, "shorter"},
        DamageCase{"WrongMagic", [](std::string& b) { b[0] = 'X'; }, "magic"},
        DamageCase{"AnotherFormat", [](std::string& b) { b.replace(0, 4, "\x7F" "ELF"); }, "magic"},
        DamageCase{"UnknownRevision", [](std::string& b) { PutWord(b, 4, 0x00020000u); }, "revision"},
        DamageCase{"CountBeyondTheFile", [](std::string& b) { PutWord(b, 8, 0x10000000u); }, "tables reach beyond"},
        DamageCase{"CountAtTheLimit", [](std::string& b) { PutWord(b, 8, 0xFFFFFFFFu); }, "tables reach beyond"},
        DamageCase{"OriginalsBeyondTheFile",
                   [](std::string& b) { PutWord(b, 12, static_cast<std::uint32_t>(Size(b))); }, "tables reach beyond"},
        DamageCase{"TranslationsAtTheTopOfTheAddresses", [](std::string& b) { PutWord(b, 16, 0xFFFFFFF8u); },
                   "tables reach beyond"},
        DamageCase{"TextOffsetBeyondTheFile",
                   [](std::string& b) { PutWord(b, Originals(b) + 8 + 4, static_cast<std::uint32_t>(Size(b))); },
                   "beyond the end"},
        DamageCase{"TextOffsetThatWrapsIn32Bits",
                   [](std::string& b) {
                       PutWord(b, Originals(b) + 8, 0x100u);
                       PutWord(b, Originals(b) + 8 + 4, 0xFFFFFFF0u);
                   },
                   "beyond the end"},
        DamageCase{"TranslationLengthBeyondTheFile",
                   [](std::string& b) { PutWord(b, Translations(b) + 8, static_cast<std::uint32_t>(Size(b))); },
                   "beyond the end"},
        DamageCase{"LengthShortOfTheNul",
                   [](std::string& b) {
                       const std::size_t at = Translations(b) + 8;
                       PutWord(b, at, WordAt(b, at) - 1);
                   },
                   "does not end"},
        DamageCase{"CutInTheMiddle", [](std::string& b) { b.resize(b.size() / 2); }, "beyond the end"},
        DamageCase{"LastByteCut", [](std::string& b) { b.pop_back(); }, "beyond the end"},
        DamageCase{"TranslationNotUtf8",
                   [](std::string& b) { b[b.find("Steilheit")] = static_cast<char>(0xFF); }, "not UTF-8"},
        DamageCase{"TranslationWithALoneContinuationByte",
                   [](std::string& b) { b[b.find("Steilheit") + 1] = static_cast<char>(0x80); }, "not UTF-8"},
        DamageCase{"TranslationWithAnOverlongForm",
                   [](std::string& b) { b.replace(b.find("Steilheit"), 2, "\xC0\xAF"); }, "not UTF-8"},
        DamageCase{"TranslationWithASurrogate",
                   [](std::string& b) { b.replace(b.find("Steilheit"), 3, "\xED\xA0\x80"); }, "not UTF-8"},
        DamageCase{"TranslationCutInACharacter",
                   [](std::string& b) {
                       // "Dämpfung %d s": the ä's second byte made the text's end.
                       const std::size_t at = b.find("D\xC3\xA4mpfung");
                       b.replace(at, 3, "DD\xC3");
                   },
                   "not UTF-8"},
        DamageCase{"AnotherCharacterSet",
                   [](std::string& b) { b.replace(b.find("charset=UTF-8"), 13, "charset=CP850"); }, "not in UTF-8"}),
    ByName());

}  // namespace
