#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "sim/frame.h"

namespace sim {

using Clock = std::chrono::steady_clock;

// A partial request followed by this much silence is dropped.
inline constexpr std::chrono::milliseconds RequestGap{100};
// The widest value; a length byte above it starts no request.
inline constexpr std::size_t MaxRequestData = 8;

// One complete request frame: 01, code, length, data, checksum.
struct Request {
    Bytes frame;

    std::uint8_t Code() const { return frame[1]; }
    // The data bytes between the header and the checksum.
    Bytes Data() const;
    bool ChecksumOk() const { return ByteSum(frame) == 0; }
};

// What the parser makes of the bytes it has seen.
struct LineInput {
    enum class Kind {
        Request,     // a complete frame, whatever its checksum
        Skipped,     // bytes outside any frame
        Incomplete,  // the start of a frame, dropped after a gap
    };
    Kind kind;
    Bytes bytes;
};

// Cuts the byte stream from the tool into request frames. Time is passed
// in, so the gap rule works on whatever clock the caller keeps.
class RequestParser {
public:
    explicit RequestParser(std::chrono::milliseconds gap = RequestGap) : gap_(gap) {}

    // One byte that arrived at `time`.
    std::vector<LineInput> Feed(std::uint8_t byte, Clock::time_point time);
    // The bytes held, once `now` is a gap after the last one.
    std::vector<LineInput> Expire(Clock::time_point now);
    // When the bytes held expire; nullopt when none are held.
    std::optional<Clock::time_point> Deadline() const;

private:
    void Take(std::uint8_t byte, std::vector<LineInput>& inputs);

    std::chrono::milliseconds gap_;
    Bytes frame_;
    Bytes skipped_;
    Clock::time_point last_{};
};

}  // namespace sim
