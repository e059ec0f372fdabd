#include "sim/value_text.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>

#include "sim/wire_value.h"

namespace sim {
namespace {

template <typename Number>
std::optional<Number> ParseNumber(std::string_view text, int base = 10) {
    Number number{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number, base);
    if (text.empty() || error != std::errc{} || stop != end) return std::nullopt;
    return number;
}

std::optional<float> ParseReal(std::string_view text) {
    float number = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    if (text.empty() || error != std::errc{} || stop != end) return std::nullopt;
    return number;
}

std::optional<Bytes> ParseText(std::string_view text) {
    Bytes data(8, 0);
    if (text.size() > data.size()) return std::nullopt;
    std::copy(text.begin(), text.end(), data.begin());
    return data;
}

// "1.03" (major.minor in hex, as shown) or a plain number ("0x0103", "259").
std::optional<Bytes> ParseFirmware(std::string_view text) {
    const std::size_t point = text.find('.');
    if (point != std::string_view::npos) {
        const auto major = ParseNumber<std::uint8_t>(text.substr(0, point), 16);
        const auto minor = ParseNumber<std::uint8_t>(text.substr(point + 1), 16);
        if (!major || !minor) return std::nullopt;
        return Bytes{*minor, *major};
    }
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const auto number = ParseNumber<std::uint16_t>(hex ? text.substr(2) : text, hex ? 16 : 10);
    if (!number) return std::nullopt;
    return EncodeU16(*number);
}

std::optional<std::uint8_t> ParseBcd(std::string_view digits) {
    std::uint8_t packed = 0;
    for (char digit : digits) {
        if (digit < '0' || digit > '9') return std::nullopt;
        packed = static_cast<std::uint8_t>(packed << 4 | (digit - '0'));
    }
    return packed;
}

// "YYYY-MM-DD" to day, month, year low, year high, each packed BCD.
std::optional<Bytes> ParseDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const auto century = ParseBcd(text.substr(0, 2));
    const auto year = ParseBcd(text.substr(2, 2));
    const auto month = ParseBcd(text.substr(5, 2));
    const auto day = ParseBcd(text.substr(8, 2));
    if (!century || !year || !month || !day) return std::nullopt;
    return Bytes{*day, *month, *year, *century};
}

// The simulator's own names for its trace, kept apart from the tool's texts
// (core/value_text.cpp, "Passive 4 to 20 mA") on purpose: the simulator
// stands for the device and checks the tool, so it shares none of its code.
std::string ByteName(const Command& command, std::uint8_t value) {
    static constexpr std::array<std::string_view, 4> Probes{"pH", "Redox", "Chlorine", "Oxygen"};
    static constexpr std::array<std::string_view, 3> Outputs{"passive 4-20 mA", "active 0-20 mA",
                                                             "active 0-10 V"};
    std::string text = std::to_string(value);
    if (command.name == "probe" && value < Probes.size()) {
        text += " (" + std::string(Probes[value]) + ")";
    } else if (command.name == "output" && value < Outputs.size()) {
        text += " (" + std::string(Outputs[value]) + ")";
    }
    return text;
}

std::string QuotedText(const Bytes& data) {
    std::string text = "\"";
    for (std::uint8_t byte : data) {
        if (byte == 0) break;
        text += static_cast<char>(byte);
    }
    return text + "\"";
}

std::string HexNumber(unsigned value, int digits) {
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "%0*x", digits, value);
    return text.data();
}

}  // namespace

std::optional<Bytes> ParseValue(const Command& command, std::string_view text) {
    switch (command.encoding) {
        case ValueEncoding::Text: return ParseText(text);
        case ValueEncoding::Firmware: return ParseFirmware(text);
        case ValueEncoding::Integer: {
            const auto number = ParseNumber<std::int32_t>(text);
            if (!number) return std::nullopt;
            return EncodeI32(*number);
        }
        case ValueEncoding::Real: {
            const auto number = ParseReal(text);
            if (!number) return std::nullopt;
            return EncodeF32(*number);
        }
        case ValueEncoding::Byte: {
            const auto number = ParseNumber<std::uint8_t>(text);
            if (!number) return std::nullopt;
            return Bytes{*number};
        }
        case ValueEncoding::Date: return ParseDate(text);
    }
    return std::nullopt;
}

std::string FormatValue(const Command& command, const Bytes& data) {
    switch (command.encoding) {
        case ValueEncoding::Text: return QuotedText(data);
        case ValueEncoding::Firmware: return HexNumber(data[1], 1) + "." + HexNumber(data[0], 2);
        case ValueEncoding::Integer: return std::to_string(DecodeI32(data));
        case ValueEncoding::Real: {
            // What a stream of precision 7 prints, without the streams in
            // the programs that link the model.
            std::array<char, 32> text{};
            std::snprintf(text.data(), text.size(), "%.7g", static_cast<double>(DecodeF32(data)));
            return text.data();
        }
        case ValueEncoding::Byte: return ByteName(command, data[0]);
        case ValueEncoding::Date:
            return HexNumber(static_cast<unsigned>(data[3] << 8 | data[2]), 4) + "-" + HexNumber(data[1], 2) +
                   "-" + HexNumber(data[0], 2);
    }
    return {};
}

}  // namespace sim
