#pragma once

#include "language/text_language.h"

#include <string>

// A text made from one format (std::snprintf's directives) and its
// figures, of any length: every sentence the user sees is one literal with
// its placeholders, never glued from pieces, so that it can be translated
// whole.
[[gnu::format(printf, 1, 2)]] std::string FormattedText(const char* format, ...);

// Two whole sentences one after the other, as `language` writes them:
// "First. Second." (Chinese without the space between).
std::string TwoSentences(const std::string& first, const std::string& second, const TextLanguage& language = {});
