#include "language/language_start.h"

#include "language/catalogue_lookup.h"
#include "language/catalogue_source.h"
#include "language/language_choice.h"
#include "language/language_setting_win32.h"
#include "language/windows_language.h"

#include <windows.h>

#include <string>

void StartLanguage() {
    const std::string chosen = ChooseCatalogue(ReadLanguageSetting(), LanguageOfWindowsId(GetUserDefaultUILanguage()),
                                               AvailableCatalogues());
    // A catalogue of the program's own that does not read leaves English.
    if (!chosen.empty()) UseCatalogueBytes(CatalogueBytes(chosen), chosen);
}

std::string LanguageInUse() {
    return CatalogueNameInUse();
}
