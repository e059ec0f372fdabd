#pragma once

#include "core/calibration_policy.h"
#include "history/history_store.h"

#include <optional>
#include <string>

// The plant's calibration policy as the history keeps it: read, and
// changed by a new row, never in place.

// The policy that applies (NewestPolicyChange's), or the defaults while the
// history holds none. A row that cannot be read applies the defaults and
// says why in `problem`.
struct CurrentPolicyReading {
    PolicyInForce inForce;
    std::string problem;
};
CurrentPolicyReading CurrentPolicy(HistoryStore& store);

// Keeps `after` as the new policy, with the one in force as its "before"
// and the row it replaces: refused, with nothing written, for an empty
// reason (or one of spaces alone), a policy PolicyProblem refuses, and one
// that changes nothing.
HistoryResult ChangePolicy(HistoryStore& store, const CalibrationPolicy& after, const std::string& reason,
                           const EventPlace& place);
