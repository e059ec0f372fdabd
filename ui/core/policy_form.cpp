#include "ui/core/policy_form.h"

#include "language/translation.h"

#include "core/formatted_text.h"
#include "core/value_text.h"
#include "resources/resource_ids.h"

#include <algorithm>

namespace {

constexpr const char* None = "none";
constexpr const char* AddressKey = "organisation.address";

// The columns of a probe type's row, by the key without its prefix.
struct Column {
    const char* suffix;
    int column;
    const char* name;  // after the probe type's name
};
// TRANSLATORS: a column of the calibration policy dialog, after the probe
// type's name in a message that names the field ("pH slope min: ...").
constexpr Column PhColumns[] = {
    {"interval-days", 0, TrNoop("interval (days)")}, {"slope-min", 1, TrNoop("slope min")},
    {"slope-max", 2, TrNoop("slope max")},           {"offset-within", 4, TrNoop("offset within")},
    {"stable-seconds-max", 5, TrNoop("stable within (s)")},
};
constexpr Column OtherColumns[] = {
    {"interval-days", 0, TrNoop("interval (days)")}, {"slope-min", 1, TrNoop("slope min")},
    {"slope-max", 2, TrNoop("slope max")},           {"offset-min", 3, TrNoop("offset min")},
    {"offset-max", 4, TrNoop("offset max")},         {"stable-seconds-max", 5, TrNoop("stable within (s)")},
};
constexpr const char* Prefixes[] = {"ph", "redox", "chlorine", "oxygen"};

std::vector<PolicyField> MakeFields() {
    std::vector<PolicyField> fields;
    for (int probe = 0; probe < 4; ++probe) {
        const std::string prefix = std::string(Prefixes[probe]) + ".";
        const std::string probeName = Tr(ProbeTypeName(static_cast<std::uint8_t>(probe)));
        const auto add = [&](const Column& column) {
            // TRANSLATORS: a field of the policy dialog by its row and column: "pH" and "slope min".
            fields.push_back({prefix + column.suffix, PolicyRuleItem + 10 * probe + column.column,
                              Formatted(TrC("policy field", "%s %s"), probeName.c_str(), Tr(column.name))});
        };
        if (probe == 0) {
            std::for_each(std::begin(PhColumns), std::end(PhColumns), add);
        } else {
            std::for_each(std::begin(OtherColumns), std::end(OtherColumns), add);
        }
    }
    // TRANSLATORS: the policy dialog's other fields, as a message names them.
    fields.push_back({"ph.standards", PolicyStandardsItem, Tr("pH standards")});
    fields.push_back({"ph.standard-tolerance", PolicyToleranceItem, Tr("pH standard tolerance")});
    fields.push_back({"organisation.name", PolicyNameItem, Tr("Organisation name")});
    fields.push_back({AddressKey, PolicyAddressItem, Tr("Organisation address")});
    return fields;
}

const PolicyField* FieldOf(const std::string& key) {
    for (const PolicyField& field : PolicyFields()) {
        if (field.key == key) return &field;
    }
    return nullptr;
}

// Whether the key's value is a text, not a figure: its empty field is an empty text.
bool IsText(const std::string& key) {
    return key.rfind("organisation.", 0) == 0;
}

// Whether an empty field of the key sets none: every figure but the
// tolerance, which always has one.
bool EmptyIsNone(const std::string& key) {
    return !IsText(key) && key != "ph.standard-tolerance";
}

// The UTC time as the history keeps it, "2027-01-04T09:31:05Z", to the minute: "2027-01-04 09:31".
std::string MinuteOf(const std::string& utcTime) {
    if (utcTime.size() < 16 || utcTime[10] != 'T') return utcTime;
    return utcTime.substr(0, 10) + " " + utcTime.substr(11, 5);
}

std::string OneLine(std::string text) {
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n' || c == '\t'; }, ' ');
    return text;
}

}  // namespace

const std::vector<PolicyField>& PolicyFields() {
    static const std::vector<PolicyField> fields = MakeFields();
    return fields;
}

std::string PolicyFieldText(const CalibrationPolicy& policy, const std::string& key) {
    const std::string value = PolicyValueText(policy, key);
    if (key == AddressKey) {
        std::string lines;
        for (const char c : value) lines += c == '\n' ? std::string("\r\n") : std::string(1, c);
        return lines;
    }
    if (EmptyIsNone(key) && value == None) return {};
    return value;
}

PolicyFormReading ReadPolicyForm(const CalibrationPolicy& shown,
                                 const std::vector<std::pair<std::string, std::string>>& typed) {
    std::vector<std::pair<std::string, std::string>> values;
    for (const auto& [key, text] : typed) {
        const bool empty = text.find_first_not_of(" \t") == std::string::npos;
        values.emplace_back(key, empty && EmptyIsNone(key) ? std::string(None) : text);
    }
    PolicyFormReading reading;
    CalibrationPolicy policy = shown;
    if (const std::optional<PolicyValueProblem> problem = SetPolicyValues(policy, values)) {
        const PolicyField* field = FieldOf(problem->key);
        // TRANSLATORS: the field's name and what is wrong with its value.
        reading.problem = Formatted(TrC("field problem", "%s: %s"), field != nullptr ? field->name.c_str() : problem->key.c_str(),
                                        problem->reason.c_str());
        reading.item = field != nullptr ? field->item : 0;
        return reading;
    }
    reading.policy = policy;
    return reading;
}

std::vector<std::pair<int, std::string>> ResetFieldTexts() {
    const CalibrationPolicy defaults = DefaultPolicy();
    std::vector<std::pair<int, std::string>> texts;
    for (const PolicyField& field : PolicyFields()) {
        if (!IsText(field.key)) texts.emplace_back(field.item, PolicyFieldText(defaults, field.key));
    }
    return texts;
}

std::optional<std::string> ReasonProblem(const std::string& reason) {
    if (reason.find_first_not_of(" \t\r\n") != std::string::npos) return std::nullopt;
    return Tr("Reason for the change: give the reason (the procedure, its revision, a CAPA), as 21 CFR "
              "Part 11 asks of a change to a tolerance.");
}

std::string LastChangeText(const PolicyInForce& inForce) {
    if (inForce.rowId.empty()) return Tr("Never changed: the tool's defaults apply.");
    // TRANSLATORS: when (UTC, to the minute), who, and the reason given.
    return Formatted(Tr("Last changed %s UTC by %s: %s"), MinuteOf(inForce.setAtUtc).c_str(), inForce.setBy.c_str(),
                         OneLine(inForce.reason).c_str());
}
