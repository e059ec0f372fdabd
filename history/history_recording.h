#pragma once

#include "core/configuration_difference.h"
#include "core/configuration_file.h"
#include "core/configuration_values.h"
#include "core/unconfirmed_write.h"
#include "history/history_events.h"

#include <optional>
#include <string>
#include <vector>

// What started a write, as the history keeps it.
namespace WriteSource {
inline constexpr const char* WriteButton = "Write button";
inline constexpr const char* DampingList = "damping list";
inline constexpr const char* ProbeDialog = "probe dialog";
inline constexpr const char* LoadConfiguration = "Load configuration";
inline constexpr const char* Calibration = "calibration";
inline constexpr const char* CalibrationDamping = "calibration (damping held at 0)";
inline constexpr const char* CalibrationEnd = "calibration's end (damping set back)";
inline constexpr const char* Vq8ctl = "vq8ctl";
}  // namespace WriteSource

// A connect's visit: the values of `device` that were read, without those
// in `failures`.
VisitEvent VisitOf(const EventPlace& place, const DeviceConfiguration& device,
                   const std::vector<ValueReadFailure>& failures);

// One write of `value`: asked is the member of `wanted`, the echo that of
// `echoed` when confirmed; `before` is the value's text before the write,
// empty when not known.
struct WriteFacts {
    WritableValue value{};
    const DeviceConfiguration* wanted{};
    std::string before;
    bool confirmed{};
    const DeviceConfiguration* echoed{};  // when confirmed
    std::optional<WriteFailure> failure;  // when not
};
// A configuration that holds `real` in the member of `value`, one of the reals.
DeviceConfiguration WithReal(WritableValue value, float real);

WriteEventRecord WriteOf(const EventPlace& place, std::optional<std::int32_t> serialNumber, const WriteFacts& facts,
                         const char* startedBy);
