#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "sim/device.h"
#include "sim/fault.h"
#include "sim/line_server.h"
#include "sim/trace.h"
#include "sim/transmitter_values.h"

namespace sim {

// A jump of the probe voltage, some time after it is asked for.
struct VoltageStep {
    float millivolts = 0.0f;
    std::chrono::milliseconds after{0};
};

struct SimulatorOptions {
    TransmitterValues values;
    // 9600-baud timing both ways, and the pause before each answer.
    bool pace = false;
    std::chrono::milliseconds turnaround{0};
    // A USB converter's latency timer on the answers; 0 for none.
    std::chrono::milliseconds latency{0};
    // Amplitude of the noise on each voltage reading, in mV, from a fixed seed.
    float noiseMillivolts = 0.0f;
    std::uint32_t noiseSeed = 1;
    // The voltage's drift from the start, in mV per minute, and its steps
    // counted from the start.
    float driftMillivoltsPerMinute = 0.0f;
    std::vector<VoltageStep> steps;
};

// The transmitter on a pseudo-terminal: the model, its faults, the serving
// thread and the trace. All methods may be called while it serves.
class Simulator {
public:
    explicit Simulator(SimulatorOptions options = {});
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;
    ~Simulator() { Stop(); }

    // Opens a pseudo-terminal and serves it on a thread.
    bool Start();
    // The terminal the tool opens, e.g. "/dev/pts/3".
    const std::string& SlavePath() const { return server_.SlavePath(); }
    void Stop();
    // After a hang-up (or at any time): serves again on a new terminal.
    bool Reopen() { return Start(); }

    void AddFault(const Fault& fault);
    void ClearFaults();
    // Stores a value by name exactly as given, e.g. ("damping", "5"),
    // ("identity", "TK9D53"), ("date", "2024-03-15"), ("voltage", "-12.5").
    bool SetValue(std::string_view name, std::string_view value);
    TransmitterModel Model() const;
    // The voltage drifts by this many mV per minute from now on.
    void SetDrift(float millivoltsPerMinute);
    // The voltage jumps by the step's mV once its time from now has come.
    void AddStep(const VoltageStep& step);

    std::vector<TraceEntry> Trace() const { return trace_.Entries(); }
    // Waits until the trace holds at least `entries` entries.
    bool WaitForTrace(std::size_t entries, std::chrono::milliseconds deadline) const {
        return trace_.WaitFor(entries, deadline);
    }
    // Receives each new trace entry on the serving thread; see TraceLog.
    void SetTraceListener(TraceLog::Listener listener) { trace_.SetListener(std::move(listener)); }
    // When the simulator was made: the zero of the trace lines' times.
    Clock::time_point Origin() const { return origin_; }

private:
    ReplyPlan Respond(const Request& request);

    const Clock::time_point origin_ = Clock::now();
    mutable std::mutex mutex_;
    Device device_;
    TraceLog trace_;
    LineServer server_;
};

}  // namespace sim
