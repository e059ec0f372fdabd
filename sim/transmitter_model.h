#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

#include "sim/command_table.h"
#include "sim/frame.h"
#include "sim/request_parser.h"
#include "sim/transmitter_values.h"

namespace sim {

// The transmitter's stored values and the internal values it derives from
// them, answered command by command in wire encoding.
class TransmitterModel {
public:
    // Each voltage reading adds noise drawn evenly from +-noiseMillivolts.
    explicit TransmitterModel(const TransmitterValues& values = {}, float noiseMillivolts = 0.0f,
                              std::uint32_t noiseSeed = 1);

    const TransmitterValues& Values() const { return values_; }
    // The last voltage reading in mV; the measured value and ratio follow it.
    float Reading() const { return reading_; }
    float MeasuredValue() const;
    // (value - min) / (max - min), within 0..1.
    float Ratio() const;

    // The command's value; a voltage get takes a new reading at `now`: the
    // voltage moved on by the drift and the steps due, plus noise.
    // nullopt for a code the transmitter does not know.
    std::optional<Bytes> Get(std::uint8_t code, Clock::time_point now = Clock::now());
    // From `now` on, the voltage moves by `millivoltsPerMinute`; what the
    // drift before moved it stays.
    void SetDrift(float millivoltsPerMinute, Clock::time_point now = Clock::now());
    float Drift() const { return driftPerMinute_; }
    // The voltage jumps by `millivolts` at `at` (taken by the first reading from then on).
    void AddStep(float millivolts, Clock::time_point at);
    // A set from the line, by the transmitter's rules; answers the value now
    // held, or nullopt when the code takes no set or `data` has the wrong width.
    std::optional<Bytes> Set(std::uint8_t code, const Bytes& data);
    // Stores a value by name exactly as given (no set rules): start values and
    // control commands. Also takes "voltage". False for an unknown name, a
    // derived value or a text that does not fit.
    bool SetValue(std::string_view name, std::string_view text);
    // Stores the probe voltage in mV, as "voltage" does: the next reading
    // starts from it.
    void SetVoltage(float millivolts);
    // Changes the held value of a settable code so that its echo differs from
    // what was set: reals by +1.0, other values in bit 0 of their first byte.
    void Disturb(std::uint8_t code);

private:
    Bytes Encode(const Command& command) const;
    bool Store(const Command& command, const Bytes& data);
    // Moves the held voltage on to `now` by the drift and the steps due.
    void Settle(Clock::time_point now);

    struct Step {
        Clock::time_point at;
        float millivolts;
    };

    TransmitterValues values_;
    float noiseMillivolts_;
    std::mt19937 random_;
    float reading_;
    float driftPerMinute_ = 0.0f;
    // Since when the drift has not moved the voltage; none after the voltage
    // was stored, so that a stored voltage holds until the next reading.
    std::optional<Clock::time_point> driftSince_;
    std::vector<Step> steps_;
};

}  // namespace sim
