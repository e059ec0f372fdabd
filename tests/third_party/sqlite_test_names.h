#pragma once

// A folder name with letters outside Windows' ANSI code pages for western
// languages (the Greek omega; the CJK letter outside every one-byte page).
inline constexpr const char* kNonAsciiFolder = "M\xC3\xBCller \xCE\xA9 \xE6\xB0\xB4";
