#include "framework/dialog_template.h"

namespace {

// DS_SETFONT: the template holds a font after its title.
constexpr std::uint32_t SetFontStyle = 0x40;
// The fixed part of DLGTEMPLATEEX: dlgVer, signature, helpID, exStyle,
// style, cDlgItems, x, y, cx, cy.
constexpr std::size_t FixedHeaderSize = 26;

// Little-endian words of the template, each read only inside it.
class TemplateBytes {
public:
    TemplateBytes(const std::uint8_t* data, std::size_t length) : bytes(data), size(length) {}

    bool Word(std::size_t at, std::uint16_t& value) const {
        if (at + 2 > size) return false;
        value = static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
        return true;
    }
    bool DoubleWord(std::size_t at, std::uint32_t& value) const {
        std::uint16_t low = 0, high = 0;
        if (!Word(at, low) || !Word(at + 2, high)) return false;
        value = low | (static_cast<std::uint32_t>(high) << 16);
        return true;
    }
    // Past a zero-terminated UTF-16 string at `at`, which it adds to `text` when given.
    bool SkipString(std::size_t& at, std::u16string* text = nullptr) const {
        for (std::uint16_t unit = 1; unit != 0; at += 2) {
            if (!Word(at, unit)) return false;
            if (text != nullptr && unit != 0) text->push_back(static_cast<char16_t>(unit));
        }
        return true;
    }
    bool Byte(std::size_t at, std::uint8_t& value) const {
        if (at >= size) return false;
        value = bytes[at];
        return true;
    }
    // Past a menu or class field: none (0), an ordinal (0xFFFF and a word) or a name.
    bool SkipNameOrOrdinal(std::size_t& at) const {
        std::uint16_t first = 0;
        if (!Word(at, first)) return false;
        if (first == 0) {
            at += 2;
            return true;
        }
        if (first == 0xFFFF) {
            at += 4;
            return at <= size;
        }
        return SkipString(at);
    }

private:
    const std::uint8_t* bytes;
    std::size_t size;
};

}  // namespace

std::optional<DialogTemplateFont> ReadDialogTemplateFont(const std::uint8_t* bytes, std::size_t size) {
    if (bytes == nullptr) return std::nullopt;
    const TemplateBytes in(bytes, size);
    std::uint16_t version = 0, signature = 0, width = 0, height = 0, points = 0, weight = 0;
    std::uint8_t italic = 0;
    DialogTemplateFont font{};
    if (!in.Word(0, version) || !in.Word(2, signature) || version != 1 || signature != 0xFFFF) return std::nullopt;
    if (!in.DoubleWord(8, font.exStyle) || !in.DoubleWord(12, font.style) || !in.Word(22, width) ||
        !in.Word(24, height)) {
        return std::nullopt;
    }
    if ((font.style & SetFontStyle) == 0) return std::nullopt;
    std::size_t at = FixedHeaderSize;
    if (!in.SkipNameOrOrdinal(at) || !in.SkipNameOrOrdinal(at) || !in.SkipString(at)) return std::nullopt;
    font.pointsOffset = at;
    std::size_t faceAt = at + 6;
    if (!in.Word(at, points) || !in.Word(at + 2, weight) || !in.Byte(at + 4, italic) || !in.Byte(at + 5, font.charset) ||
        !in.SkipString(faceAt, &font.face)) {
        return std::nullopt;
    }
    // The template's cx and cy are signed shorts.
    font.widthUnits = static_cast<std::int16_t>(width);
    font.heightUnits = static_cast<std::int16_t>(height);
    font.points = points;
    font.weight = weight;
    font.italic = italic != 0;
    return font;
}

std::vector<std::uint8_t> WithDialogPoints(const std::uint8_t* bytes, std::size_t size, const DialogTemplateFont& font,
                                           int points) {
    std::vector<std::uint8_t> copy(bytes, bytes + size);
    if (font.pointsOffset + 2 <= copy.size() && points > 0 && points <= 0xFFFF) {
        copy[font.pointsOffset] = static_cast<std::uint8_t>(points & 0xFF);
        copy[font.pointsOffset + 1] = static_cast<std::uint8_t>((points >> 8) & 0xFF);
    }
    return copy;
}
