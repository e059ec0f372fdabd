#pragma once

#include <windows.h>

#include <functional>
#include <string>

// The texts of the program's resources (a dialog's template, a menu),
// which stay English there, shown in the language in use: each English
// text (UTF-8) is handed to `translate`, the catalogue's lookup, and the
// window or item shows what it gives back.
using TextTranslation = std::function<std::string(const std::string&)>;

// Every item of `menu` and of its popups, depth first; separators and
// items without a text are left alone.
void TranslateMenuTexts(HMENU menu, const TextTranslation& translate);

// A dialog's caption and each of its items' texts; an empty text is
// left empty (the code fills those).
void TranslateDialogTexts(HWND dialog, const TextTranslation& translate);
