#pragma once

#include <string>

// A text made from one format (std::snprintf's directives) and its
// figures, of any length: every sentence the user sees is one literal with
// its placeholders, never glued from pieces, so that it can be translated
// whole.
[[gnu::format(printf, 1, 2)]] std::string FormattedText(const char* format, ...);
