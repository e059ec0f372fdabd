#pragma once

#include <string>
#include <vector>

// The catalogues a program can read, whatever language it speaks: for a
// text in a language named apart from the one in use (a certificate in the
// customer's language). On Windows the program's own resources of type
// CATALOGUE; on Linux the locale folder's LANG/LC_MESSAGES/vq8config.mo
// (VQ8_LOCALE_DIR), where gettext finds them too. One backend per platform.

// Their names ("de", "zh_CN"), in no particular order.
std::vector<std::string> AvailableCatalogues();
// The bytes of the catalogue `name` (a .mo file's); empty when there is none.
std::string CatalogueBytes(const std::string& name);
