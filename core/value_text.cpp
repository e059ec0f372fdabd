#include "core/value_text.h"

#include "language/translation.h"

#include <cstdio>

// TRANSLATORS: the probe types; "pH" stays as it is.
const std::array<const char*, 4> ProbeTypeNames{"pH", TrNoop("Redox"), TrNoop("Chlorine"), TrNoop("Oxygen")};
// TRANSLATORS: the transmitter's kinds of output.
const std::array<const char*, 3> OutputTypeNames{TrNoop("Passive 4 to 20 mA"), TrNoop("Active 0 to 20 mA"),
                                                 TrNoop("Active 0 to 10 V")};

const char* ProbeTypeName(std::uint8_t code) {
    return ProbeTypeNames[code & 3u];
}

const char* OutputTypeName(std::uint8_t code) {
    return OutputTypeNames[code % 3u];
}

std::string IntegerText(std::int32_t value) {
    return std::to_string(value);
}

std::string VersionText(std::uint16_t version) {
    char text[8];
    std::snprintf(text, sizeof text, "%x.%02x", static_cast<unsigned>(version >> 8), version & 0xFFu);
    return text;
}

std::string DateText(std::uint32_t date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04lx-%02lx-%02lx", static_cast<unsigned long>((date >> 16) & 0xFFFFu),
                  static_cast<unsigned long>((date >> 8) & 0xFFu), static_cast<unsigned long>(date & 0xFFu));
    return text;
}
