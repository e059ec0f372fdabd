#pragma once

#include <optional>
#include <string>
#include <string_view>

// A certificate's number, made from its calibration's event id (a UUID
// whose first 48 bits are random): its first 45 bits as nine symbols of
// Crockford's base 32 (digits and capitals without I, L, O and U, so that
// none is mistaken for another), a check symbol (Luhn mod 32: any one
// symbol mistyped or two neighbours swapped is caught), grouped by a
// hyphen: "7Z3KQ-M41DX". Among 100 000 calibrations two share a number
// with odds of about 1 in 7000.
std::string CertificateNumber(const std::string& eventId);

// A typed number made as CertificateNumber writes it: hyphens and spaces
// ignored, small letters as capitals, I and L as 1, O as 0; nothing when
// it is not ten symbols or its check symbol does not match.
std::optional<std::string> ReadCertificateNumber(std::string_view typed);
