#pragma once

#include <optional>
#include <string>
#include <string_view>

// UTF-8 and UTF-16 both ways, portable: ODBC's wide API speaks UTF-16 on
// Windows and on unixODBC alike. Text that is not valid in its encoding
// gives nothing, never a silent replacement.
std::optional<std::u16string> Utf16Of(std::string_view text);
std::optional<std::string> Utf8Of(std::u16string_view text);
