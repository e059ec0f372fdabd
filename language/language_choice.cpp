#include "language/language_choice.h"

std::vector<std::string> LanguageCandidates(std::string_view name) {
    // language[_territory][.codeset][@modifier]; the modifier is dropped too,
    // since no catalogue of this program has one.
    const std::size_t end = name.find_first_of(".@");
    const std::string_view locale = name.substr(0, end);
    if (locale.empty() || locale == "C" || locale == "POSIX") return {};
    std::vector<std::string> candidates{std::string(locale)};
    const std::size_t territory = locale.find('_');
    if (territory != std::string_view::npos && territory > 0)
        candidates.emplace_back(locale.substr(0, territory));
    return candidates;
}

std::string CatalogueFor(std::string_view name, const std::vector<std::string>& available) {
    for (const std::string& candidate : LanguageCandidates(name)) {
        for (const std::string& catalogue : available) {
            if (catalogue == candidate) return catalogue;
        }
    }
    return {};
}

std::string ChooseCatalogue(std::string_view setting, std::string_view systemLanguage,
                            const std::vector<std::string>& available) {
    for (const std::string& candidate : LanguageCandidates(setting)) {
        if (candidate == "en") return {};
    }
    if (setting != SystemLanguageSetting) {
        std::string chosen = CatalogueFor(setting, available);
        if (!chosen.empty()) return chosen;
    }
    return CatalogueFor(systemLanguage, available);
}
