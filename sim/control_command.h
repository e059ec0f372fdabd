#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "sim/simulator.h"

namespace sim {

// "name=value" as its two halves.
std::optional<std::pair<std::string_view, std::string_view>> SplitAssignment(std::string_view text);

struct ControlResult {
    bool ok = true;
    // What to print: the new terminal after "reopen", or why a line failed.
    std::string output;
};

// "MV" or "MV@SECONDS" (a step of MV mV, SECONDS after it is given; 0
// without); nullopt when it is not that.
std::optional<VoltageStep> ParseStep(std::string_view text);

// A drift in mV per minute; nullopt when the text is no finite number.
std::optional<float> ParseDrift(std::string_view text);

// One control line for a running simulator: "fault FAULT", "clear",
// "set name=value", "drift MV", "step MV[@SECONDS]" or "reopen". Blank
// lines do nothing.
ControlResult ApplyControlLine(Simulator& simulator, std::string_view line);

}  // namespace sim
