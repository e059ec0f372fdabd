#include "language/text_language.h"

#include "language/catalogue_lookup.h"
#include "language/catalogue_source.h"
#include "language/language_choice.h"
#include "language/language_start.h"
#include "language/translation.h"

#include <map>
#include <memory>
#include <mutex>
#include <variant>

namespace {

struct Loaded {
    std::mutex mutex;
    std::vector<std::string> available;
    bool listed{};
    // Every catalogue read, never freed: their texts may be held. Null for
    // one that is missing or refused, which is English.
    std::map<std::string, std::unique_ptr<const MoCatalogue>> catalogues;
};

Loaded& loaded() {
    static Loaded* const all = new Loaded;
    return *all;
}

const MoCatalogue* CatalogueNamed(const std::string& name) {
    if (name.empty()) return nullptr;
    Loaded& all = loaded();
    const std::lock_guard<std::mutex> lock(all.mutex);
    const auto found = all.catalogues.find(name);
    if (found != all.catalogues.end()) return found->second.get();
    auto read = MoCatalogue::Read(CatalogueBytes(name));
    std::unique_ptr<const MoCatalogue>& kept = all.catalogues[name];
    if (auto* catalogue = std::get_if<MoCatalogue>(&read)) kept = std::make_unique<const MoCatalogue>(std::move(*catalogue));
    return kept.get();
}

std::vector<std::string> Available() {
    Loaded& all = loaded();
    const std::lock_guard<std::mutex> lock(all.mutex);
    if (!all.listed) {
        all.available = AvailableCatalogues();
        all.listed = true;
    }
    return all.available;
}

}  // namespace

TextLanguage TextLanguage::Named(const std::string& name) {
    for (const std::string& candidate : LanguageCandidates(name)) {
        if (candidate == "en") return English();
    }
    return TextLanguage(CatalogueFor(name, Available()));
}

std::string TextLanguage::Name() const {
    return named ? name : LanguageInUse();
}

std::string TextLanguage::Tag() const {
    std::string tag = Name();
    if (tag.empty()) return "en";
    for (char& c : tag) {
        if (c == '_') c = '-';
    }
    return tag;
}

const char* TrIn(const TextLanguage& language, const char* text) {
    if (language.InUse()) return Tr(text);
    return LookUp(CatalogueNamed(language.Name()), text);
}

const char* TrNIn(const TextLanguage& language, const char* one, const char* many, unsigned long n) {
    if (language.InUse()) return TrN(one, many, n);
    return LookUpPlural(CatalogueNamed(language.Name()), one, many, n);
}

const char* TrCIn(const TextLanguage& language, const char* context, const char* text) {
    if (language.InUse()) return TrC(context, text);
    return LookUpInContext(CatalogueNamed(language.Name()), context, text);
}
