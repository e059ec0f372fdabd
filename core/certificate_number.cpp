#include "core/certificate_number.h"

#include <cstdint>

namespace {

constexpr const char* Symbols = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr int Base = 32;
constexpr int NumberSymbols = 9;
constexpr int GroupLength = 5;

int ValueOf(char symbol) {
    for (int value = 0; value < Base; ++value) {
        if (Symbols[value] == symbol) return value;
    }
    return -1;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Luhn mod N over the symbols' values: every second one from the right doubled.
int CheckValue(const std::string& symbols) {
    int sum = 0;
    bool doubled = true;
    for (auto at = symbols.rbegin(); at != symbols.rend(); ++at) {
        int addend = ValueOf(*at);
        if (doubled) {
            addend *= 2;
            addend = addend / Base + addend % Base;
        }
        sum += addend;
        doubled = !doubled;
    }
    return (Base - sum % Base) % Base;
}

std::string Grouped(const std::string& symbols) {
    return symbols.substr(0, GroupLength) + "-" + symbols.substr(GroupLength);
}

}  // namespace

std::string CertificateNumber(const std::string& eventId) {
    std::uint64_t bits = 0;
    int nibbles = 0;
    for (const char c : eventId) {
        if (nibbles == 12) break;
        const int value = HexValue(c);
        if (value < 0) continue;
        bits = bits << 4 | static_cast<std::uint64_t>(value);
        ++nibbles;
    }
    bits <<= 4 * (12 - nibbles);
    // The first 45 of the 48 bits, nine symbols of five.
    bits >>= 3;
    std::string symbols(NumberSymbols, '0');
    for (int index = NumberSymbols - 1; index >= 0; --index) {
        symbols[static_cast<std::size_t>(index)] = Symbols[bits % Base];
        bits /= Base;
    }
    symbols += Symbols[CheckValue(symbols)];
    return Grouped(symbols);
}

std::optional<std::string> ReadCertificateNumber(std::string_view typed) {
    std::string symbols;
    for (char c : typed) {
        if (c == '-' || c == ' ') continue;
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c == 'I' || c == 'L') c = '1';
        if (c == 'O') c = '0';
        if (ValueOf(c) < 0) return std::nullopt;
        symbols += c;
    }
    if (symbols.size() != NumberSymbols + 1) return std::nullopt;
    if (Symbols[CheckValue(symbols.substr(0, NumberSymbols))] != symbols.back()) return std::nullopt;
    return Grouped(symbols);
}
