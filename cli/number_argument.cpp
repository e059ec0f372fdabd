#include "cli/number_argument.h"

#include <cstdlib>

namespace {

constexpr std::uint64_t LargestCount = 1000000000000ULL;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::optional<double> DecimalArgument(const std::string& text) {
    bool digits = false;
    bool point = false;
    for (const char c : text) {
        if (IsDigit(c)) {
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digits || text.size() > 20) return std::nullopt;
    return std::strtod(text.c_str(), nullptr);
}

std::optional<std::uint64_t> CountArgument(const std::string& text) {
    if (text.empty() || text.size() > 13) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (!IsDigit(c)) return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (value == 0 || value > LargestCount) return std::nullopt;
    return value;
}
