#include "sim/fault_schedule.h"

namespace sim {

void FaultSchedule::Add(const Fault& fault) {
    if (fault.count != 0) faults_.push_back(fault);
}

void FaultSchedule::Clear() {
    faults_.clear();
}

std::optional<Fault> FaultSchedule::Take(std::uint8_t code, bool isSet) {
    for (auto it = faults_.begin(); it != faults_.end(); ++it) {
        const bool codeMatches = it->code < 0 || it->code == code;
        const bool kindMatches = it->kind != FaultKind::Echo || isSet;
        if (!codeMatches || !kindMatches) continue;
        const Fault taken = *it;
        if (it->count > 0 && --it->count == 0) faults_.erase(it);
        return taken;
    }
    return std::nullopt;
}

}  // namespace sim
