#pragma once

#include <cstddef>
#include <string>

// A new event id: a random UUID (version 4) from the system's random
// source, "3f2504e0-4f89-41d3-9a0c-0305e82c3301".
std::string NewEventId();

// The platform's part: `size` bytes from the system's random source; false
// when it gave none.
bool SystemRandomBytes(unsigned char* bytes, std::size_t size);

// Whether `text` is a UUID as NewEventId writes them.
bool IsEventId(const std::string& text);
