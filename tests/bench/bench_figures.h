#pragma once

// What the bench's parts share: medians, the line's bytes and floor from
// the simulator's trace, and the table's row.
#include "sim/simulator.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

using Clock = std::chrono::steady_clock;
inline constexpr double ByteMs = 1.0416667;

double Median(std::vector<double> values);
double MsSince(Clock::time_point start);
// The microseconds a "selectus" or "clickus" answer carries, in ms.
std::optional<double> AnsweredMs(const std::string& answer);

// The simulator at 9600 baud with every byte paced and no turnaround; a
// converter's latency timer where asked.
sim::SimulatorOptions PacedLine(int latencyMs = 0);

// Line bytes of the trace entries from `first` on, and the time the
// simulator's pacing gives them (a byte time each, the first of a frame
// too: the floor). The time beyond that is the tool's own.
struct LineBytes {
    std::size_t bytes = 0;
    double pacedMs = 0.0;
};

LineBytes BytesSince(const std::vector<sim::TraceEntry>& trace, std::size_t first);

// From each answer's last byte written to the next request's first byte
// written, in ms: the tool's own time between two transactions (a request
// is received its bytes' line time after that).
std::vector<double> TurnaroundsSince(const std::vector<sim::TraceEntry>& trace, std::size_t first);

struct Row {
    std::string what;
    double median = 0.0;
    double floor = 0.0;
    std::string unit;
    std::string floorNote;
    double paced = -1.0;  // the simulator's paced line time, when it applies
    double script = -1.0;  // the native script's median for the same work, when it ran
    double scriptOwn = -1.0;  // the same, as the script timed itself
    // Tool / script of each run with the script's run after it: quartiles and range.
    std::vector<double> runRatios{};
};
