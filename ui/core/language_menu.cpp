/*
 * Builds the texts of the language menu with a distinct mnemonic for each item while letters last,
 * reads a mnemonic back from a text, and finds the item to check for a setting. The texts are
 * UTF-8, and only ASCII letters and digits serve as mnemonics, compared in upper case.
 */
#include "ui/core/language_menu.h"

#include "language/language_choice.h"

#include <algorithm>
#include <optional>

namespace {

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The bytes of a multi-byte UTF-8 character lie outside these ranges, so a '&' is never put inside
// one.
bool IsAsciiLetterOrDigit(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Where in `text` the first letter free of `taken` stands.
std::optional<std::size_t> FreeLetter(std::string_view text, const std::string& taken) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (IsAsciiLetterOrDigit(text[at]) && taken.find(Upper(text[at])) == std::string::npos) return at;
    }
    return std::nullopt;
}

std::string EscapedAmpersands(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        if (c == '&') escaped += '&';
        escaped += c;
    }
    return escaped;
}

}  // namespace

std::vector<std::string> LanguageItemTexts(const std::vector<LanguageItem>& languages, std::string taken) {
    static constexpr std::string_view Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::vector<std::string> texts;
    for (const LanguageItem& language : languages) {
        // Doubled before the search, so that the position found is valid in the text the mnemonic
        // goes into.
        const std::string shown = EscapedAmpersands(language.ownName);
        std::string text = shown;
        if (const std::optional<std::size_t> at = FreeLetter(shown, taken)) {
            // With "D" taken, "Deutsch" becomes "D&eutsch" and E is taken for the items after it.
            taken += Upper(shown[*at]);
            text.insert(*at, 1, '&');
        } else {
            std::optional<std::size_t> other = FreeLetter(language.name, taken);
            // `from` must be settled before `other` is searched again, since it names the string
            // that `other` indexes.
            const std::string_view from = other ? std::string_view(language.name) : Alphabet;
            if (!other) other = FreeLetter(Alphabet, taken);
            if (other) {
                taken += Upper(from[*other]);
                text += "(&";
                text += Upper(from[*other]);
                text += ')';
            }
        }
        texts.push_back(text);
    }
    return texts;
}

char MnemonicOf(std::string_view text) {
    // Stops one short of the end, so a last '&' with nothing after it is no mnemonic.
    for (std::size_t at = 0; at + 1 < text.size(); ++at) {
        if (text[at] != '&') continue;
        if (text[at + 1] != '&') return Upper(text[at + 1]);
        ++at;  // "&&" is an '&' shown
    }
    return '\0';
}

int CheckedLanguage(std::string_view setting, const std::vector<std::string>& names) {
    if (setting == SystemLanguageSetting) return -1;
    const std::string speaking = CatalogueFor(setting, names);
    const auto found = std::find(names.begin(), names.end(), speaking);
    if (speaking.empty() || found == names.end()) return -1;
    return static_cast<int>(found - names.begin());
}
