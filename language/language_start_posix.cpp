#include "language/language_start.h"

#include "language/text_domain.h"

#include <libintl.h>

#include <clocale>
#include <string_view>

void StartLanguage() {
    std::setlocale(LC_MESSAGES, "");
    // The build's own folder, or /usr/share/locale for the package (CMake's VQ8_LOCALE_DIR).
    bindtextdomain(TextDomain, VQ8_LOCALE_DIR);
    bind_textdomain_codeset(TextDomain, "UTF-8");
}

std::string LanguageInUse() {
    // The catalogue's header entry is the translation of ""; without a catalogue it is "".
    const std::string header = std::string("\n") + dgettext(TextDomain, "");
    constexpr std::string_view field = "\nLanguage: ";
    const std::size_t at = header.find(field);
    if (at == std::string::npos) return {};
    const std::size_t begin = at + field.size();
    return header.substr(begin, header.find('\n', begin) - begin);
}
