#pragma once

#include "language/mo_catalogue.h"

#include <memory>
#include <optional>
#include <string>

// The texts of an embedded catalogue (the Windows programs'), with the
// English text where the catalogue has none: the work of Tr, TrN and TrC
// there. A null catalogue is English.
const char* LookUp(const MoCatalogue* catalogue, const char* text);
const char* LookUpPlural(const MoCatalogue* catalogue, const char* one, const char* many, unsigned long n);
const char* LookUpInContext(const MoCatalogue* catalogue, const char* context, const char* text);

// The catalogue in use, null for English. Set at the start, before any
// thread that shows texts; a catalogue replaced later stays alive, so
// that the texts it gave stay valid for the program's life.
const MoCatalogue* CatalogueInUse();
// Its name ("de", "zh_CN"), "" for English.
std::string CatalogueNameInUse();
void UseCatalogue(std::unique_ptr<const MoCatalogue> catalogue, const std::string& name);
// The catalogue of `bytes` (a .mo file's) in use as `name`; a catalogue that
// is refused leaves English in use, and its reason is returned.
std::optional<std::string> UseCatalogueBytes(std::string bytes, const std::string& name);
