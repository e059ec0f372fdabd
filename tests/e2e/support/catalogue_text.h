#pragma once

// What the tool shows for an English text in an interface language: the
// translation in the build's catalogue of that language, as the tool
// carries it, or the English where the catalogue has none.
#include "language/catalogue_lookup.h"
#include "language/mo_catalogue.h"
#include "tests/e2e/support/wine_process.h"

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <variant>

class CatalogueText {
public:
    // `language` as the catalogue is named: "de", "zh_CN".
    explicit CatalogueText(const std::string& language) {
        std::ifstream file(WindowsBuildDir() + "/locale/" + language + "/LC_MESSAGES/vq8config.mo", std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        std::variant<MoCatalogue, MoCatalogue::Refusal> read = MoCatalogue::Read(bytes.str());
        if (MoCatalogue* found = std::get_if<MoCatalogue>(&read)) catalogue = std::make_unique<MoCatalogue>(std::move(*found));
    }
    // False when the catalogue is missing or does not read.
    bool Ready() const { return catalogue != nullptr; }
    std::string operator()(const char* english) const { return LookUp(catalogue.get(), english); }
    std::string operator()(const char* context, const char* english) const {
        return LookUpInContext(catalogue.get(), context, english);
    }

private:
    std::unique_ptr<MoCatalogue> catalogue;
};
