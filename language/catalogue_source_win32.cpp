#include "language/catalogue_source.h"

#include <windows.h>

// The catalogues are resources of the program, of type CATALOGUE, named by
// their language (the catalogues.rc that language/CMakeLists.txt writes);
// resource names read back in capitals, "ZH_CN", so a name is "zh_CN" again here.

namespace {

constexpr const wchar_t* CatalogueType = L"CATALOGUE";

std::string CatalogueName(const wchar_t* resourceName) {
    std::string name;
    bool region = false;
    for (const wchar_t* at = resourceName; *at != L'\0'; ++at) {
        if (*at > 0x7F) return {};
        auto c = static_cast<char>(*at);
        if (c == '_') region = true;
        if (!region && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (region && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        name += c;
    }
    return name;
}

BOOL CALLBACK NoteCatalogue(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR names) {
    // A catalogue has a name, never a number.
    if (!IS_INTRESOURCE(name)) {
        std::string catalogue = CatalogueName(name);
        if (!catalogue.empty()) reinterpret_cast<std::vector<std::string>*>(names)->push_back(catalogue);
    }
    return TRUE;
}

}  // namespace

std::vector<std::string> AvailableCatalogues() {
    std::vector<std::string> names;
    EnumResourceNamesW(nullptr, CatalogueType, NoteCatalogue, reinterpret_cast<LONG_PTR>(&names));
    return names;
}

std::string CatalogueBytes(const std::string& name) {
    if (name.empty()) return {};
    const std::wstring wide(name.begin(), name.end());
    HRSRC found = FindResourceW(nullptr, wide.c_str(), CatalogueType);
    if (found == nullptr) return {};
    HGLOBAL loaded = LoadResource(nullptr, found);
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes == nullptr) return {};
    return std::string(static_cast<const char*>(bytes), SizeofResource(nullptr, found));
}
