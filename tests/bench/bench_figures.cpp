#include "tests/bench/bench_figures.h"

#include <algorithm>
#include <cstdlib>

double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::optional<double> AnsweredMs(const std::string& answer) {
    if (answer.rfind("ok ", 0) != 0) return std::nullopt;
    return std::strtod(answer.c_str() + 3, nullptr) / 1000.0;
}

sim::SimulatorOptions PacedLine(int latencyMs) {
    sim::SimulatorOptions options;
    options.pace = true;
    options.turnaround = std::chrono::milliseconds(0);
    options.latency = std::chrono::milliseconds(latencyMs);
    return options;
}

LineBytes BytesSince(const std::vector<sim::TraceEntry>& trace, std::size_t first) {
    LineBytes line;
    for (std::size_t i = first; i < trace.size(); ++i) {
        if (trace[i].direction == sim::TraceDirection::Event || trace[i].bytes.empty()) continue;
        line.bytes += trace[i].bytes.size();
        line.pacedMs += static_cast<double>(trace[i].bytes.size()) * ByteMs;
    }
    return line;
}

std::vector<double> TurnaroundsSince(const std::vector<sim::TraceEntry>& trace, std::size_t first) {
    std::vector<double> gaps;
    for (std::size_t i = first + 1; i < trace.size(); ++i) {
        if (trace[i].direction != sim::TraceDirection::Request || trace[i - 1].direction != sim::TraceDirection::Answer) continue;
        double firstByte = std::chrono::duration<double, std::milli>(trace[i].time - trace[i - 1].time).count() -
                           static_cast<double>(trace[i].bytes.size()) * ByteMs;
        gaps.push_back(firstByte);
    }
    return gaps;
}
