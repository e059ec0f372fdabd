#include "language/catalogue_lookup.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace {

std::atomic<const MoCatalogue*> inUse{nullptr};

struct Used {
    std::mutex mutex;
    std::string name;
    // Every catalogue ever in use, never freed: their texts may be held.
    std::vector<std::unique_ptr<const MoCatalogue>> kept;
};

Used& used() {
    static Used* const all = new Used;
    return *all;
}

}  // namespace

const char* LookUp(const MoCatalogue* catalogue, const char* text) {
    // The empty text's translation is the catalogue's header.
    if (catalogue == nullptr || *text == '\0') return text;
    const char* found = catalogue->Find(text);
    return found != nullptr ? found : text;
}

const char* LookUpPlural(const MoCatalogue* catalogue, const char* one, const char* many, unsigned long n) {
    if (catalogue != nullptr) {
        const char* found = catalogue->FindPlural(one, n);
        if (found != nullptr) return found;
    }
    return n == 1 ? one : many;
}

const char* LookUpInContext(const MoCatalogue* catalogue, const char* context, const char* text) {
    if (catalogue == nullptr || *text == '\0') return text;
    const char* found = catalogue->FindInContext(context, text);
    return found != nullptr ? found : text;
}

const MoCatalogue* CatalogueInUse() {
    return inUse.load(std::memory_order_acquire);
}

std::string CatalogueNameInUse() {
    Used& all = used();
    const std::lock_guard<std::mutex> lock(all.mutex);
    return all.name;
}

void UseCatalogue(std::unique_ptr<const MoCatalogue> catalogue, const std::string& name) {
    Used& all = used();
    const std::lock_guard<std::mutex> lock(all.mutex);
    const MoCatalogue* next = catalogue.get();
    if (catalogue) all.kept.push_back(std::move(catalogue));
    all.name = next != nullptr ? name : std::string();
    inUse.store(next, std::memory_order_release);
}

std::optional<std::string> UseCatalogueBytes(std::string bytes, const std::string& name) {
    auto read = MoCatalogue::Read(std::move(bytes));
    if (auto* refusal = std::get_if<MoCatalogue::Refusal>(&read)) {
        UseCatalogue(nullptr, {});
        return refusal->reason;
    }
    UseCatalogue(std::make_unique<const MoCatalogue>(std::move(std::get<MoCatalogue>(read))), name);
    return std::nullopt;
}
