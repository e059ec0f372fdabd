#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "sim/fault.h"
#include "sim/frame.h"

namespace sim {

// Bytes to send after a pause.
struct ReplySegment {
    std::chrono::milliseconds pause{0};
    Bytes bytes;
    bool operator==(const ReplySegment& other) const { return pause == other.pause && bytes == other.bytes; }
};

// What goes back for one request: segments in order (none: silence), then
// perhaps a hang-up. The texts describe both sides for the trace.
struct ReplyPlan {
    std::vector<ReplySegment> segments;
    bool hangUp = false;
    std::string requestText;
    std::string answerText;

    // All segments' bytes, as the line carries them.
    Bytes Answer() const;
};

// The segments that carry the answer `data` (acknowledged), shaped by a fault.
// Silence and hang-up send nothing; echo sends the answer as it is (the
// value itself was altered before).
std::vector<ReplySegment> ShapeAnswer(const Bytes& data, const std::optional<Fault>& fault);

}  // namespace sim
