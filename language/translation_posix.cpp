#include "language/translation.h"

#include "language/text_domain.h"

#include <libintl.h>

#include <string>

// glibc's gettext, with the text domain that StartLanguage bound: it
// follows LANGUAGE, LC_ALL, LC_MESSAGES and LANG as every gettext program
// does, and gives back `text` itself where it has no translation.

// The empty text is never looked up: its translation is the catalogue's header.

const char* Tr(const char* text) {
    if (*text == '\0') return text;
    return dgettext(TextDomain, text);
}

const char* TrN(const char* one, const char* many, unsigned long n) {
    return dngettext(TextDomain, one, many, n);
}

const char* TrC(const char* context, const char* text) {
    if (*text == '\0') return text;
    // glibc has no function for a context: the key is gettext's
    // "context\x04text", and without a translation gettext gives the key back.
    const std::string key = std::string(context) + '\x04' + text;
    const char* found = dgettext(TextDomain, key.c_str());
    return found == key.c_str() ? text : found;
}
