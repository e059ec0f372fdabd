#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A transmitter's configuration as a configuration file holds it: every
// value the device reports, in the device's own codes.
struct DeviceConfiguration {
    std::string identity;          // at most 8 characters
    std::uint16_t firmware{};      // major in the high byte, minor in the low byte
    std::int32_t serialNumber{};
    std::uint8_t outputType{};     // 0 to 2
    std::uint8_t probeType{};      // 0 to 3
    std::uint32_t calibrationDate{};  // packed BCD, year << 16 | month << 8 | day
    std::uint8_t damping{};        // 0 to 30
    float offset{};
    float slope{};
    float depth{};
    float min{};
    float max{};
};

// A configuration file: the values and where they came from.
struct ConfigurationFile {
    std::string toolVersion;  // the version of the tool that wrote it
    std::string savedAt;      // local time with its UTC offset, "2026-12-21T04:05:06+01:00"
    DeviceConfiguration device;
};

// Where a file is wrong and why: "line 3, column 7" or "key \"damping\"",
// and "31 is outside 0 to 30".
struct FileProblem {
    std::string place;
    std::string reason;
};

inline constexpr const char* ConfigurationFormatName = "VQ8 configuration";
inline constexpr int ConfigurationFormatVersion = 1;
// Files above this size are refused unread.
inline constexpr std::size_t MaxConfigurationFileSize = 64 * 1024;
inline constexpr int MaxDamping = 30;
inline constexpr int LastProbeType = 3;
inline constexpr int LastOutputType = 2;

// What would keep the device's configuration from being saved so that it
// loads again: a code outside its range, a real that is no finite number,
// a date that is not in digits. Names the value; nothing when it can be saved.
std::optional<std::string> UnsavableValue(const DeviceConfiguration& device);

// The file's JSON text (UTF-8, two-space indent, a final line break). The
// reals are written so that they read back as the same floats.
std::string ConfigurationJson(const ConfigurationFile& file);

// Reads and checks a whole file's text: the format's name and version, each
// key present once and no other, each value of its type and range.
struct ConfigurationReading {
    std::optional<ConfigurationFile> file;
    FileProblem problem;  // when there is no file
};
ConfigurationReading ReadConfiguration(std::string_view text);
// What ReadConfiguration says of a text above MaxConfigurationFileSize, for
// a file refused before it is read.
FileProblem FileTooLarge();

// The message for a file that cannot be used: "PATH: PLACE: REASON".
std::string FileProblemText(const std::string& path, const FileProblem& problem);
