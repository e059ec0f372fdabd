#pragma once

#include <string>
#include <string_view>

// The driver speaks UTF-8 on its lines and the wide API to the windows, so
// texts and paths in any script pass both ways whatever the prefix's ANSI
// code page.
std::string Utf8(std::wstring_view text);
std::wstring Wide(std::string_view text);
