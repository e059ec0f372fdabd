/*
 * Holds the calibration policy's rules: which keys exist, how a typed or filed value is checked,
 * and how a policy is shown, compared, written and read. One table of keys drives all of it, and
 * each entry's kind selects the check, the decimals and the unit. Values from a JSON file are
 * first turned into the text a user would type, so both routes end in SetPolicyValue and obey the
 * same checks. That function judges one value by itself; PolicyProblem judges values against each
 * other and has to run after the last of them is set. Setters work on copies, so a refusal leaves
 * the caller's policy as it was.
 */
#include "core/calibration_policy.h"

#include "core/assistant_limits.h"
#include "core/formatted_text.h"
#include "core/json_checked.h"
#include "core/logo_image.h"
#include "language/translation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

namespace {

using Json = CheckedJson;

// What a key's value means, apart from the probe it belongs to. Several switches name only some
// kinds and leave the rest to `default`, so a new kind needs a look at each of them: LimitOf, for
// one, would hand it the stable seconds.
enum class Kind {
    Interval,
    SlopeMin,
    SlopeMax,
    OffsetWithin,
    OffsetMin,
    OffsetMax,
    StableSeconds,
    Standards,
    Tolerance,
    Name,
    Address,
    Logo,
};

// One key of the policy, tying its full name to the kind that governs its value and to the place
// where the value is kept.
struct KeyEntry {
    std::string key;
    Kind kind;
    int probe;  // the probe type code, -1 for the organisation's keys
};

// Indexed by the probe type code, so the order must match that of the policy's `probes`. The names
// are part of the keys in files: changing one makes existing files unreadable.
constexpr const char* ProbePrefixes[] = {"ph", "redox", "chlorine", "oxygen"};
constexpr double DefaultStandardTolerance = 0.05;
constexpr double MaxStandardTolerance = 1.0;
constexpr double HighestPh = 14.0;
// Stands for an unset value both in what is shown and in what is typed. It is not translated, so a
// shown "none" can be given back as a value in every language.
constexpr const char* None = "none";

// Built once, on first use, and constant afterwards, which is why KeyEntryOf may hand out pointers
// into it. Its order is the order of PolicyKeys, of the checks in ReadPolicy and of the listed
// differences. Only pH (probe 0) has standards, a tolerance and a single offset limit judged by
// magnitude; the others have a low and a high offset limit instead.
const std::vector<KeyEntry>& KeyEntries() {
    static const std::vector<KeyEntry> entries = [] {
        std::vector<KeyEntry> list;
        for (int probe = 0; probe < 4; ++probe) {
            const std::string prefix = std::string(ProbePrefixes[probe]) + ".";
            list.push_back({prefix + "interval-days", Kind::Interval, probe});
            list.push_back({prefix + "slope-min", Kind::SlopeMin, probe});
            list.push_back({prefix + "slope-max", Kind::SlopeMax, probe});
            if (probe == 0) {
                list.push_back({prefix + "offset-within", Kind::OffsetWithin, probe});
            } else {
                list.push_back({prefix + "offset-min", Kind::OffsetMin, probe});
                list.push_back({prefix + "offset-max", Kind::OffsetMax, probe});
            }
            list.push_back({prefix + "stable-seconds-max", Kind::StableSeconds, probe});
            if (probe == 0) {
                list.push_back({prefix + "standards", Kind::Standards, probe});
                list.push_back({prefix + "standard-tolerance", Kind::Tolerance, probe});
            }
        }
        list.push_back({"organisation.name", Kind::Name, -1});
        list.push_back({"organisation.address", Kind::Address, -1});
        list.push_back({"organisation.logo", Kind::Logo, -1});
        return list;
    }();
    return entries;
}

// A linear search over the short table; null means that the key does not exist, and callers test
// for that before using the entry.
const KeyEntry* KeyEntryOf(const std::string& key) {
    for (const KeyEntry& entry : KeyEntries()) {
        if (entry.key == key) return &entry;
    }
    return nullptr;
}

// The decimals serve twice: as the most a typed figure may have and as the number shown. A value
// that was accepted is therefore shown without being rounded. The slope has its own number for pH,
// where it is a per cent; kinds without decimals, such as the interval, fall to 0.
int DecimalsOf(const KeyEntry& entry) {
    switch (entry.kind) {
    case Kind::SlopeMin:
    case Kind::SlopeMax: return entry.probe == 0 ? PolicySlopePercentDecimals : PolicySlopeDecimals;
    case Kind::OffsetWithin:
    case Kind::OffsetMin:
    case Kind::OffsetMax: return PolicyOffsetDecimals;
    case Kind::StableSeconds: return PolicySecondsDecimals;
    case Kind::Standards:
    case Kind::Tolerance: return PolicyStandardDecimals;
    default: return 0;
    }
}

// The limit of a limit's kind (every kind from SlopeMin to StableSeconds).
PolicyLimit& LimitOf(ProbeRules& rules, Kind kind) {
    // Returns a reference into the caller's rules, so that setting and reading share one mapping.
    // Callers that hold a const policy have to pass a copy of its rules.
    switch (kind) {
    case Kind::SlopeMin: return rules.slopeMin;
    case Kind::SlopeMax: return rules.slopeMax;
    case Kind::OffsetWithin: return rules.offsetWithin;
    case Kind::OffsetMin: return rules.offsetMin;
    case Kind::OffsetMax: return rules.offsetMax;
    default: return rules.stableSecondsMax;
    }
}

// Strips spaces and tabs at both ends only; a text of nothing else becomes empty, and line breaks
// stay.
std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A decimal number as typed: an optional sign, digits, an optional point
// ('.' or ',') and digits; no exponent. The digits after the point counted.
struct TypedNumber {
    double value{};
    int decimals{};
};
// Copies the text into `plain` with the comma turned into a point, so "7,00" is read as 7.00 with
// 2 decimals. A sign counts only as the first character, and a second point, an inner space or an
// exponent refuses the whole text. Trailing zeros count as decimals.
std::optional<TypedNumber> ReadNumber(const std::string& typed) {
    const std::string text = Trimmed(typed);
    std::string plain;
    int digits = 0;
    int decimals = 0;
    bool point = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if ((c == '-' || c == '+') && i == 0) {
            plain += c;
        } else if ((c == '.' || c == ',') && !point) {
            point = true;
            plain += '.';
        } else if (c >= '0' && c <= '9') {
            plain += c;
            ++digits;
            if (point) ++decimals;
        } else {
            return std::nullopt;
        }
    }
    // At least one digit is needed, which refuses "", "-" and ".". Up to 15 significant decimal
    // digits survive the way into a double and back, so a longer number could be stored as
    // something other than what was typed.
    if (digits == 0 || digits > 15) return std::nullopt;
    return TypedNumber{std::strtod(plain.c_str(), nullptr), decimals};
}

std::string Figure(double value, int decimals) {
    return FormattedText("%.*f", decimals, value);
}

std::string LimitText(const PolicyLimit& limit, int decimals) {
    return limit ? Figure(*limit, decimals) : std::string(None);
}

std::string StandardsText(const std::vector<double>& standards) {
    if (standards.empty()) return None;
    std::string text;
    for (const double standard : standards) {
        text += (text.empty() ? "" : " ") + Figure(standard, PolicyStandardDecimals);
    }
    return text;
}

std::string LogoText(const std::string& logo, const TextLanguage& language) {
    if (logo.empty()) return None;
    const std::string type = LogoMediaType(logo).value_or("");
    const auto size = static_cast<unsigned long>(logo.size());
    // TRANSLATORS: the organisation's logo in the policy: a PNG or JPEG picture of that many bytes.
    return FormattedText(type == "image/png" ? TrNIn(language, "PNG, %lu byte", "PNG, %lu bytes", size)
                                             : TrNIn(language, "JPEG, %lu byte", "JPEG, %lu bytes", size),
                         size);
}

// Surrounding blanks are ignored but upper and lower case are not, so "None" goes on to the number
// check and is refused there.
bool IsNone(const std::string& value) {
    return Trimmed(value) == None;
}

using Problem = std::optional<PolicyValueProblem>;

Problem Refused(const KeyEntry& entry, std::string reason) {
    return PolicyValueProblem{entry.key, std::move(reason)};
}

// A figure of the key's kind, or the reason it is none.
Problem ReadFigure(const KeyEntry& entry, const std::string& value, double& figure, const TextLanguage& language) {
    const std::optional<TypedNumber> number = ReadNumber(value);
    // TRANSLATORS: why a value of the calibration policy is refused; %s is the value as typed.
    if (!number) return Refused(entry, FormattedText(TrIn(language, "\"%s\" is no number"), value.c_str()));
    const int decimals = DecimalsOf(entry);
    // More decimals than the key shows are refused rather than rounded, so that the figure judged
    // is the figure seen. For an interval, which has 0 decimals, "30.5" is no whole number.
    if (number->decimals > decimals) {
        return Refused(entry, decimals == 0 ? FormattedText(TrIn(language, "\"%s\" is not a whole number"), value.c_str())
                                           : FormattedText(TrIn(language, "\"%s\" has more than %d decimals: figures are "
                                                                          "judged as shown, with %d"),
                                                           value.c_str(), decimals, decimals));
    }
    // "-0" parses to a negative zero, which would be printed with its minus sign; comparing with
    // 0.0 catches both zeros and stores the positive one.
    figure = number->value == 0.0 ? 0.0 : number->value;
    return std::nullopt;
}

// Accepts "none" or a whole number of days from 1 to MaxIntervalDays. Negative numbers get a
// message of their own before the range check; 0 is refused by the range check, since only "none"
// switches the interval off.
Problem SetInterval(const KeyEntry& entry, ProbeRules& rules, const std::string& value, const TextLanguage& language) {
    if (IsNone(value)) {
        rules.intervalDays.reset();
        return std::nullopt;
    }
    double days = 0.0;
    if (const Problem problem = ReadFigure(entry, value, days, language)) return problem;
    if (days < 0.0) {
        return Refused(entry, FormattedText(TrIn(language, "\"%s\" is negative: the interval is a number of days from 1 "
                                                          "to %d, or none"),
                                           value.c_str(), MaxIntervalDays));
    }
    if (days < 1.0 || days > MaxIntervalDays) {
        return Refused(entry, FormattedText(TrIn(language, "\"%s\" is outside 1 to %d days (none for no interval)"),
                                           value.c_str(), MaxIntervalDays));
    }
    // The cast drops nothing: ReadFigure let no decimals through, and the range has just been
    // checked.
    rules.intervalDays = static_cast<int>(days);
    return std::nullopt;
}

// Serves every kind that LimitOf maps. The sign rules depend on the kind: a pH slope is a per cent
// and a pH offset a magnitude, so neither may be negative, whereas the slopes and offsets of the
// other probes may. Whether a low limit lies below its high one is not judged here but in
// PolicyProblem.
Problem SetLimit(const KeyEntry& entry, ProbeRules& rules, const std::string& value, const TextLanguage& language) {
    PolicyLimit& limit = LimitOf(rules, entry.kind);
    if (IsNone(value)) {
        limit.reset();
        return std::nullopt;
    }
    double figure = 0.0;
    if (const Problem problem = ReadFigure(entry, value, figure, language)) return problem;
    const bool ph = entry.probe == 0;
    if (figure < 0.0 && ((ph && (entry.kind == Kind::SlopeMin || entry.kind == Kind::SlopeMax)) ||
                         entry.kind == Kind::OffsetWithin)) {
        return Refused(entry, FormattedText(entry.kind == Kind::OffsetWithin
                                               ? TrIn(language, "\"%s\" is negative: the offset is judged by its magnitude")
                                               : TrIn(language, "\"%s\" is negative: the slope is a per cent of the Nernst "
                                                                "slope"),
                                           value.c_str()));
    }
    // Zero is refused as well as negative numbers, because no measurement could become stable
    // within 0 seconds; "none" is the way to have no limit.
    if (entry.kind == Kind::StableSeconds && figure <= 0.0) {
        return Refused(entry, FormattedText(TrIn(language, "\"%s\" is not above 0 seconds"), value.c_str()));
    }
    limit = figure;
    return std::nullopt;
}

Problem SetStandards(const KeyEntry& entry, ProbeRules& rules, const std::string& value, const TextLanguage& language) {
    if (IsNone(value)) {
        rules.standards.clear();
        return std::nullopt;
    }
    // Spaces or semicolons between the standards: a comma may be a point.
    std::vector<double> standards;
    std::string part;
    // The added space ends the last part, so the loop needs no extra step after it. "4.01; 7,00"
    // gives the parts "4.01" and "7,00"; the empty part between the semicolon and the space is
    // skipped.
    for (const char c : value + " ") {
        if (c != ' ' && c != ';' && c != '\t') {
            part += c;
            continue;
        }
        if (part.empty()) continue;
        double standard = 0.0;
        if (const Problem problem = ReadFigure(entry, part, standard, language)) return problem;
        if (standard < 0.0 || standard > HighestPh) {
            return Refused(entry, FormattedText(TrIn(language, "pH %s is outside 0 to 14"), part.c_str()));
        }
        standards.push_back(standard);
        part.clear();
    }
    // Reached by an empty text or one of separators only. Clearing the list takes an explicit
    // "none", so a blank entry cannot wipe the standards by accident.
    if (standards.empty()) {
        return Refused(entry, FormattedText(TrIn(language, "\"%s\" names no standard (none for no standard)"), value.c_str()));
    }
    if (standards.size() > MaxStandards) {
        return Refused(entry, FormattedText(TrIn(language, "\"%s\" names more than %lu standards: a calibration has two "
                                                          "points"),
                                           value.c_str(), static_cast<unsigned long>(MaxStandards)));
    }
    // Assigned only after every part has passed. The standards keep the order in which they were
    // typed, and two that are equal or too close are left for PolicyProblem to refuse.
    rules.standards = standards;
    return std::nullopt;
}

// There is no "none" here: a tolerance is needed to match a point with a standard, so the word
// fails as no number. Two bounds hold, above 0 and at most MaxStandardTolerance.
Problem SetTolerance(const KeyEntry& entry, ProbeRules& rules, const std::string& value, const TextLanguage& language) {
    double tolerance = 0.0;
    if (const Problem problem = ReadFigure(entry, value, tolerance, language)) return problem;
    if (tolerance <= 0.0 || tolerance > MaxStandardTolerance) {
        return Refused(entry, FormattedText(TrIn(language, "\"%s\" is outside 0.01 to 1.00 pH"), value.c_str()));
    }
    rules.standardTolerance = tolerance;
    return std::nullopt;
}

// A text of the organisation's: UTF-8 as typed, without control characters
// but, in the address, line breaks.
Problem SetText(const KeyEntry& entry, std::string& member, const std::string& value, std::size_t longest, bool lines,
                const TextLanguage& language) {
    // The length is counted in bytes, before carriage returns are dropped, so a letter that UTF-8
    // writes with two bytes counts as two.
    if (value.size() > longest) {
        return Refused(entry, FormattedText(TrIn(language, "the text is longer than %lu characters"),
                                           static_cast<unsigned long>(longest)));
    }
    std::string kept;
    for (const char c : value) {
        // Where char is signed, the bytes of UTF-8 letters are negative and would pass for control
        // characters in the test against 0x20; as unsigned char they are 0x80 and above.
        const auto byte = static_cast<unsigned char>(c);
        // Dropping the carriage return turns a Windows line ending into a plain line feed, so the
        // same address is stored alike whatever system it was typed on.
        if (c == '\r') continue;
        if (c == '\n' && lines) {
            kept += c;
            continue;
        }
        // Without `lines` a line feed ends up here too, so a name stays on one line. A tab is
        // refused in both texts.
        if (byte < 0x20 || byte == 0x7F) return Refused(entry, TrIn(language, "the text holds a control character"));
        kept += c;
    }
    member = kept;
    return std::nullopt;
}

Problem SetLogo(const KeyEntry& entry, Organisation& organisation, const std::string& value, const TextLanguage& language) {
    // Compared without trimming, because any other value is the picture's raw bytes and not a
    // text.
    if (value == None) {
        organisation.logo.clear();
        return std::nullopt;
    }
    if (const std::optional<std::string> problem = LogoProblem(value, language)) return Refused(entry, *problem);
    organisation.logo = value;
    return std::nullopt;
}

Problem RangeProblem(const std::string& key, const PolicyLimit& low, const PolicyLimit& high, int decimals,
                     bool slope, const TextLanguage& language) {
    // Equal limits are allowed, and a limit that is missing on either side leaves the range open,
    // so there is nothing to compare.
    if (!low || !high || *low <= *high) return std::nullopt;
    return PolicyValueProblem{key, FormattedText(slope ? TrIn(language, "the slope's low limit %s is above its high limit %s")
                                                       : TrIn(language, "the offset's low limit %s is above its high limit %s"),
                                                 Figure(*low, decimals).c_str(), Figure(*high, decimals).c_str())};
}

// The value of a key in the file, as the text SetPolicyValue takes.
std::string FileValueText(const KeyEntry& entry, const Json& value, const TextLanguage& language) {
    const auto refuse = [&entry, &language](const std::string& reason) { RefuseJsonKey(entry.key, reason, language); };
    if (value.is_null()) {
        // For limits, the interval, the standards and the logo, null means "none". These three
        // kinds have no such state; without this check a null name would be stored as the word
        // "none".
        if (entry.kind == Kind::Name || entry.kind == Kind::Address || entry.kind == Kind::Tolerance) {
            RefuseJsonKey(entry.key, TrIn(language, "null is not a value of this key"), language);
        }
        return None;
    }
    switch (entry.kind) {
    case Kind::Name:
    case Kind::Address:
        // TRANSLATORS: %s is a value as the file has it: 31, "text", null.
        if (!value.is_string()) refuse(FormattedText(TrIn(language, "%s is not a text"), JsonValueText(value).c_str()));
        return value.get<std::string>();
    case Kind::Logo: {
        if (!value.is_string()) refuse(FormattedText(TrIn(language, "%s is not a data: URI"), JsonValueText(value).c_str()));
        const std::optional<std::string> bytes = LogoFromDataUri(value.get<std::string>());
        if (!bytes) {
            RefuseJsonKey(entry.key, TrIn(language, "the text is no PNG or JPEG picture of at most 256 KiB as a data: URI"),
                          language);
        }
        return *bytes;
    }
    case Kind::Standards: {
        if (!value.is_array()) refuse(FormattedText(TrIn(language, "%s is not a list of numbers"), JsonValueText(value).c_str()));
        if (value.empty()) return None;
        std::string text;
        for (const Json& standard : value) {
            if (!standard.is_number()) refuse(FormattedText(TrIn(language, "%s is not a number"), JsonValueText(standard).c_str()));
            text += (text.empty() ? "" : " ") + JsonValueText(standard);
        }
        return text;
    }
    default:
        if (!value.is_number()) refuse(FormattedText(TrIn(language, "%s is not a number"), JsonValueText(value).c_str()));
        // A whole double (95.0) is dumped as 95.0: no decimal to refuse.
        return JsonValueText(value);
    }
}

// The counterpart of FileValueText: what it writes for a key is what that function accepts. An
// unset limit, interval or logo becomes null so that its key is still present, as ReadPolicy
// demands, and an empty list stands for no standards.
Json FileValue(const KeyEntry& entry, const CalibrationPolicy& policy) {
    if (entry.probe < 0) {
        const Organisation& organisation = policy.organisation;
        if (entry.kind == Kind::Name) return organisation.name;
        if (entry.kind == Kind::Address) return organisation.address;
        return organisation.logo.empty() ? Json(nullptr) : Json(LogoDataUri(organisation.logo));
    }
    // A copy, because LimitOf needs rules it may change and the policy is const.
    ProbeRules rules = policy.probes[static_cast<std::size_t>(entry.probe)];
    switch (entry.kind) {
    case Kind::Interval: return rules.intervalDays ? Json(*rules.intervalDays) : Json(nullptr);
    case Kind::Standards: {
        Json list = Json::array();
        for (const double standard : rules.standards) list.push_back(standard);
        return list;
    }
    case Kind::Tolerance: return rules.standardTolerance;
    default: {
        const PolicyLimit& limit = LimitOf(rules, entry.kind);
        return limit ? Json(*limit) : Json(nullptr);
    }
    }
}

}  // namespace

// Figures are compared exactly, with no margin. The members are named by hand, so a field added to
// ProbeRules is ignored by the comparison until it is added here.
bool operator==(const ProbeRules& a, const ProbeRules& b) {
    return a.intervalDays == b.intervalDays && a.slopeMin == b.slopeMin && a.slopeMax == b.slopeMax &&
           a.offsetWithin == b.offsetWithin && a.offsetMin == b.offsetMin && a.offsetMax == b.offsetMax &&
           a.stableSecondsMax == b.stableSecondsMax && a.standards == b.standards &&
           a.standardTolerance == b.standardTolerance;
}

bool operator==(const CalibrationPolicy& a, const CalibrationPolicy& b) {
    return a.probes == b.probes && a.organisation.name == b.organisation.name &&
           a.organisation.address == b.organisation.address && a.organisation.logo == b.organisation.logo;
}

// Only pH starts with limits; the other probes have none until the plant sets them. The readers
// below start from this policy too, which gives values without a key a defined content.
CalibrationPolicy DefaultPolicy() {
    CalibrationPolicy policy;
    ProbeRules& ph = policy.probes[0];
    ph.slopeMin = assistant::AcceptableSlopeMinPercent;
    ph.slopeMax = assistant::AcceptableSlopeMaxPercent;
    ph.offsetWithin = assistant::AcceptableOffsetMillivolts;
    // Every probe gets the tolerance, although only pH has a key for it. The others thus hold the
    // same value before a policy is written and after it is read, and the two compare as equal.
    for (ProbeRules& rules : policy.probes) rules.standardTolerance = DefaultStandardTolerance;
    return policy;
}

ProbeRules RulesOf(const CalibrationPolicy& policy, std::uint8_t probeType) {
    // The mask keeps the index within the four probes for any byte: a type of 5 gives the rules of
    // probe 1.
    return policy.probes[probeType & 3u];
}

const std::vector<std::string>& PolicyKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> list;
        for (const KeyEntry& entry : KeyEntries()) list.push_back(entry.key);
        return list;
    }();
    return keys;
}

bool IsPolicyKey(const std::string& key) {
    return KeyEntryOf(key) != nullptr;
}

const char* PolicyKeyUnit(const std::string& key, const TextLanguage& language) {
    const KeyEntry* entry = KeyEntryOf(key);
    if (entry == nullptr) return "";
    switch (entry->kind) {
    // TRANSLATORS: the unit of the calibration interval in vq8ctl policy show.
    case Kind::Interval: return TrCIn(language, "unit", "days");
    case Kind::SlopeMin:
    case Kind::SlopeMax: return entry->probe == 0 ? "%" : "";
    case Kind::OffsetWithin:
    case Kind::OffsetMin:
    case Kind::OffsetMax: return "mV";
    case Kind::StableSeconds: return "s";
    case Kind::Standards:
    case Kind::Tolerance: return "pH";
    default: return "";
    }
}

// Shows a value with the decimals of its key, or "none" where nothing is set. An unknown key gives
// an empty text, as an empty name or address does, so callers that must tell them apart ask
// IsPolicyKey.
std::string PolicyValueText(const CalibrationPolicy& policy, const std::string& key, const TextLanguage& language) {
    const KeyEntry* entry = KeyEntryOf(key);
    if (entry == nullptr) return {};
    if (entry->probe < 0) {
        if (entry->kind == Kind::Name) return policy.organisation.name;
        if (entry->kind == Kind::Address) return policy.organisation.address;
        return LogoText(policy.organisation.logo, language);
    }
    ProbeRules rules = policy.probes[static_cast<std::size_t>(entry->probe)];
    switch (entry->kind) {
    case Kind::Interval: return rules.intervalDays ? std::to_string(*rules.intervalDays) : std::string(None);
    case Kind::Standards: return StandardsText(rules.standards);
    case Kind::Tolerance: return Figure(rules.standardTolerance, PolicyStandardDecimals);
    default: return LimitText(LimitOf(rules, entry->kind), DecimalsOf(*entry));
    }
}

std::string PolicyProblemText(const PolicyValueProblem& problem) {
    return FormattedText("%s: %s", problem.key.c_str(), problem.reason.c_str());
}

// Looks up the key, lets the setter of its kind change a copy and takes the copy over only when
// there was no problem. A slope-min above the current slope-max is accepted here, since the other
// limit may be about to change; PolicyProblem has to be asked before the policy is used.
std::optional<PolicyValueProblem> SetPolicyValue(CalibrationPolicy& policy, const std::string& key,
                                                 const std::string& value, const TextLanguage& language) {
    const KeyEntry* entry = KeyEntryOf(key);
    if (entry == nullptr) {
        return PolicyValueProblem{key, TrIn(language, "is no key of the calibration policy (see vq8ctl policy --help)")};
    }
    CalibrationPolicy changed = policy;
    Problem problem;
    if (entry->probe < 0) {
        Organisation& organisation = changed.organisation;
        if (entry->kind == Kind::Name) {
            problem = SetText(*entry, organisation.name, value, MaxOrganisationNameLength, false, language);
        } else if (entry->kind == Kind::Address) {
            problem = SetText(*entry, organisation.address, value, MaxOrganisationAddressLength, true, language);
        } else {
            problem = SetLogo(*entry, organisation, value, language);
        }
    } else {
        ProbeRules& rules = changed.probes[static_cast<std::size_t>(entry->probe)];
        switch (entry->kind) {
        case Kind::Interval: problem = SetInterval(*entry, rules, value, language); break;
        case Kind::Standards: problem = SetStandards(*entry, rules, value, language); break;
        case Kind::Tolerance: problem = SetTolerance(*entry, rules, value, language); break;
        default: problem = SetLimit(*entry, rules, value, language); break;
        }
    }
    if (!problem) policy = changed;
    return problem;
}

// Checks what no single value can show: low limits against high ones, and the distance between two
// standards. It stops at the first problem and names it by the low limit's key or by "standards".
// Ranges for which a probe has no keys are normally unset and pass.
std::optional<PolicyValueProblem> PolicyProblem(const CalibrationPolicy& policy, const TextLanguage& language) {
    for (int probe = 0; probe < 4; ++probe) {
        const ProbeRules& rules = policy.probes[static_cast<std::size_t>(probe)];
        const std::string prefix = std::string(ProbePrefixes[probe]) + ".";
        const int slopeDecimals = probe == 0 ? PolicySlopePercentDecimals : PolicySlopeDecimals;
        if (Problem problem = RangeProblem(prefix + "slope-min", rules.slopeMin, rules.slopeMax, slopeDecimals, true, language)) {
            return problem;
        }
        if (Problem problem = RangeProblem(prefix + "offset-min", rules.offsetMin, rules.offsetMax, PolicyOffsetDecimals,
                                           false, language)) {
            return problem;
        }
        // With a tolerance of 0.05, standards at pH 7.00 and 7.10 are refused, because a point at
        // 7.05 would match both; 7.00 and 7.11 pass. The 1e-9 absorbs binary rounding: 1.10 - 1.00
        // comes out slightly above 0.10 and would otherwise slip through.
        if (rules.standards.size() == 2 &&
            std::fabs(rules.standards[0] - rules.standards[1]) <= 2.0 * rules.standardTolerance + 1e-9) {
            return PolicyValueProblem{
                prefix + "standards",
                FormattedText(TrIn(language, "pH %s and %s lie within twice the tolerance (%s) of each other: one point "
                                             "could match both"),
                              Figure(rules.standards[0], PolicyStandardDecimals).c_str(),
                              Figure(rules.standards[1], PolicyStandardDecimals).c_str(),
                              Figure(rules.standardTolerance, PolicyStandardDecimals).c_str())};
        }
    }
    return std::nullopt;
}

// All or nothing: either every value is taken over or none. The ranges are checked once at the
// end, so the order of the values does not matter. Moving a slope range from 90-100 to 105-110
// works even if slope-min comes first and for a moment exceeds the old high limit. Of two values
// for one key the later wins.
std::optional<PolicyValueProblem> SetPolicyValues(CalibrationPolicy& policy,
                                                  const std::vector<std::pair<std::string, std::string>>& values,
                                                  const TextLanguage& language) {
    CalibrationPolicy changed = policy;
    for (const auto& [key, value] : values) {
        if (Problem problem = SetPolicyValue(changed, key, value, language)) return problem;
    }
    if (Problem problem = PolicyProblem(changed, language)) return problem;
    policy = changed;
    return std::nullopt;
}

std::string PolicyJson(const CalibrationPolicy& policy, const std::string& toolVersion) {
    Json root;
    root["format"] = PolicyFormatName;
    root["formatVersion"] = PolicyFormatVersion;
    root["tool"] = toolVersion;
    for (const KeyEntry& entry : KeyEntries()) root[entry.key] = FileValue(entry, policy);
    // Letters outside ASCII are written as they are. Bytes that are not valid UTF-8, which SetText
    // does not look for, become the replacement character; the library's default would be to
    // throw.
    return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

// Reads strictly: a policy comes out only if the format, the version and every key are right. Each
// refusal is thrown and caught below, so the first problem ends the reading and is the one
// reported.
PolicyReading ReadPolicy(std::string_view text, const TextLanguage& language) {
    PolicyReading reading;
    try {
        // Both size checks come before the parsing, so a file that is too large costs no more than
        // the look at its length.
        if (text.empty()) RefuseJson(FirstLinePlace(language), TrIn(language, "the file is empty"));
        if (text.size() > MaxPolicyFileSize) RefuseJson(FirstLinePlace(language), TrIn(language, "the file is larger than 512 KiB"));
        const Json root = ParseCheckedJson(text, language);
        if (!root.is_object()) RefuseJson(FirstLinePlace(language), TrIn(language, "the file holds no JSON object"));
        const auto format = root.find("format");
        if (format == root.end()) RefuseJsonKey("format", TrIn(language, "is missing: this is not a VQ8 calibration policy"), language);
        if (!format->is_string() || format->get<std::string>() != PolicyFormatName) {
            RefuseJsonKey("format",
                          FormattedText(TrIn(language, "%s is another format than \"%s\""), JsonValueText(*format).c_str(),
                                        PolicyFormatName),
                          language);
        }
        // The version is judged before the keys. A file from a newer tool may have keys that are
        // unknown here, and is then reported as too new instead of as holding a wrong key.
        const auto version = root.find("formatVersion");
        if (version == root.end()) RefuseJsonKey("formatVersion", TrIn(language, "is missing"), language);
        if (!version->is_number_integer()) {
            RefuseJsonKey("formatVersion",
                          FormattedText(TrIn(language, "%s is not a whole number"), JsonValueText(*version).c_str()), language);
        }
        // An unsigned number is compared as unsigned: one beyond the range of long long would turn
        // negative in the conversion and be called unknown instead of newer. Past this check the
        // value is small enough for the signed comparison below.
        if (version->is_number_unsigned() ? version->get<unsigned long long>() > PolicyFormatVersion
                                          : version->get<long long>() > PolicyFormatVersion) {
            RefuseJsonKey("formatVersion",
                          FormattedText(TrIn(language, "version %s is newer than this tool reads (%d)"),
                                        JsonValueText(*version).c_str(), PolicyFormatVersion),
                          language);
        }
        if (version->get<long long>() < PolicyFormatVersion) {
            RefuseJsonKey("formatVersion", FormattedText(TrIn(language, "version %s is unknown"), JsonValueText(*version).c_str()),
                          language);
        }
        const auto tool = root.find("tool");
        if (tool == root.end()) RefuseJsonKey("tool", TrIn(language, "is missing"), language);
        if (!tool->is_string()) {
            RefuseJsonKey("tool", FormattedText(TrIn(language, "%s is not a text"), JsonValueText(*tool).c_str()), language);
        }
        // Unknown keys are looked for before missing ones, so a misspelt "ph.slope-mni" is named
        // itself instead of being reported as a missing "ph.slope-min".
        for (const auto& member : root.items()) {
            const std::string& key = member.key();
            if (key != "format" && key != "formatVersion" && key != "tool" && !IsPolicyKey(key)) {
                RefuseJsonKey(key, TrIn(language, "is not a key of a VQ8 calibration policy"), language);
            }
        }
        CalibrationPolicy policy = DefaultPolicy();
        for (const KeyEntry& entry : KeyEntries()) {
            const auto value = root.find(entry.key);
            // No key may be left out, even one whose value is the default. A file therefore says
            // in full what was in force and does not change its meaning when the defaults do.
            if (value == root.end()) RefuseJsonKey(entry.key, TrIn(language, "is missing"), language);
            if (const Problem problem = SetPolicyValue(policy, entry.key, FileValueText(entry, *value, language), language)) {
                RefuseJsonKey(entry.key, problem->reason, language);
            }
        }
        if (const Problem problem = PolicyProblem(policy, language)) RefuseJsonKey(problem->key, problem->reason, language);
        // Set only after the last check, so a refused file leaves a problem and none of its
        // values.
        reading.policy = policy;
    } catch (const JsonRefusal& refusal) {
        reading.problem = refusal.problem;
    } catch (const Json::exception& error) {
        reading.problem = {FirstLinePlace(language), FormattedText(TrIn(language, "not a usable JSON file: %s"), error.what())};
    }
    return reading;
}

// Puts the rules into a default policy so that FileValue can serve them, then drops the probe's
// prefix: "ph.slope-min" becomes "slope-min". The result is one line without a format, a version
// or the probe type, so whoever keeps it has to keep the type as well.
std::string ProbeRulesJson(const ProbeRules& rules, std::uint8_t probeType) {
    CalibrationPolicy policy = DefaultPolicy();
    const int probe = probeType & 3;
    policy.probes[static_cast<std::size_t>(probe)] = rules;
    const std::string prefix = std::string(ProbePrefixes[probe]) + ".";
    Json root = Json::object();
    for (const KeyEntry& entry : KeyEntries()) {
        if (entry.probe == probe) root[entry.key.substr(prefix.size())] = FileValue(entry, policy);
    }
    return root.dump();
}

// The way back from ProbeRulesJson, with the same checks as a policy file; any problem gives
// nothing, without a reason. The probe type must be the one the rules were written for. A pH text
// read as redox is refused for its missing "offset-min", but the three other probes share their
// key names and cannot be told apart.
std::optional<ProbeRules> ReadProbeRules(std::string_view text, std::uint8_t probeType) {
    const int probe = probeType & 3;
    const std::string prefix = std::string(ProbePrefixes[probe]) + ".";
    // Its problems are not said: English spares the lookups.
    const TextLanguage english = TextLanguage::English();
    try {
        const Json root = ParseCheckedJson(text, english);
        if (!root.is_object()) return std::nullopt;
        CalibrationPolicy policy = DefaultPolicy();
        std::size_t keys = 0;
        for (const KeyEntry& entry : KeyEntries()) {
            if (entry.probe != probe) continue;
            const auto value = root.find(entry.key.substr(prefix.size()));
            if (value == root.end() || SetPolicyValue(policy, entry.key, FileValueText(entry, *value, english), english)) {
                return std::nullopt;
            }
            ++keys;
        }
        // Every expected key was found by now, so a different count means that the object holds
        // further keys, and it is refused as a policy file with unknown keys is.
        if (keys != root.size() || PolicyProblem(policy, english)) return std::nullopt;
        return policy.probes[static_cast<std::size_t>(probe)];
    } catch (const JsonRefusal&) {
        return std::nullopt;
    } catch (const Json::exception&) {
        return std::nullopt;
    }
}

// Compares the values as shown, in the order of the key table, so a difference too small for a
// key's decimals is not listed. The logo is the exception, as its text gives only type and size.
std::vector<PolicyDifference> PolicyDifferences(const CalibrationPolicy& before, const CalibrationPolicy& after,
                                                const TextLanguage& language) {
    std::vector<PolicyDifference> differences;
    for (const KeyEntry& entry : KeyEntries()) {
        const std::string was = PolicyValueText(before, entry.key, language);
        const std::string is = PolicyValueText(after, entry.key, language);
        // Two logos of one size differ all the same.
        const bool differs = entry.kind == Kind::Logo ? before.organisation.logo != after.organisation.logo : was != is;
        if (differs) differences.push_back({entry.key, was, is});
    }
    return differences;
}

// Joins the changes into one text, such as "ph.interval-days 90 -> 180; redox.interval-days none
// -> 365". An empty list gets words of its own, so the result is not blank.
std::string PolicyChangesText(const std::vector<PolicyDifference>& differences, const TextLanguage& language) {
    // TRANSLATORS: a change of the calibration policy that changed no value.
    if (differences.empty()) return TrIn(language, "no change");
    std::string text;
    for (const PolicyDifference& difference : differences) {
        const std::string one = FormattedText("%s %s -> %s", difference.key.c_str(), difference.before.c_str(),
                                              difference.after.c_str());
        text += text.empty() ? one : "; " + one;
    }
    return text;
}
