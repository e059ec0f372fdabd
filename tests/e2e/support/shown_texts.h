#pragma once

// What the tool means to show in an interface language: an English text
// through the language's catalogue as the Windows build carries it
// (build/windows/locale/LANG/LC_MESSAGES/vq8config.mo), the English itself
// for English or a text the catalogue lacks; a translated format filled
// with its figures, or as a pattern that any figures match.
#include "language/catalogue_lookup.h"
#include "language/mo_catalogue.h"
#include "tests/e2e/support/wine_process.h"

#include <cstddef>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <variant>

class ShownTexts {
public:
    // `language` a catalogue's name ("de", "zh_CN"); empty for English.
    explicit ShownTexts(const std::string& language) : name(language) {
        if (language.empty()) return;
        std::ifstream file(WindowsBuildDir() + "/locale/" + language + "/LC_MESSAGES/vq8config.mo", std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        std::variant<MoCatalogue, MoCatalogue::Refusal> read = MoCatalogue::Read(bytes.str());
        if (MoCatalogue* found = std::get_if<MoCatalogue>(&read)) catalogue = std::make_unique<MoCatalogue>(std::move(*found));
    }
    // English, or a language whose catalogue was read.
    bool Ready() const { return name.empty() || catalogue != nullptr; }
    const std::string& Language() const { return name; }

    std::string operator()(const std::string& english) const { return LookUp(catalogue.get(), english.c_str()); }
    std::string Plural(const char* one, const char* many, unsigned long n) const {
        return LookUpPlural(catalogue.get(), one, many, n);
    }
    std::string InContext(const char* context, const char* english) const {
        return LookUpInContext(catalogue.get(), context, english);
    }

private:
    std::string name;
    std::unique_ptr<MoCatalogue> catalogue;
};

// A printf directive's length at `at` of `format` ("%s", "%ld", "%.0f"); 0 for none.
inline std::size_t DirectiveAt(const std::string& format, std::size_t at) {
    static const std::regex directive("^%[-.0-9]*l?[sdfu]");
    std::smatch found;
    const std::string rest = format.substr(at);
    return std::regex_search(rest, found, directive) ? static_cast<std::size_t>(found.length(0)) : 0;
}

// A translated format with its directives filled in order by `values`, "%%" as "%".
inline std::string Filled(const std::string& format, std::initializer_list<std::string> values) {
    std::string text;
    auto value = values.begin();
    for (std::size_t at = 0; at < format.size();) {
        if (format.compare(at, 2, "%%") == 0) {
            text += '%';
            at += 2;
        } else if (const std::size_t length = DirectiveAt(format, at); length > 0 && value != values.end()) {
            text += *value++;
            at += length;
        } else {
            text += format[at++];
        }
    }
    return text;
}

// A regular expression of a translated format: its text as it is, each directive any text.
inline std::string Pattern(const std::string& format) {
    static const std::string special = R"(\^$.|?*+()[]{})";
    std::string pattern;
    for (std::size_t at = 0; at < format.size();) {
        if (format.compare(at, 2, "%%") == 0) {
            pattern += '%';
            at += 2;
            continue;
        }
        if (const std::size_t length = DirectiveAt(format, at)) {
            pattern += ".+";
            at += length;
            continue;
        }
        if (special.find(format[at]) != std::string::npos) pattern += '\\';
        pattern += format[at++];
    }
    return pattern;
}
