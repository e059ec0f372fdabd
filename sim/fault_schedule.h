#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "sim/fault.h"

namespace sim {

// The faults in force, oldest first. Each request takes at most one fault:
// the oldest that matches it, whose count then goes down by one.
class FaultSchedule {
public:
    void Add(const Fault& fault);
    void Clear();
    // The fault for an answerable request; an echo fault matches sets only.
    std::optional<Fault> Take(std::uint8_t code, bool isSet);
    const std::vector<Fault>& Faults() const { return faults_; }

private:
    std::vector<Fault> faults_;
};

}  // namespace sim
