#pragma once

#include "core/configuration_file.h"
#include "language/text_language.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The plant's calibration rules, as its standard operating procedure fixes
// them per probe type: how often a transmitter is calibrated and which
// result passes. Every value is set by a key ("ph.slope-min"), the same in
// `vq8ctl policy set`, the policy file and the policy dialog; each is
// checked alone (SetPolicyValue) and the whole policy together
// (PolicyProblem), and nothing of a refused change is kept.

// A limit of the plant's: a figure, or none.
using PolicyLimit = std::optional<double>;

// The rules of one probe type.
struct ProbeRules {
    std::optional<int> intervalDays;   // none: nothing is ever due
    PolicyLimit slopeMin, slopeMax;    // pH: % of the Nernst slope; the others: the device's slope
    PolicyLimit offsetWithin;          // pH: the offset's magnitude in mV
    PolicyLimit offsetMin, offsetMax;  // the others: the offset in mV
    PolicyLimit stableSecondsMax;      // the longest a point may take to become stable
    std::vector<double> standards;     // pH: the standards a calibration must use, at most two
    double standardTolerance{};        // pH: how far a point's standard may lie from one of them
};

// Who issues the certificates.
struct Organisation {
    std::string name;
    std::string address;  // lines separated by '\n'
    std::string logo;     // a PNG or JPEG file's bytes; empty for none
};

struct CalibrationPolicy {
    std::array<ProbeRules, 4> probes{};  // by probe type code: pH, Redox, Chlorine, Oxygen
    Organisation organisation;
};

bool operator==(const ProbeRules& a, const ProbeRules& b);
bool operator==(const CalibrationPolicy& a, const CalibrationPolicy& b);
inline bool operator!=(const CalibrationPolicy& a, const CalibrationPolicy& b) {
    return !(a == b);
}

// The policy in force where the history holds none: the tool's own bands of
// today, so that it passes what the calibration assistant calls good or
// acceptable (pH: slope 90.0 to 105.0 %, offset within 25.0 mV); no limit
// for the other probe types, which the tool grades by none; no interval,
// so nothing is due; no organisation.
CalibrationPolicy DefaultPolicy();

// The rules of a probe type code (its low two bits, as ProbeTypeName).
ProbeRules RulesOf(const CalibrationPolicy& policy, std::uint8_t probeType);

// The digits after the point that each figure is judged and shown with:
// a limit has no more, so that a figure shown at a limit's edge passes.
inline constexpr int PolicySlopePercentDecimals = 1;  // pH
inline constexpr int PolicySlopeDecimals = 3;         // the other probe types
inline constexpr int PolicyOffsetDecimals = 1;
inline constexpr int PolicySecondsDecimals = 1;
inline constexpr int PolicyStandardDecimals = 2;
inline constexpr int MaxIntervalDays = 3650;
inline constexpr std::size_t MaxStandards = 2;
inline constexpr std::size_t MaxOrganisationNameLength = 200;
inline constexpr std::size_t MaxOrganisationAddressLength = 500;

// Every key in the order `vq8ctl policy show` and the file list them:
// per probe type (ph, redox, chlorine, oxygen) interval-days, slope-min,
// slope-max, for pH offset-within, standards and standard-tolerance, for
// the others offset-min and offset-max, and stable-seconds-max; then
// organisation.name, organisation.address and organisation.logo.
const std::vector<std::string>& PolicyKeys();
bool IsPolicyKey(const std::string& key);
// What a key's figure is in: "days", "%", "mV", "s", "pH", or "" for none;
// in `language` ("days" is a word).
const char* PolicyKeyUnit(const std::string& key, const TextLanguage& language = {});

// The value as SetPolicyValue takes it back: "none", "365", "95.0",
// "4.01 7.00", a text; for the logo "PNG, 5123 bytes" (in `language`) or "none".
std::string PolicyValueText(const CalibrationPolicy& policy, const std::string& key, const TextLanguage& language = {});

// Why a value was refused: the key and the reason in words, in the language
// the value was checked in.
struct PolicyValueProblem {
    std::string key;
    std::string reason;  // "\"abc\" is no number", ...
};
// "ph.slope-min: \"abc\" is no number".
std::string PolicyProblemText(const PolicyValueProblem& problem);

// Sets one key from its text (a number with '.' or ',' as its point, or
// "none"; the standards separated by spaces or semicolons; the logo's file
// bytes): the value alone is checked here, the whole policy by
// PolicyProblem. Nothing changes when it is refused. The problems in `language`.
std::optional<PolicyValueProblem> SetPolicyValue(CalibrationPolicy& policy, const std::string& key,
                                                 const std::string& value, const TextLanguage& language = {});
// What keeps the whole policy from being used: a low limit above its high
// one, two standards that one point could match both.
std::optional<PolicyValueProblem> PolicyProblem(const CalibrationPolicy& policy, const TextLanguage& language = {});
// Sets the keys in order and checks the whole: all of them, or on the
// first problem none.
std::optional<PolicyValueProblem> SetPolicyValues(CalibrationPolicy& policy,
                                                  const std::vector<std::pair<std::string, std::string>>& values,
                                                  const TextLanguage& language = {});

// The policy file: {"format": "VQ8 calibration policy", "formatVersion": 1,
// "tool": ..., then every key with its value: a number, null for none, the
// standards as an array, the texts as strings, the logo as a data: URI}.
inline constexpr const char* PolicyFormatName = "VQ8 calibration policy";
inline constexpr int PolicyFormatVersion = 1;
// Room for the largest logo, as base64, beside the rest.
inline constexpr std::size_t MaxPolicyFileSize = 512 * 1024;
std::string PolicyJson(const CalibrationPolicy& policy, const std::string& toolVersion);

// Reads and checks a whole policy file's text: the format, every key
// present once and no other, each value as SetPolicyValue checks it, then
// the whole as PolicyProblem does. Refused whole: nothing of it is used.
struct PolicyReading {
    std::optional<CalibrationPolicy> policy;
    FileProblem problem;  // when there is no policy
};
// The problem in `language` (a row of the history reads in English).
PolicyReading ReadPolicy(std::string_view text, const TextLanguage& language = {});

// One probe type's rules as a JSON object of its keys without their
// prefix ({"interval-days": 365, "slope-min": 90.0, ...}), as a calibration
// in the history keeps the rules it was judged by; and back, checked as a
// policy file is (nothing for a text that is not such an object).
std::string ProbeRulesJson(const ProbeRules& rules, std::uint8_t probeType);
std::optional<ProbeRules> ReadProbeRules(std::string_view text, std::uint8_t probeType);

// One key that two policies hold differently, with both values' texts.
struct PolicyDifference {
    std::string key;
    std::string before;
    std::string after;
};
// The values' texts in `language` (the history's export in English).
std::vector<PolicyDifference> PolicyDifferences(const CalibrationPolicy& before, const CalibrationPolicy& after,
                                                const TextLanguage& language = {});
// "ph.slope-min 90.0 -> 95.0; ph.interval-days none -> 365", or "no change".
std::string PolicyChangesText(const std::vector<PolicyDifference>& differences, const TextLanguage& language = {});

// The policy the history holds as the newest: its row's event id (empty
// when the history holds none and the defaults apply), who set it and when
// (UTC), and why.
struct PolicyInForce {
    CalibrationPolicy policy{DefaultPolicy()};
    std::string rowId;
    std::string setAtUtc;
    std::string setBy;
    std::string reason;
};
