/*
 * Sorts a byte stream into complete frames, stray bytes and frames cut off by silence. Feed
 * expires old bytes, then gives the new one to Take, which gathers it in frame_ after a start byte
 * and in skipped_ otherwise. When no byte comes, the caller has to call Expire at Deadline.
 */
#include "sim/request_parser.h"

namespace sim {
namespace {

constexpr std::size_t HeaderSize = 3;

}  // namespace

Bytes Request::Data() const {
    return Bytes(frame.begin() + HeaderSize, frame.end() - 1);
}

std::vector<LineInput> RequestParser::Feed(std::uint8_t byte, Clock::time_point time) {
    // Expire measures from the byte before, so it must run before last_ moves to this one.
    std::vector<LineInput> inputs = Expire(time);
    last_ = time;
    Take(byte, inputs);
    return inputs;
}

std::vector<LineInput> RequestParser::Expire(Clock::time_point now) {
    std::vector<LineInput> inputs;
    if (frame_.empty() && skipped_.empty()) return inputs;
    if (now - last_ < gap_) return inputs;
    // Only one of the two holds bytes at a time, as Take hands over skipped_ before it starts a
    // frame.
    if (!skipped_.empty()) inputs.push_back({LineInput::Kind::Skipped, std::move(skipped_)});
    if (!frame_.empty()) inputs.push_back({LineInput::Kind::Incomplete, std::move(frame_)});
    skipped_.clear();
    frame_.clear();
    return inputs;
}

std::optional<Clock::time_point> RequestParser::Deadline() const {
    if (frame_.empty() && skipped_.empty()) return std::nullopt;
    return last_ + gap_;
}

void RequestParser::Take(std::uint8_t byte, std::vector<LineInput>& inputs) {
    if (frame_.empty()) {
        if (byte != StartByte) {
            skipped_.push_back(byte);
            return;
        }
        if (!skipped_.empty()) inputs.push_back({LineInput::Kind::Skipped, std::move(skipped_)});
        skipped_.clear();
    }
    frame_.push_back(byte);
    // After 01 01 21 the length 0x21 is too large: the first 01 is skipped, and 01 21 begins a new
    // frame.
    if (frame_.size() == HeaderSize && frame_[2] > MaxRequestData) {
        // Not a request after all: skip its start byte and look again.
        const Bytes rest(frame_.begin() + 1, frame_.end());
        frame_.clear();
        skipped_.push_back(StartByte);
        for (std::uint8_t next : rest) Take(next, inputs);
        return;
    }
    if (frame_.size() >= HeaderSize && frame_.size() == HeaderSize + frame_[2] + 1) {
        inputs.push_back({LineInput::Kind::Request, std::move(frame_)});
        frame_.clear();
    }
}

}  // namespace sim
