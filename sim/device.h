#pragma once

#include <utility>

#include "sim/fault_schedule.h"
#include "sim/reply_plan.h"
#include "sim/request_parser.h"
#include "sim/transmitter_model.h"

namespace sim {

// The transmitter as the line sees it: answers each request from the model,
// shaped by the faults in force. Not thread-safe.
class Device {
public:
    explicit Device(TransmitterModel model = TransmitterModel{}) : model_(std::move(model)) {}

    // A request with a bad checksum, an unknown code, the wrong data length
    // for its code, or data for a read-only code gets no answer. Any other is
    // carried out (a set changes the model) and answered; a fault changes only
    // what goes back, except echo, which alters the value held. A voltage
    // reading is taken at `now`.
    ReplyPlan Respond(const Request& request, Clock::time_point now = Clock::now());

    TransmitterModel& Model() { return model_; }
    const TransmitterModel& Model() const { return model_; }
    FaultSchedule& Faults() { return faults_; }

private:
    TransmitterModel model_;
    FaultSchedule faults_;
};

}  // namespace sim
