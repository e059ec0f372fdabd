#pragma once

#include <cstdint>
#include <optional>
#include <string>

// A decimal number given on the command line ("0.5", "2"): digits with an
// optional point, nothing else.
std::optional<double> DecimalArgument(const std::string& text);
// A whole number above 0 given on the command line, at most 10^12.
std::optional<std::uint64_t> CountArgument(const std::string& text);
