#pragma once

#include <string>
#include <vector>

// The languages the programs speak, for a choice of them (the
// certificate's language, View > Language): each catalogue the program
// has, and English.
struct InterfaceLanguage {
    std::string name;     // the catalogue's ("de", "zh_CN"), "en" for English
    std::string ownName;  // in the language itself: "Deutsch", "中文（简体）", "English"
};

// Sorted by name: Deutsch, English, Español, Français, 中文（简体）.
std::vector<InterfaceLanguage> InterfaceLanguages();
