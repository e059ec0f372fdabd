#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>

#include "sim/request_parser.h"

namespace sim {

// One byte at 9600 baud, 8N1 (10 bit times).
inline constexpr std::chrono::nanoseconds ByteTime{1'041'667};

// When bytes that reached the terminal would have arrived over a real line:
// each one no sooner than a byte time after the one before it.
class LineArrival {
public:
    Clock::time_point Arrive(Clock::time_point actual) {
        last_ = std::max(actual, last_ + ByteTime);
        return last_;
    }

private:
    Clock::time_point last_{};
};

// When byte `index` of bytes sent from `start` goes out at line speed.
inline Clock::time_point ByteDeadline(Clock::time_point start, std::size_t index) {
    return start + ByteTime * static_cast<long long>(index);
}

}  // namespace sim
