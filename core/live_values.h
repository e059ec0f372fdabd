#pragma once

#include "core/request_failure.h"
#include "link/transmitter_link.h"

#include <optional>
#include <vector>

// The live values of one poll; value and ratio are read only after a voltage.
struct LiveValues {
    std::optional<float> voltage;       // mV
    std::optional<float> value;
    std::optional<float> ratioPercent;  // %
    std::vector<RequestFailure> failures;  // the requests that got no sound answer
};

// The ratio as the tool shows it: the device's fraction in per cent.
float RatioPercent(float fraction);

// Asks voltage, value and ratio, as a poll does.
LiveValues PollLiveValues(TransmitterLink& link);
