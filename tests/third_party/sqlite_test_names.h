#pragma once

// A folder name with letters outside Windows' ANSI code pages for western
// languages (the Greek omega) and outside every one-byte page (a CJK letter).
inline constexpr const char* NonAsciiFolder = "M\xC3\xBCller \xCE\xA9 \xE6\xB0\xB4";
