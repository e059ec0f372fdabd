#pragma once

#include "sim/simulator.h"

#include <vector>

// Codes of the requests the simulated device has seen, in order.
inline std::vector<int> RequestCodes(const sim::Simulator& device) {
    std::vector<int> codes;
    for (const sim::TraceEntry& entry : device.Trace()) {
        if (entry.direction == sim::TraceDirection::Request) codes.push_back(entry.bytes.at(1));
    }
    return codes;
}
