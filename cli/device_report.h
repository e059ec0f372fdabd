#pragma once

#include "core/configuration_file.h"
#include "core/configuration_values.h"
#include "core/live_values.h"

#include <string>
#include <vector>

// What `read` found: the configuration, the values that failed, one poll.
struct DeviceReport {
    DeviceConfiguration device;
    std::vector<ValueReadFailure> failures;
    LiveValues live;
};

// One "Label: value" line per field of the main window, with the texts the
// fields show; a value not read has nothing after its label.
std::string ReportLines(const DeviceReport& report);
// One JSON object: the configuration file's keys of the device's values,
// then "voltage" (mV), "value" and "ratio" (%); null for a value not read.
std::string ReportJson(const DeviceReport& report);
