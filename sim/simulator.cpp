/*
 * Ties the device, its trace and the line server together. The server's thread enters through the
 * lambda that calls Respond, which takes the same mutex_ as the control methods, so a request
 * never sees a change half made. Start and Stop leave that lock alone: the serving thread may need
 * it in Respond while Stop waits for the thread to end.
 */
#include "sim/simulator.h"

namespace sim {

Simulator::Simulator(SimulatorOptions options)
    : device_(TransmitterModel(options.values, options.noiseMillivolts, options.noiseSeed)),
      server_(
          LineSettings{options.pace, options.turnaround, options.latency},
          [this](const Request& request) { return Respond(request); }, trace_) {
    device_.Model().SetDrift(options.driftMillivoltsPerMinute, origin_);
    // Steps count from construction, not from Start.
    for (const VoltageStep& step : options.steps) device_.Model().AddStep(step.millivolts, origin_ + step.after);
}

bool Simulator::Start() {
    return server_.Start();
}

void Simulator::Stop() {
    server_.Stop();
}

void Simulator::AddFault(const Fault& fault) {
    const std::lock_guard lock(mutex_);
    device_.Faults().Add(fault);
}

void Simulator::ClearFaults() {
    const std::lock_guard lock(mutex_);
    device_.Faults().Clear();
}

bool Simulator::SetValue(std::string_view name, std::string_view value) {
    const std::lock_guard lock(mutex_);
    return device_.Model().SetValue(name, value);
}

// The copy is made under the lock, so the caller gets a consistent snapshot that later changes
// don't touch.
TransmitterModel Simulator::Model() const {
    const std::lock_guard lock(mutex_);
    return device_.Model();
}

void Simulator::SetDrift(float millivoltsPerMinute) {
    const std::lock_guard lock(mutex_);
    device_.Model().SetDrift(millivoltsPerMinute, Clock::now());
}

void Simulator::AddStep(const VoltageStep& step) {
    const std::lock_guard lock(mutex_);
    device_.Model().AddStep(step.millivolts, Clock::now() + step.after);
}

ReplyPlan Simulator::Respond(const Request& request) {
    const std::lock_guard lock(mutex_);
    return device_.Respond(request);
}

}  // namespace sim
