#include "core/live_values.h"

#include "link/transmitter_commands.h"

float RatioPercent(float fraction) {
    return static_cast<float>(static_cast<double>(fraction) * 100.0);
}

LiveValues PollLiveValues(TransmitterLink& link) {
    LiveValues live;
    float voltage = 0.0f;
    if (!GetVoltage(link, voltage)) return live;
    live.voltage = voltage;
    float value = 0.0f;
    if (GetValue(link, value)) live.value = value;
    float ratio = 0.0f;
    if (GetRatio(link, ratio)) live.ratioPercent = RatioPercent(ratio);
    return live;
}
