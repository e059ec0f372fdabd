#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A password kept for this Windows user only: CryptProtectData of its UTF-16
// text, which only the same user on the same PC can read back. The plain
// copies made on the way are wiped.

// The protected form of a UTF-8 password, nothing when the text is not
// valid UTF-8 or the system refused.
std::optional<std::vector<std::uint8_t>> ProtectPassword(const std::string& password);
// The password (UTF-8) again, nothing when the bytes are not a protected
// password of this user.
std::optional<std::string> UnprotectPassword(const std::vector<std::uint8_t>& protectedBytes);
