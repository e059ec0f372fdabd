#pragma once

#include <string>

// Chooses the programs' language once at the start, before any text is
// shown and before any other thread runs. On Windows: the setting
// (language_setting_win32.h), else Windows' display language
// (GetUserDefaultUILanguage), else English, among the catalogues the
// program carries. On Linux: glibc's gettext with the catalogues installed
// in the locale folder, as LANGUAGE, LC_ALL, LC_MESSAGES and LANG say;
// only the messages' category follows the locale, so numbers keep their
// '.' in every language.
void StartLanguage();

// The catalogue in use ("de", "zh_CN"), "" for English.
std::string LanguageInUse();
