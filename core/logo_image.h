#pragma once

#include "language/text_language.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The issuing organisation's logo on a certificate: a PNG or a JPEG file's
// bytes, known by their first bytes, embedded in the page as a data: URI.
inline constexpr std::size_t MaxLogoSize = 256 * 1024;

// "image/png", "image/jpeg", or nothing for bytes that are neither.
std::optional<std::string> LogoMediaType(std::string_view bytes);

// Why the bytes cannot be a logo: "the file is empty", "the file is larger
// than 256 KiB", "the file is no PNG or JPEG picture"; nothing when they can.
// In `language`.
std::optional<std::string> LogoProblem(std::string_view bytes, const TextLanguage& language = {});

// "data:image/png;base64,...", for a logo LogoProblem takes.
std::string LogoDataUri(std::string_view bytes);
// The bytes of such a URI; nothing for a text that is none, or whose
// bytes LogoProblem refuses.
std::optional<std::string> LogoFromDataUri(std::string_view uri);
