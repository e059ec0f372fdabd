#include "language/translation.h"

#include "language/catalogue_lookup.h"

// The Windows programs carry their catalogues (resources of type
// CATALOGUE); the one in use was chosen at the start (StartLanguage).

const char* Tr(const char* text) {
    return LookUp(CatalogueInUse(), text);
}

const char* TrN(const char* one, const char* many, unsigned long n) {
    return LookUpPlural(CatalogueInUse(), one, many, n);
}

const char* TrC(const char* context, const char* text) {
    return LookUpInContext(CatalogueInUse(), context, text);
}
