#pragma once

#include "core/calibration_record.h"

#include <optional>
#include <string>

// A file of calibration records that vq8ctl adds to: the window's CSV, or
// its JSON for a name ending in ".json".

// What keeps `path` from taking a record (checked before a calibration
// starts): a JSON file that is no file of calibration records, a file that
// cannot be read; nothing when it can, or does not exist yet.
std::optional<std::string> RecordFileProblem(const std::string& path);
// Adds `record` at the end (a new file gets the header, or the JSON
// document); the error's text, or nothing.
std::optional<std::string> AppendRecord(const std::string& path, const CalibrationRecord& record,
                                        const std::string& toolVersion);
