#pragma once

#include <string>

// The language a text is made in, where it is not always the one in use:
// the technician's (the default, Tr's), English (what files, the history
// and machine-readable output keep), or a catalogue's named apart (a
// certificate in the customer's language, whatever the interface speaks).
class TextLanguage {
public:
    // The language in use.
    TextLanguage() = default;
    static TextLanguage English() { return TextLanguage(std::string()); }
    // The catalogue that speaks `name` ("de", "zh_CN"; "de_AT" is "de"),
    // English for "en" and for a language without a catalogue.
    static TextLanguage Named(const std::string& name);

    bool InUse() const { return !named; }
    // The catalogue's name ("de", "zh_CN"), "" for English; for the
    // language in use, the one in use.
    std::string Name() const;
    // Its tag for a document (HTML's lang): "de", "zh-CN", "en".
    std::string Tag() const;

private:
    explicit TextLanguage(std::string catalogue) : named(true), name(std::move(catalogue)) {}
    bool named{};
    std::string name;
};

// The texts of translation.h in `language`: the English text where its
// catalogue has none. Each returns UTF-8 valid for the program's life.
[[gnu::format_arg(2)]] const char* TrIn(const TextLanguage& language, const char* text);
[[gnu::format_arg(2), gnu::format_arg(3)]] const char* TrNIn(const TextLanguage& language, const char* one,
                                                             const char* many, unsigned long n);
[[gnu::format_arg(3)]] const char* TrCIn(const TextLanguage& language, const char* context, const char* text);
