#pragma once

#include "language/plural_forms.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

// A message catalogue in GNU gettext's binary format, the .mo file that
// msgfmt makes from a translator's .po file: its translations by English
// text (a text in a context as "context\x04text"), the plural forms of
// each and the catalogue's rule for them. The bytes are outside input:
// every offset and length is checked before use, and a catalogue that is
// not whole and UTF-8 is refused. The catalogue keeps its own copy of the
// bytes, so the texts it gives stay valid as long as it does (moved or not).
class MoCatalogue {
public:
    // Why a catalogue was refused, for a message.
    struct Refusal {
        std::string reason;
    };
    static std::variant<MoCatalogue, Refusal> Read(std::string file);

    // The translation of `text`, or nullptr when the catalogue has none.
    const char* Find(std::string_view text) const;
    // The translation of `text` in `context` (gettext's msgctxt).
    const char* FindInContext(std::string_view context, std::string_view text) const;
    // The form for `n` of the entry whose English singular is `one`, or
    // nullptr when the catalogue has no such entry, no such form, or a rule
    // that cannot be evaluated for `n`.
    const char* FindPlural(std::string_view one, unsigned long n) const;

    // The catalogue's header entry (the translation of ""), by field name:
    // "Language", "Plural-Forms"; empty when it has no such field.
    std::string HeaderField(std::string_view name) const;
    const PluralForms& Plurals() const { return plurals; }
    std::size_t Size() const { return entries.size(); }

private:
    MoCatalogue() = default;

    // The forms of a translation, each a NUL-terminated text in `bytes`.
    struct Entry {
        std::vector<std::size_t> forms;
    };
    // On the heap, so that the views into it stay where they are when the
    // catalogue moves.
    std::unique_ptr<const std::string> bytes;
    std::unordered_map<std::string_view, Entry> entries;
    std::string_view header;
    PluralForms plurals;
};
