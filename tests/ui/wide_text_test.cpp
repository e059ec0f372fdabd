// UTF-8 and UTF-16 both ways through the system's conversion, as the file
// names and messages of the tool take them: text in any script passes
// whole, and text that is not valid in its encoding gives nothing; what a
// window shows, its broken sequences as U+FFFD.
#include "ui/wide_text.h"

#include "tests/support/param_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ValidText {
    const char* name;
    std::string utf8;
    std::wstring utf16;
};

void PrintTo(const ValidText& row, std::ostream* os) { *os << row.name; }

class ValidTexts : public testing::TestWithParam<ValidText> {};

TEST_P(ValidTexts, PassWholeBothWays) {
    EXPECT_EQ(Utf16FromUtf8(GetParam().utf8), GetParam().utf16);
    EXPECT_EQ(Utf8FromUtf16(GetParam().utf16), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ValidTexts,
    testing::Values(
        ValidText{"Empty", "", L""},
        ValidText{"Ascii", "C:\\VQ8\\trace.txt", L"C:\\VQ8\\trace.txt"},
        // Latin with umlauts, Greek and Chinese: two and three bytes a character.
        ValidText{"ThreeScripts",
                  "\xC3\x9C" "berpr\xC3\xBC" "fung \xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1 \xE6\xB8\xAC\xE8\xA9\xA6",
                  L"\u00DCberpr\u00FCfung \u03A9\u03BC\u03AD\u03B3\u03B1 \u6E2C\u8A66"},
        // Outside the basic plane: four bytes, a surrogate pair.
        ValidText{"SurrogatePair", "x\xF0\x9F\x98\x80.json", L"x\xD83D\xDE00.json"}),
    ByName());

struct InvalidUtf8 {
    const char* name;
    std::string text;
};

void PrintTo(const InvalidUtf8& row, std::ostream* os) { *os << row.name; }

class InvalidUtf8Texts : public testing::TestWithParam<InvalidUtf8> {};

TEST_P(InvalidUtf8Texts, GiveNothing) {
    EXPECT_EQ(Utf16FromUtf8(GetParam().text), std::nullopt);
}

// What a window shows cannot refuse: a broken sequence shows as U+FFFD, the rest whole.
TEST_P(InvalidUtf8Texts, ShowTheirBrokenSequencesAsReplacements) {
    const std::wstring shown = WideText(GetParam().text);
    EXPECT_NE(shown.find(L'\xFFFD'), std::wstring::npos);
    for (const char letter : GetParam().text) {
        if (static_cast<unsigned char>(letter) >= 0x80) continue;
        EXPECT_NE(shown.find(static_cast<wchar_t>(letter)), std::wstring::npos) << "the letters around it stay";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InvalidUtf8Texts,
    testing::Values(InvalidUtf8{"CutSequence", "ab\xC3"},
                    InvalidUtf8{"LoneContinuation", "a\x80" "b"},
                    InvalidUtf8{"Overlong", "\xC0\xAF"},
                    // A code page's byte, as an ANSI name would bring it.
                    InvalidUtf8{"Latin1Byte", "\xDC" "berpr\xFC" "fung"}),
    ByName());

TEST(InvalidUtf16Texts, LoneSurrogatesGiveNothing) {
    EXPECT_EQ(Utf8FromUtf16(L"name\xD800.txt"), std::nullopt);
    EXPECT_EQ(Utf8FromUtf16(L"\xDE00"), std::nullopt);
}

TEST(InvalidUtf16Texts, AWindowsLoneSurrogateReadsAsAReplacement) {
    EXPECT_EQ(Utf8Text(L"name\xD800.txt"), "name\xEF\xBF\xBD.txt");
    EXPECT_EQ(WideText(static_cast<const char*>(nullptr)), L"");
}

}  // namespace
