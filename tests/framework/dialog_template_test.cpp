#include "framework/dialog_template.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// An extended dialog template as the resource compiler writes a DIALOGEX,
// its header only (the items follow, untouched by the text size).
class TemplateWriter {
public:
    TemplateWriter& Word(std::uint16_t value) {
        bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(value >> 8));
        return *this;
    }
    TemplateWriter& DoubleWord(std::uint32_t value) {
        return Word(static_cast<std::uint16_t>(value & 0xFFFF)).Word(static_cast<std::uint16_t>(value >> 16));
    }
    TemplateWriter& Text(const std::u16string& text) {
        for (const char16_t unit : text) Word(static_cast<std::uint16_t>(unit));
        return Word(0);
    }
    // dlgVer, signature, helpID, exStyle, style, cDlgItems, x, y, cx, cy.
    TemplateWriter& Header(std::uint32_t style, std::uint32_t exStyle, std::uint16_t cx, std::uint16_t cy) {
        return Word(1).Word(0xFFFF).DoubleWord(0).DoubleWord(exStyle).DoubleWord(style).Word(0).Word(59).Word(50).Word(
            cx).Word(cy);
    }

    std::vector<std::uint8_t> bytes;
};

// DS_SHELLFONT (DS_SETFONT | DS_FIXEDSYS) with a caption, as the tool's templates.
constexpr std::uint32_t ShellFontDialog = 0x00C800C8;
constexpr std::uint32_t DialogWithoutFont = 0x00C80080;

std::vector<std::uint8_t> ProbeLikeTemplate() {
    TemplateWriter writer;
    writer.Header(ShellFontDialog, 0x00000001, 120, 39).Word(0).Word(0).Text(u"Probe");
    writer.Word(8).Word(400).Word(0x0100).Text(u"MS Shell Dlg 2");
    // The start of an item: DWORD-aligned helpID, exStyle, style.
    writer.Word(0).DoubleWord(0).DoubleWord(0).DoubleWord(0x50030000);
    return writer.bytes;
}

TEST(DialogTemplateFont, ReadsTheFontAndTheSizeOfAShellFontTemplate) {
    const std::vector<std::uint8_t> bytes = ProbeLikeTemplate();
    const auto font = ReadDialogTemplateFont(bytes.data(), bytes.size());
    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(font->style, ShellFontDialog);
    EXPECT_EQ(font->exStyle, 1u);
    EXPECT_EQ(font->widthUnits, 120);
    EXPECT_EQ(font->heightUnits, 39);
    EXPECT_EQ(font->points, 8);
    EXPECT_EQ(font->weight, 400);
    EXPECT_FALSE(font->italic);
    EXPECT_EQ(font->charset, 1);
    EXPECT_EQ(font->face, u"MS Shell Dlg 2");
    // Past the fixed part, the empty menu and class and "Probe" with its end.
    EXPECT_EQ(font->pointsOffset, 26u + 2 + 2 + 12);
}

// Menus and classes by ordinal and by name move the font further on.
TEST(DialogTemplateFont, FindsTheFontPastAMenuAndAClassOfEachKind) {
    TemplateWriter byOrdinal;
    byOrdinal.Header(ShellFontDialog, 0, 200, 100).Word(0xFFFF).Word(7).Text(u"Vq8Dialog").Text(u"");
    byOrdinal.Word(12).Word(700).Word(0x0001).Text(u"Tahoma");
    const auto font = ReadDialogTemplateFont(byOrdinal.bytes.data(), byOrdinal.bytes.size());
    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(font->pointsOffset, 26u + 4 + 20 + 2);
    EXPECT_EQ(font->points, 12);
    EXPECT_EQ(font->weight, 700);
    EXPECT_TRUE(font->italic);
    EXPECT_EQ(font->charset, 0);
    EXPECT_EQ(font->face, u"Tahoma");
}

TEST(DialogTemplateFont, RefusesTemplatesWithoutAFontOfTheirOwn) {
    TemplateWriter withoutFont;
    withoutFont.Header(DialogWithoutFont, 0, 120, 39).Word(0).Word(0).Text(u"Probe");
    EXPECT_FALSE(ReadDialogTemplateFont(withoutFont.bytes.data(), withoutFont.bytes.size()).has_value());
    // A DLGTEMPLATE (not extended) starts with its style.
    TemplateWriter standard;
    standard.DoubleWord(ShellFontDialog).DoubleWord(0).Word(0).Word(0).Word(0).Word(120).Word(39).Word(0).Word(0);
    EXPECT_FALSE(ReadDialogTemplateFont(standard.bytes.data(), standard.bytes.size()).has_value());
    EXPECT_FALSE(ReadDialogTemplateFont(nullptr, 0).has_value());
}

// A template cut short anywhere before its face's end is refused, never read past.
TEST(DialogTemplateFont, RefusesATemplateCutShortAnywhere) {
    const std::vector<std::uint8_t> bytes = ProbeLikeTemplate();
    const auto whole = ReadDialogTemplateFont(bytes.data(), bytes.size());
    ASSERT_TRUE(whole.has_value());
    const std::size_t faceEnd = whole->pointsOffset + 6 + 2 * (whole->face.size() + 1);
    for (std::size_t size = 0; size < faceEnd; ++size) {
        const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_FALSE(ReadDialogTemplateFont(cut.data(), cut.size()).has_value()) << size << " bytes";
    }
    EXPECT_TRUE(ReadDialogTemplateFont(bytes.data(), faceEnd).has_value());
}

TEST(DialogTemplateFont, ACopyWithOtherPointsDiffersInThemAlone) {
    const std::vector<std::uint8_t> bytes = ProbeLikeTemplate();
    const auto font = ReadDialogTemplateFont(bytes.data(), bytes.size());
    ASSERT_TRUE(font.has_value());
    const std::vector<std::uint8_t> larger = WithDialogPoints(bytes.data(), bytes.size(), *font, 300);
    ASSERT_EQ(larger.size(), bytes.size());
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        if (at == font->pointsOffset || at == font->pointsOffset + 1) continue;
        EXPECT_EQ(larger[at], bytes[at]) << at;
    }
    const auto read = ReadDialogTemplateFont(larger.data(), larger.size());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->points, 300);
    EXPECT_EQ(read->face, u"MS Shell Dlg 2");
    // A size a WORD cannot hold leaves the copy as it was.
    EXPECT_EQ(WithDialogPoints(bytes.data(), bytes.size(), *font, 70000), bytes);
}

}  // namespace
