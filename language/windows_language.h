#pragma once

#include <cstdint>
#include <string>

// The locale name ("de_DE", "zh_CN") of a Windows language identifier, as
// GetUserDefaultUILanguage gives it (a LANGID: the primary language in the
// low ten bits, the sublanguage above); the language alone ("de") for a
// region the table does not name, "" for a language it does not know.
std::string LanguageOfWindowsId(std::uint16_t id);
