#pragma once

#include <string>
#include <string_view>
#include <vector>

// View > Language: the item "Windows' language", then each interface
// language by its own name, the one of the user's setting checked.

struct LanguageItem {
    std::string name;     // the catalogue's ("de", "zh_CN"), "en" for English
    std::string ownName;  // "Deutsch", "中文（简体）"
};

// Each language's item text, in order: its own name with a mnemonic ('&')
// on its first ASCII letter or digit that neither `taken` (the mnemonics
// already in the menu, as MnemonicOf gives them) nor an earlier item has;
// a name with no such letter (Chinese) takes one of its catalogue's name
// after it, "中文（简体）(&Z)", else the first free of A to Z; with none
// left, none. A '&' of the name itself is doubled, so it shows.
std::vector<std::string> LanguageItemTexts(const std::vector<LanguageItem>& languages, std::string taken);

// A menu text's mnemonic in upper case (the character after a single '&';
// "&&" shows an '&'), or '\0' when it has none.
char MnemonicOf(std::string_view text);

// The item the setting (language_choice.h's: a name, "en", or
// SystemLanguageSetting) checks: the index of its language among `names`,
// or -1 for "Windows' language", which the setting also falls back to when
// it names no language of theirs (the program then follows Windows).
int CheckedLanguage(std::string_view setting, const std::vector<std::string>& names);
