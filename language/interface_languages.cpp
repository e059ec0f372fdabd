#include "language/interface_languages.h"

#include "language/catalogue_source.h"
#include "language/text_language.h"

#include <algorithm>

std::vector<InterfaceLanguage> InterfaceLanguages() {
    std::vector<std::string> names = AvailableCatalogues();
    names.emplace_back("en");
    std::sort(names.begin(), names.end());
    std::vector<InterfaceLanguage> languages;
    for (const std::string& name : names) {
        // TRANSLATORS: the name of this catalogue's language in itself, as a
        // list of languages shows it: "Deutsch", "Français", "中文（简体）".
        const std::string ownName = TrCIn(TextLanguage::Named(name), "language's own name", "English");
        // A catalogue that does not read, or lacks its name, is no language of its own.
        if (name != "en" && ownName == "English") continue;
        languages.push_back({name, ownName});
    }
    return languages;
}
