/*
 * Turns answer data into the timed segments to send, either plain or altered by a fault.
 * ShapeAnswer builds the correct answer first, then changes, cuts, delays or drops it by the
 * fault's kind. Pauses are only noted in the segments, for the sender to wait out.
 */
#include "sim/reply_plan.h"

#include <algorithm>

namespace sim {
namespace {

constexpr std::size_t SplitHead = 2;

// The cast wraps 0xFF to 0x00, so the last byte changes whatever it was.
Bytes WithChecksumOff(Bytes answer) {
    answer.back() = static_cast<std::uint8_t>(answer.back() + 1);
    return answer;
}

// Four data bytes become three; one becomes two and none becomes one, so the data never ends up
// empty. The answer is built after the change.
Bytes WithWrongLength(Bytes data) {
    if (data.size() > 1) {
        data.pop_back();
    } else {
        data.push_back(0);
    }
    return BuildAnswer(AcknowledgeByte, data);
}

// A length byte the tool refuses (62), with that many data bytes behind it.
Bytes Overlong(Bytes data) {
    data.resize(MaxAnswerData + 1, 0);
    return BuildAnswer(AcknowledgeByte, data);
}

Bytes WithGarbageFirst(const Bytes& answer) {
    Bytes bytes{0xFF, 0x00, 0x5A};
    bytes.insert(bytes.end(), answer.begin(), answer.end());
    return bytes;
}

}  // namespace

Bytes ReplyPlan::Answer() const {
    Bytes bytes;
    for (const ReplySegment& segment : segments) {
        bytes.insert(bytes.end(), segment.bytes.begin(), segment.bytes.end());
    }
    return bytes;
}

std::vector<ReplySegment> ShapeAnswer(const Bytes& data, const std::optional<Fault>& fault) {
    const Bytes answer = BuildAnswer(AcknowledgeByte, data);
    if (!fault) return {{std::chrono::milliseconds{0}, answer}};
    const std::chrono::milliseconds pause{fault->milliseconds};
    switch (fault->kind) {
        // Both give no segments; a hang-up is told apart by the plan's hangUp flag, which is not
        // set here.
        case FaultKind::Silence:
        case FaultKind::Hangup: return {};
        case FaultKind::Nak: return {{{}, BuildAnswer(RefusalByte, {})}};
        case FaultKind::Checksum: return {{{}, WithChecksumOff(answer)}};
        case FaultKind::Length: return {{{}, WithWrongLength(data)}};
        case FaultKind::Overlong: return {{{}, Overlong(data)}};
        case FaultKind::Garbage: return {{{}, WithGarbageFirst(answer)}};
        // The pause falls between the parts: a 7-byte answer goes out as 2 bytes, then 5. The min
        // keeps the cut inside a shorter answer.
        case FaultKind::Split: {
            const auto middle =
                answer.begin() + static_cast<std::ptrdiff_t>(std::min(SplitHead, answer.size()));
            return {{{}, Bytes(answer.begin(), middle)}, {pause, Bytes(middle, answer.end())}};
        }
        case FaultKind::Delay: return {{pause, answer}};
        case FaultKind::Echo: break;
    }
    return {{{}, answer}};
}

}  // namespace sim
