#include "core/configuration_file.h"

#include "core/formatted_text.h"
#include "core/json_checked.h"
#include "core/round_trip_real.h"
#include "core/value_text.h"
#include "language/translation.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

using Json = CheckedJson;

constexpr std::size_t MaxIdentityLength = 8;
// The smallest magnitude that rounds to an infinite float: FLT_MAX and half its last place.
constexpr double FloatOverflow = 0x1.ffffffp127;

// The keys of a version 1 file, in the order they are written.
constexpr const char* Keys[] = {"format", "formatVersion", "tool", "saved", "identity", "firmware",
                                "serialNumber", "outputType", "probeType", "calibrationDate", "damping",
                                "offset", "slope", "depth", "min", "max"};

[[noreturn]] void Refuse(std::string place, std::string reason) {
    RefuseJson(std::move(place), std::move(reason));
}

[[noreturn]] void RefuseKey(const std::string& key, std::string reason) {
    RefuseJsonKey(key, std::move(reason));
}

bool IsKey(const std::string& key) {
    for (const char* known : Keys) {
        if (key == known) return true;
    }
    return false;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool IsDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsDigitDate(std::uint32_t date) {
    for (int shift = 0; shift < 32; shift += 4) {
        if (((date >> shift) & 0xFu) > 9u) return false;
    }
    return true;
}

// "1.03" or "1a.05" as VersionText writes it.
std::optional<std::uint16_t> ParseVersion(const std::string& text) {
    const std::size_t point = text.find('.');
    if (point == std::string::npos || point == 0 || point > 2 || text.size() != point + 3) return std::nullopt;
    unsigned value = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == point) continue;
        const int digit = HexDigit(text[i]);
        if (digit < 0) return std::nullopt;
        value = value << 4 | static_cast<unsigned>(digit);
    }
    return static_cast<std::uint16_t>(value);
}

// "2024-03-15" in decimal digits, as packed BCD.
std::optional<std::uint32_t> ParseDate(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    std::uint32_t date = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == 4 || i == 7) continue;
        if (!IsDecimalDigit(text[i])) return std::nullopt;
        date = date << 4 | static_cast<std::uint32_t>(text[i] - '0');
    }
    return date;
}

std::string NumberText(const Json& value) {
    return value.dump();
}

const Json& Member(const Json& object, const std::string& key) {
    const auto found = object.find(key);
    if (found == object.end()) RefuseKey(key, Tr("is missing"));
    return *found;
}

std::string StringMember(const Json& object, const std::string& key) {
    const Json& value = Member(object, key);
    // TRANSLATORS: %s is a value as the file has it: 31, "text", null.
    if (!value.is_string()) RefuseKey(key, FormattedText(Tr("%s is not a text"), NumberText(value).c_str()));
    return value.get<std::string>();
}

long long IntegerMember(const Json& object, const std::string& key, long long lowest, long long highest) {
    const Json& value = Member(object, key);
    if (!value.is_number_integer()) RefuseKey(key, FormattedText(Tr("%s is not a whole number"), NumberText(value).c_str()));
    const auto outside = [&] {
        RefuseKey(key, FormattedText(Tr("%s is outside %lld to %lld"), NumberText(value).c_str(), lowest, highest));
    };
    if (value.is_number_unsigned() && value.get<unsigned long long>() > static_cast<unsigned long long>(highest)) outside();
    const long long number = value.get<long long>();
    if (number < lowest || number > highest) outside();
    return number;
}

float RealMember(const Json& object, const std::string& key) {
    const Json& value = Member(object, key);
    if (!value.is_number()) RefuseKey(key, FormattedText(Tr("%s is not a number"), NumberText(value).c_str()));
    const double number = value.get<double>();
    if (!std::isfinite(number)) RefuseKey(key, Tr("the number is not finite"));
    if (std::fabs(number) >= FloatOverflow) {
        RefuseKey(key, FormattedText(Tr("%s is outside the range of the device's reals"), NumberText(value).c_str()));
    }
    return static_cast<float>(number);
}

Json Parse(std::string_view text) {
    return ParseCheckedJson(text);
}

ConfigurationFile Check(const Json& root) {
    if (!root.is_object()) Refuse(FirstLinePlace(), Tr("the file holds no JSON object"));
    if (root.find("format") == root.end()) RefuseKey("format", Tr("is missing: this is not a VQ8 configuration file"));
    const Json& format = root["format"];
    if (!format.is_string() || format.get<std::string>() != ConfigurationFormatName) {
        // TRANSLATORS: the first %s is the file's "format" value, the second the format's name, as they are.
        RefuseKey("format", FormattedText(Tr("%s is another format than \"%s\""), NumberText(format).c_str(),
                                          ConfigurationFormatName));
    }
    const Json& version = Member(root, "formatVersion");
    if (!version.is_number_integer()) {
        RefuseKey("formatVersion", FormattedText(Tr("%s is not a whole number"), NumberText(version).c_str()));
    }
    if (version.is_number_unsigned() ? version.get<unsigned long long>() > ConfigurationFormatVersion
                                     : version.get<long long>() > ConfigurationFormatVersion) {
        RefuseKey("formatVersion", FormattedText(Tr("version %s is newer than this tool reads (%d)"),
                                                 NumberText(version).c_str(), ConfigurationFormatVersion));
    }
    if (version.get<long long>() < ConfigurationFormatVersion) {
        RefuseKey("formatVersion", FormattedText(Tr("version %s is unknown"), NumberText(version).c_str()));
    }
    for (const auto& member : root.items()) {
        if (!IsKey(member.key())) RefuseKey(member.key(), Tr("is not a key of a VQ8 configuration"));
    }

    ConfigurationFile file;
    file.toolVersion = StringMember(root, "tool");
    file.savedAt = StringMember(root, "saved");
    DeviceConfiguration& device = file.device;
    device.identity = StringMember(root, "identity");
    if (device.identity.size() > MaxIdentityLength) {
        RefuseKey("identity", FormattedText(Tr("\"%s\" is longer than 8 characters"), device.identity.c_str()));
    }
    const std::string firmware = StringMember(root, "firmware");
    const std::optional<std::uint16_t> version16 = ParseVersion(firmware);
    if (!version16) {
        RefuseKey("firmware", FormattedText(Tr("\"%s\" is not a firmware version such as \"1.03\""), firmware.c_str()));
    }
    device.firmware = *version16;
    device.serialNumber = static_cast<std::int32_t>(IntegerMember(
        root, "serialNumber", std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    device.outputType = static_cast<std::uint8_t>(IntegerMember(root, "outputType", 0, LastOutputType));
    device.probeType = static_cast<std::uint8_t>(IntegerMember(root, "probeType", 0, LastProbeType));
    const std::string date = StringMember(root, "calibrationDate");
    const std::optional<std::uint32_t> bcd = ParseDate(date);
    if (!bcd) RefuseKey("calibrationDate", FormattedText(Tr("\"%s\" is not a date such as \"2024-03-15\""), date.c_str()));
    device.calibrationDate = *bcd;
    device.damping = static_cast<std::uint8_t>(IntegerMember(root, "damping", 0, MaxDamping));
    device.offset = RealMember(root, "offset");
    device.slope = RealMember(root, "slope");
    device.depth = RealMember(root, "depth");
    device.min = RealMember(root, "min");
    device.max = RealMember(root, "max");
    return file;
}

}  // namespace

std::optional<std::string> UnsavableValue(const DeviceConfiguration& device) {
    for (char c : device.identity) {
        if (c < ' ' || c > '~') return std::string(Tr("the identity holds a character that is not printable"));
    }
    if (device.identity.size() > MaxIdentityLength) return std::string(Tr("the identity is longer than 8 characters"));
    if (device.outputType > LastOutputType) return FormattedText(Tr("output type %d is unknown"), device.outputType);
    if (device.probeType > LastProbeType) return FormattedText(Tr("probe type %d is unknown"), device.probeType);
    if (device.damping > MaxDamping) return FormattedText(Tr("damping %d is above 30"), device.damping);
    if (!IsDigitDate(device.calibrationDate)) {
        return FormattedText(Tr("the calibration date %s is not in digits"), DateText(device.calibrationDate).c_str());
    }
    const std::pair<const char*, float> reals[] = {
        {TrCNoop("value name", "offset"), device.offset}, {TrCNoop("value name", "slope"), device.slope},
        {TrCNoop("value name", "depth"), device.depth},   {TrCNoop("value name", "min"), device.min},
        {TrCNoop("value name", "max"), device.max}};
    for (const auto& [name, value] : reals) {
        // TRANSLATORS: %s is a value's name ("offset").
        if (!std::isfinite(value)) return FormattedText(Tr("the %s is not a finite number"), TrC("value name", name));
    }
    return std::nullopt;
}

std::string ConfigurationJson(const ConfigurationFile& file) {
    const DeviceConfiguration& device = file.device;
    Json root;
    root["format"] = ConfigurationFormatName;
    root["formatVersion"] = ConfigurationFormatVersion;
    root["tool"] = file.toolVersion;
    root["saved"] = file.savedAt;
    root["identity"] = device.identity;
    root["firmware"] = VersionText(device.firmware);
    root["serialNumber"] = device.serialNumber;
    root["outputType"] = device.outputType;
    root["probeType"] = device.probeType;
    root["calibrationDate"] = DateText(device.calibrationDate);
    root["damping"] = device.damping;
    root["offset"] = RoundTripDouble(device.offset);
    root["slope"] = RoundTripDouble(device.slope);
    root["depth"] = RoundTripDouble(device.depth);
    root["min"] = RoundTripDouble(device.min);
    root["max"] = RoundTripDouble(device.max);
    return root.dump(2) + "\n";
}

ConfigurationReading ReadConfiguration(std::string_view text) {
    ConfigurationReading reading;
    try {
        if (text.empty()) Refuse(FirstLinePlace(), Tr("the file is empty"));
        if (text.size() > MaxConfigurationFileSize) throw JsonRefusal{FileTooLarge()};
        reading.file = Check(Parse(text));
    } catch (const JsonRefusal& refusal) {
        reading.problem = refusal.problem;
    } catch (const Json::exception& error) {
        // TRANSLATORS: %s is the JSON library's own English description.
        reading.problem = {FirstLinePlace(), FormattedText(Tr("not a usable JSON file: %s"), error.what())};
    }
    return reading;
}

FileProblem FileTooLarge() {
    return {FirstLinePlace(), Tr("the file is larger than 64 KiB")};
}

std::string FileProblemText(const std::string& path, const FileProblem& problem) {
    return path + ": " + problem.place + ": " + problem.reason;
}
