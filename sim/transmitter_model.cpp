#include "sim/transmitter_model.h"

#include <algorithm>
#include <cmath>

#include "sim/value_text.h"
#include "sim/wire_value.h"

namespace sim {
namespace {

constexpr std::uint8_t LastProbeType = 3;
constexpr std::uint8_t MaxDamping = 30;

}  // namespace

TransmitterModel::TransmitterModel(const TransmitterValues& values, float noiseMillivolts,
                                   std::uint32_t noiseSeed)
    : values_(values),
      noiseMillivolts_(std::fabs(noiseMillivolts)),
      random_(noiseSeed),
      reading_(values.voltage) {}

float TransmitterModel::MeasuredValue() const {
    const float difference = reading_ - values_.offset;
    const float quotient = values_.slope == 0.0f ? 0.0f : difference / values_.slope;
    switch (values_.probeType) {
        case 0: return 7.0f + quotient;
        case 1: return difference;
        default: return quotient;
    }
}

float TransmitterModel::Ratio() const {
    const float span = values_.max - values_.min;
    if (span == 0.0f) return 0.0f;
    return std::clamp((MeasuredValue() - values_.min) / span, 0.0f, 1.0f);
}

std::optional<Bytes> TransmitterModel::Get(std::uint8_t code, Clock::time_point now) {
    const auto command = FindCommand(code);
    if (!command) return std::nullopt;
    if (code == VoltageCode) {
        Settle(now);
        reading_ = values_.voltage;
        if (noiseMillivolts_ > 0.0f) {
            reading_ += std::uniform_real_distribution<float>(-noiseMillivolts_, noiseMillivolts_)(random_);
        }
    }
    return Encode(*command);
}

std::optional<Bytes> TransmitterModel::Set(std::uint8_t code, const Bytes& data) {
    const auto command = FindCommand(code);
    if (!command || !command->settable || data.size() != command->width) return std::nullopt;
    Bytes held = data;
    if (code == ProbeTypeCode && data[0] > LastProbeType) {
        held = Encode(*command);
    } else if (code == DampingCode) {
        held[0] = std::min(data[0], MaxDamping);
    } else if (command->encoding == ValueEncoding::Real && !std::isfinite(DecodeF32(data))) {
        held = Encode(*command);
    }
    Store(*command, held);
    return Encode(*command);
}

bool TransmitterModel::SetValue(std::string_view name, std::string_view text) {
    const auto command = FindCommand(name);
    if (!command) return false;
    const auto data = ParseValue(*command, text);
    return data && Store(*command, *data);
}

void TransmitterModel::SetVoltage(float millivolts) {
    Store(*FindCommand(VoltageCode), EncodeF32(millivolts));
}

void TransmitterModel::Disturb(std::uint8_t code) {
    const auto command = FindCommand(code);
    if (!command || !command->settable) return;
    Bytes held = Encode(*command);
    if (command->encoding == ValueEncoding::Real) {
        held = EncodeF32(DecodeF32(held) + 1.0f);
    } else {
        held[0] ^= 0x01;
    }
    Store(*command, held);
}

void TransmitterModel::SetDrift(float millivoltsPerMinute, Clock::time_point now) {
    Settle(now);
    driftPerMinute_ = millivoltsPerMinute;
}

void TransmitterModel::AddStep(float millivolts, Clock::time_point at) {
    steps_.push_back({at, millivolts});
}

void TransmitterModel::Settle(Clock::time_point now) {
    if (driftSince_ && driftPerMinute_ != 0.0f && now > *driftSince_) {
        const std::chrono::duration<double, std::ratio<60>> minutes = now - *driftSince_;
        values_.voltage = static_cast<float>(static_cast<double>(values_.voltage) +
                                             static_cast<double>(driftPerMinute_) * minutes.count());
    }
    if (!driftSince_ || now > *driftSince_) driftSince_ = now;
    const auto due = std::stable_partition(steps_.begin(), steps_.end(), [now](const Step& step) { return step.at > now; });
    for (auto step = due; step != steps_.end(); ++step) values_.voltage += step->millivolts;
    steps_.erase(due, steps_.end());
}

Bytes TransmitterModel::Encode(const Command& command) const {
    switch (command.code) {
        case 33: return Bytes(values_.identity.begin(), values_.identity.end());
        case 34: return EncodeU16(values_.firmware);
        case 35: return EncodeI32(values_.serialNumber);
        case 36: return EncodeF32(reading_);
        case 37: return EncodeF32(MeasuredValue());
        case 38: return EncodeF32(Ratio());
        case 42: return {values_.outputType};
        case 43: return {values_.probeType};
        case 44: return {values_.damping};
        case 45: return Bytes(values_.calibrationDate.begin(), values_.calibrationDate.end());
        case 46: return EncodeF32(values_.min);
        case 47: return EncodeF32(values_.max);
        case 48: return EncodeF32(values_.offset);
        case 49: return EncodeF32(values_.slope);
        case 50: return EncodeF32(values_.depth);
        default: return {};
    }
}

bool TransmitterModel::Store(const Command& command, const Bytes& data) {
    switch (command.code) {
        case 33: std::copy(data.begin(), data.end(), values_.identity.begin()); return true;
        case 34: values_.firmware = DecodeU16(data); return true;
        case 35: values_.serialNumber = DecodeI32(data); return true;
        case 36:
            values_.voltage = reading_ = DecodeF32(data);
            driftSince_.reset();
            return true;
        case 42: values_.outputType = data[0]; return true;
        case 43: values_.probeType = data[0]; return true;
        case 44: values_.damping = data[0]; return true;
        case 45: std::copy(data.begin(), data.end(), values_.calibrationDate.begin()); return true;
        case 46: values_.min = DecodeF32(data); return true;
        case 47: values_.max = DecodeF32(data); return true;
        case 48: values_.offset = DecodeF32(data); return true;
        case 49: values_.slope = DecodeF32(data); return true;
        case 50: values_.depth = DecodeF32(data); return true;
        default: return false;
    }
}

}  // namespace sim
