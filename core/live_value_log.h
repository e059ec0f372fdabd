#pragma once

#include <optional>
#include <string>

// The CSV lines of a log of live values: a header, then one record per
// poll that answered. Reals in their shortest exact text with '.' as the
// decimal mark; a value or ratio that was not read is an empty field.
std::string LiveValueHeader();
std::string LiveValueRecord(const std::string& time, float millivolts, std::optional<float> value,
                            std::optional<float> ratioPercent);
