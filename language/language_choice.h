#pragma once

#include <string>
#include <string_view>
#include <vector>

// Which catalogue the programs speak, as gettext chooses one: a language
// is named as in a locale ("de", "de_AT", "zh_CN", "de_DE.UTF-8@euro"),
// and a name whose own catalogue is missing falls back to its language
// alone (de_AT to de), never to another region (zh_TW is not zh_CN).
// English has no catalogue: its texts are the code's own.

// The names to look for, most particular first: "de_AT.UTF-8" gives
// {"de_AT", "de"}; the code set and the modifier are left out. Nothing for
// an empty name, "C" and "POSIX".
std::vector<std::string> LanguageCandidates(std::string_view name);

// The catalogue of `available` (their names, "de", "zh_CN") that speaks
// `name`, or "" when none does (English).
std::string CatalogueFor(std::string_view name, const std::vector<std::string>& available);

// The setting's value for "Windows' language", the default.
inline constexpr std::string_view SystemLanguageSetting = "";

// The programs' choice: the language of the setting (a name, "en" or
// "en_GB" for English, or SystemLanguageSetting), else the system's, else
// English; a language without a catalogue counts as not there.
std::string ChooseCatalogue(std::string_view setting, std::string_view systemLanguage,
                            const std::vector<std::string>& available);
