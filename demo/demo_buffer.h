#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Where the demonstration transmitter's probe is: "Put the probe into:
// pH 4.01 / 7.00 / 10.01 / air".
enum class DemoBuffer : std::uint8_t { Ph401, Ph700, Ph1001, Air };

inline constexpr DemoBuffer DemoBuffers[] = {DemoBuffer::Ph401, DemoBuffer::Ph700, DemoBuffer::Ph1001, DemoBuffer::Air};

// As a command line names it: "4.01", "7.00", "10.01", "air".
const char* DemoBufferName(DemoBuffer buffer);
// The buffer of a name DemoBufferName gives; nothing for any other text.
std::optional<DemoBuffer> DemoBufferNamed(const std::string& name);
// As a menu shows it, in the language in use: "pH 4.01", "pH 7.00", "pH 10.01", "air".
const char* DemoBufferText(DemoBuffer buffer);
// The buffer of a calibration standard's pH (4.01, 7.00, 10.01 to the
// hundredth); nothing for any other.
std::optional<DemoBuffer> DemoBufferOfStandard(double ph);
