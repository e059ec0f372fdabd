#pragma once

#include <optional>
#include <string>

// The CSV lines of a log of live values: a header, then one record per
// poll. Reals in their shortest exact text with '.' as the decimal mark; a
// value that was not read is an empty field (a poll without an answer has
// all three empty).
std::string LiveValueHeader();
std::string LiveValueRecord(const std::string& time, std::optional<float> millivolts, std::optional<float> value,
                            std::optional<float> ratioPercent);
