#include "history/policy_history.h"

#include "language/translation.h"

CurrentPolicyReading CurrentPolicy(HistoryStore& store) {
    CurrentPolicyReading reading;
    const std::optional<PolicyChangeEvent> newest = store.NewestPolicyChange();
    if (!newest) return reading;
    reading.inForce.rowId = newest->place.eventId;
    reading.inForce.setAtUtc = newest->place.utcTime;
    reading.inForce.setBy = newest->place.user;
    reading.inForce.reason = newest->reason;
    reading.problem = newest->problem;
    if (newest->problem.empty()) reading.inForce.policy = newest->after;
    return reading;
}

HistoryResult ChangePolicy(HistoryStore& store, const CalibrationPolicy& after, const std::string& reason,
                           const EventPlace& place) {
    if (reason.find_first_not_of(" \t\r\n") == std::string::npos) {
        return {false, Tr("a change of the calibration policy needs a reason")};
    }
    if (const std::optional<PolicyValueProblem> problem = PolicyProblem(after)) {
        return {false, PolicyProblemText(*problem)};
    }
    if (!store.Writable()) return {false, Tr("the history is not open for writing")};
    const CurrentPolicyReading current = CurrentPolicy(store);
    if (current.problem.empty() && current.inForce.policy == after) {
        return {false, Tr("the policy is the one in force already: nothing was changed")};
    }
    PolicyChangeEvent change;
    change.place = place;
    change.place.port.clear();
    change.replaces = current.inForce.rowId;
    change.reason = reason;
    change.before = current.inForce.policy;
    change.after = after;
    return store.AddPolicyChange(change);
}
