#include "sim/device.h"

#include <string>

#include "sim/value_text.h"

namespace sim {
namespace {

// "identity?", "damping := 5", "code 39?"
std::string DescribeRequest(const std::optional<Command>& command, std::uint8_t code, const Bytes& data) {
    std::string text = command ? std::string(command->name) : "code " + std::to_string(code);
    if (data.empty()) return text + "?";
    if (command && data.size() == command->width) return text + " := " + FormatValue(*command, data);
    return text + " := " + std::to_string(data.size()) + " bytes";
}

// Why a request gets no answer; empty when it gets one.
std::string Refusal(const Request& request, const std::optional<Command>& command) {
    const Bytes data = request.Data();
    if (!request.ChecksumOk()) return "bad checksum";
    if (!command) return "unknown code";
    if (!data.empty() && !command->settable) return "read-only";
    if (!data.empty() && data.size() != command->width) return "wrong length";
    return {};
}

}  // namespace

ReplyPlan Device::Respond(const Request& request, Clock::time_point now) {
    const std::uint8_t code = request.Code();
    const Bytes data = request.Data();
    const auto command = FindCommand(code);
    ReplyPlan plan;
    plan.requestText = DescribeRequest(command, code, data);
    if (const std::string refusal = Refusal(request, command); !refusal.empty()) {
        plan.requestText += "  [" + refusal + ": no answer]";
        return plan;
    }
    const bool isSet = !data.empty();
    const auto fault = faults_.Take(code, isSet);
    Bytes value = isSet ? model_.Set(code, data).value_or(Bytes{}) : model_.Get(code, now).value_or(Bytes{});
    if (fault && fault->kind == FaultKind::Echo) {
        model_.Disturb(code);
        value = model_.Get(code, now).value_or(Bytes{});
    }
    plan.segments = ShapeAnswer(value, fault);
    plan.hangUp = fault && fault->kind == FaultKind::Hangup;
    plan.answerText = std::string(command->name) + " " + FormatValue(*command, value);
    if (fault) {
        const std::string note = "fault " + FaultText(*fault);
        plan.answerText += "  [" + note + "]";
        if (plan.segments.empty()) {
            plan.requestText += "  [" + note + (plan.hangUp ? ": line closed]" : ": no answer]");
        }
    }
    return plan;
}

}  // namespace sim
