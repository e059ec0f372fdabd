#include "language/mo_catalogue.h"

#include <cstdint>
#include <utility>

namespace {

constexpr std::uint32_t Magic = 0x950412deu;
constexpr std::size_t HeaderSize = 28;
// gettext's separator of a context and its text in an entry's key.
constexpr char ContextSeparator = '\x04';

// Well-formed UTF-8: no stray continuation byte, no overlong form, no
// surrogate, nothing beyond U+10FFFF.
bool IsUtf8(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        std::size_t length = 0;
        std::uint32_t code = 0;
        if (lead < 0x80) {
            ++at;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07u;
        } else {
            return false;
        }
        if (text.size() - at < length) return false;
        for (std::size_t next = 1; next < length; ++next) {
            const auto byte = static_cast<unsigned char>(text[at + next]);
            if ((byte & 0xC0u) != 0x80u) return false;
            code = (code << 6) | (byte & 0x3Fu);
        }
        const std::uint32_t least = length == 3 ? 0x800u : 0x10000u;
        if (length > 2 && code < least) return false;
        if (code >= 0xD800u && code <= 0xDFFFu) return false;
        if (code > 0x10FFFFu) return false;
        at += length;
    }
    return true;
}

class ByteReader {
public:
    ByteReader(const std::string& file, bool mostSignificantFirst) : bytes(file), bigEndian(mostSignificantFirst) {}

    // The 32-bit word at `offset`, which the caller has checked lies inside.
    std::uint32_t Word(std::size_t offset) const {
        std::uint32_t word = 0;
        for (std::size_t index = 0; index < 4; ++index) {
            const auto byte = static_cast<unsigned char>(bytes[offset + (bigEndian ? index : 3 - index)]);
            word = (word << 8) | byte;
        }
        return word;
    }

private:
    const std::string& bytes;
    bool bigEndian;
};

struct Span {
    std::size_t offset;
    std::size_t length;
};

std::string_view Field(std::string_view header, std::string_view name) {
    std::size_t line = 0;
    while (line < header.size()) {
        std::size_t end = header.find('\n', line);
        if (end == std::string_view::npos) end = header.size();
        const std::string_view text = header.substr(line, end - line);
        if (text.size() > name.size() && text.substr(0, name.size()) == name && text[name.size()] == ':') {
            std::string_view value = text.substr(name.size() + 1);
            while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
            while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r'))
                value.remove_suffix(1);
            return value;
        }
        line = end + 1;
    }
    return {};
}

bool IsUtf8Charset(std::string_view contentType) {
    const std::size_t at = contentType.find("charset=");
    if (at == std::string_view::npos) return true;
    std::string charset(contentType.substr(at + 8));
    for (char& c : charset) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    const std::size_t end = charset.find_first_of("; ");
    if (end != std::string::npos) charset.erase(end);
    return charset == "UTF-8" || charset == "UTF8";
}

}  // namespace

std::variant<MoCatalogue, MoCatalogue::Refusal> MoCatalogue::Read(std::string file) {
    const auto refused = [](std::string reason) { return Refusal{std::move(reason)}; };
    // On the heap first: the readers and the entries' views point into it.
    auto stored = std::make_unique<const std::string>(std::move(file));
    const std::string& bytes = *stored;
    if (bytes.size() < HeaderSize) return refused("shorter than a catalogue's header");
    const ByteReader little(bytes, false);
    const ByteReader big(bytes, true);
    bool bigEndian = false;
    if (little.Word(0) == Magic) {
        bigEndian = false;
    } else if (big.Word(0) == Magic) {
        bigEndian = true;
    } else {
        return refused("not a GNU message catalogue (magic number)");
    }
    const ByteReader& word = bigEndian ? big : little;
    if ((word.Word(4) >> 16) > 1) return refused("a revision of the format this program does not know");
    // All in 64 bits: no sum of two words wraps.
    const std::uint64_t size = bytes.size();
    const std::uint64_t count = word.Word(8);
    const std::uint64_t originals = word.Word(12);
    const std::uint64_t translations = word.Word(16);
    if (originals + count * 8 > size || translations + count * 8 > size)
        return refused("its tables reach beyond the end of the file");

    // Each text's span, its NUL inside the file.
    std::string_view reason;
    const auto text = [&](std::uint64_t table, std::uint64_t index, Span& span) {
        const std::uint64_t length = word.Word(static_cast<std::size_t>(table + index * 8));
        const std::uint64_t offset = word.Word(static_cast<std::size_t>(table + index * 8 + 4));
        if (offset + length >= size) {
            reason = "a text reaches beyond the end of the file";
            return false;
        }
        if (bytes[static_cast<std::size_t>(offset + length)] != '\0') {
            reason = "a text does not end where its length says";
            return false;
        }
        span = {static_cast<std::size_t>(offset), static_cast<std::size_t>(length)};
        return true;
    };

    MoCatalogue catalogue;
    for (std::uint64_t index = 0; index < count; ++index) {
        Span original{};
        Span translation{};
        if (!text(originals, index, original) || !text(translations, index, translation))
            return refused(std::string(reason));
        const std::string_view translated(bytes.data() + translation.offset, translation.length);
        if (!IsUtf8(translated)) return refused("a translation is not UTF-8");
        // The key is the singular; a plural entry's English plural follows its NUL.
        std::string_view key(bytes.data() + original.offset, original.length);
        key = key.substr(0, key.find('\0'));
        Entry entry;
        for (std::size_t form = 0; form <= translation.length;) {
            std::size_t end = translated.find('\0', form);
            if (end == std::string_view::npos) end = translation.length;
            entry.forms.push_back(translation.offset + form);
            form = end + 1;
        }
        if (key.empty()) catalogue.header = translated;
        catalogue.entries.emplace(key, std::move(entry));
    }
    if (!IsUtf8Charset(Field(catalogue.header, "Content-Type"))) return refused("its texts are not in UTF-8");
    const std::string_view rule = Field(catalogue.header, "Plural-Forms");
    if (!rule.empty()) {
        if (auto plurals = PluralForms::Read(rule)) catalogue.plurals = std::move(*plurals);
    }
    catalogue.entries.erase(std::string_view());
    catalogue.bytes = std::move(stored);
    return catalogue;
}

const char* MoCatalogue::Find(std::string_view text) const {
    const auto found = entries.find(text);
    if (found == entries.end()) return nullptr;
    const char* translation = bytes->data() + found->second.forms.front();
    // An empty translation is none: gettext gives the English text then.
    return *translation == '\0' ? nullptr : translation;
}

const char* MoCatalogue::FindInContext(std::string_view context, std::string_view text) const {
    std::string key;
    key.reserve(context.size() + 1 + text.size());
    key.append(context).append(1, ContextSeparator).append(text);
    return Find(key);
}

const char* MoCatalogue::FindPlural(std::string_view one, unsigned long n) const {
    const auto found = entries.find(one);
    if (found == entries.end()) return nullptr;
    const std::optional<std::size_t> form = plurals.FormFor(n);
    if (!form || *form >= found->second.forms.size()) return nullptr;
    const char* translation = bytes->data() + found->second.forms[*form];
    return *translation == '\0' ? nullptr : translation;
}

std::string MoCatalogue::HeaderField(std::string_view name) const {
    return std::string(Field(header, name));
}
