#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>

#include "sim/request_parser.h"

namespace sim {

// One byte at 9600 baud, 8N1 (10 bit times).
inline constexpr std::chrono::nanoseconds ByteTime{1'041'667};

// How long `count` bytes take on the line.
inline constexpr std::chrono::nanoseconds LineTime(std::size_t count) {
    return ByteTime * static_cast<long long>(count);
}

// When bytes that reached the terminal would have arrived over a real line:
// each one takes a byte time from when it could start, that is from when it
// was read or, if later, from when the byte before it had arrived.
class LineArrival {
public:
    Clock::time_point Arrive(Clock::time_point read) {
        last_ = std::max(read, last_) + ByteTime;
        return last_;
    }

private:
    Clock::time_point last_{};
};

// When byte `index` of bytes sent from `start` on has crossed the line: the
// first one a byte time after `start`.
inline Clock::time_point ByteDeadline(Clock::time_point start, std::size_t index) {
    return start + LineTime(index + 1);
}

}  // namespace sim
