#include "core/live_values.h"

#include "link/transmitter_commands.h"

float RatioPercent(float fraction) {
    return static_cast<float>(static_cast<double>(fraction) * 100.0);
}

LiveValues PollLiveValues(TransmitterLink& link) {
    LiveValues live;
    const auto read = [&link, &live](bool (*get)(TransmitterLink&, float&), Command command) -> std::optional<float> {
        const RequestWatch watch(link);
        float value = 0.0f;
        if (get(link, value)) return value;
        live.failures.push_back(watch.Failure(static_cast<std::uint8_t>(command), false));
        return std::nullopt;
    };
    live.voltage = read(GetVoltage, Command::Voltage);
    if (!live.voltage) return live;
    live.value = read(GetValue, Command::Value);
    if (const std::optional<float> ratio = read(GetRatio, Command::Ratio)) live.ratioPercent = RatioPercent(*ratio);
    return live;
}
