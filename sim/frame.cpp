#include "sim/frame.h"

#include <numeric>

namespace sim {

std::uint8_t ByteSum(const Bytes& bytes) {
    return std::accumulate(
        bytes.begin(), bytes.end(), std::uint8_t{0},
        [](std::uint8_t sum, std::uint8_t byte) { return static_cast<std::uint8_t>(sum + byte); });
}

std::uint8_t ChecksumFor(const Bytes& bytes) {
    return static_cast<std::uint8_t>(0x100 - ByteSum(bytes));
}

Bytes BuildAnswer(std::uint8_t first, const Bytes& data) {
    Bytes frame{first, static_cast<std::uint8_t>(data.size())};
    frame.insert(frame.end(), data.begin(), data.end());
    frame.push_back(ChecksumFor(frame));
    return frame;
}

Bytes BuildRequest(std::uint8_t code, const Bytes& data) {
    Bytes frame{StartByte, code, static_cast<std::uint8_t>(data.size())};
    frame.insert(frame.end(), data.begin(), data.end());
    frame.push_back(ChecksumFor(frame));
    return frame;
}

std::string HexText(const Bytes& bytes) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string text;
    for (std::uint8_t byte : bytes) {
        if (!text.empty()) text += ' ';
        text += Digits[byte >> 4];
        text += Digits[byte & 0x0F];
    }
    return text;
}

}  // namespace sim
