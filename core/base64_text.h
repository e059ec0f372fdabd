#pragma once

#include <optional>
#include <string>
#include <string_view>

// Base64 as RFC 4648 writes it (the standard alphabet, '=' padding, no
// line breaks), for a picture embedded in a page or a JSON file.
std::string Base64Text(std::string_view bytes);
// The bytes of such a text; nothing for a text that is not one.
std::optional<std::string> Base64Bytes(std::string_view text);
