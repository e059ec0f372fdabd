#pragma once

#include "core/calibration_policy.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

// The calibration policy dialog's form, portable: which field holds which
// key of the policy, what each field shows, and what OK makes of the
// typed texts, every refusal named by its field.

// A field of the dialog: the key it sets, its item in template 10, and its
// name in the messages ("pH slope min"). Every key but the logo, which
// Browse... takes from a file, has one.
struct PolicyField {
    std::string key;
    int item;
    std::string name;
};
const std::vector<PolicyField>& PolicyFields();

// The field's text for the policy's value: PolicyValueText, but empty for
// none, and the address's lines ended by "\r\n" as a multi-line field
// shows them.
std::string PolicyFieldText(const CalibrationPolicy& policy, const std::string& key);

// What OK makes of the fields' texts (by key, as typed, UTF-8; an empty
// field sets none): the policy, its logo kept from `shown` (the policy the
// dialog shows), or why not: a message that names the field and its item,
// to be corrected. All of it or nothing, as SetPolicyValues.
struct PolicyFormReading {
    std::optional<CalibrationPolicy> policy;
    std::string problem;  // "pH slope min: \"abc\" is no number"
    int item{};           // the field to correct
};
PolicyFormReading ReadPolicyForm(const CalibrationPolicy& shown,
                                 const std::vector<std::pair<std::string, std::string>>& typed);

// What Reset to defaults puts into the fields: each field of a rule (the
// probe types' rows, pH's standards and tolerance) by its item, with the
// text of the tool's own rules (DefaultPolicy). The organisation is no rule
// of the calibration: its fields stay as they are.
std::vector<std::pair<int, std::string>> ResetFieldTexts();

// Why OK cannot keep a change with this reason; nothing when it can.
std::optional<std::string> ReasonProblem(const std::string& reason);

// Who changed the policy last and when: "Last changed 2027-01-04 09:31 UTC
// by anna: SOP-12 rev. 3", or "Never changed: the tool's defaults apply."
std::string LastChangeText(const PolicyInForce& inForce);
