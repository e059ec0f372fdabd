#pragma once

#include "core/calibration_policy.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What one write of the calibration dialog did, as a record of the
// session: the device, the calibration found when the dialog opened, the
// points, and what the device confirmed. A plain struct: a new figure is a
// member here and a line in each output format below.
struct CalibrationRecord {
    std::string time;  // local time with its UTC offset, when OK wrote
    std::string identity;
    std::int32_t serialNumber{};
    std::uint16_t firmware{};
    std::uint8_t probeType{};
    bool singlePoint{};

    struct Point {
        bool used{};
        float normal{};   // the standard's value
        float voltage{};  // the probe's mean voltage in mV
        // The calibration assistant's figures of the point, as the dialog
        // showed them: drift in mV/min, noise in mV, the verdict, and the
        // wrong-standard hint (empty for none); not judged without them.
        bool judged{};
        double drift{};
        double noise{};
        bool stable{};
        std::string hint{};
        // When stable: the seconds it took to become so (Stability's).
        std::optional<double> secondsToStable{};
    };
    Point points[2]{};

    // As found: read when the dialog opened.
    bool foundKnown{};
    float foundOffset{};
    float foundSlope{};
    std::uint32_t foundDate{};  // packed BCD

    // As left: the device's echoes; a value without its flag was not confirmed.
    bool offsetLeft{};
    float leftOffset{};
    bool slopeLeft{};
    float leftSlope{};
    bool dateLeft{};
    std::uint32_t leftDate{};

    bool outOfRange{};  // the range warning of a pH result

    // The result's figures (pH): the slope in % of the Nernst slope and the
    // quality band in words; `graded` false for the other probe types.
    bool graded{};
    double slopePercent{};
    std::string quality{};

    // The plant's rules of its probe type that it was judged by
    // (JudgeRecord); `policyJudged` false in a record kept before the tool
    // knew them. `policyRow` is the policy's row in the history, empty for
    // the tool's defaults. As found is judged when it was read.
    bool policyJudged{};
    std::string policyRow{};
    ProbeRules rules{};
    bool foundJudged{};
    bool foundPasses{};
    std::string foundVerdict{};
    bool leftPasses{};
    std::string leftVerdict{};

    // Made on the demonstration transmitter: no calibration of a real device.
    bool demonstration{};
};

// A header record and one record per calibration, RFC 4180, '.' as the
// decimal mark, reals in their shortest exact text; an empty field for a
// value not known.
std::string CalibrationRecordsCsv(const std::vector<CalibrationRecord>& records);

// {"format": "VQ8 calibration records", "formatVersion": 1, "tool": ...,
// "records": [...]}, a missing value as null.
std::string CalibrationRecordsJson(const std::vector<CalibrationRecord>& records, const std::string& toolVersion);
