#pragma once

#include "framework/string_collection.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The machine's serial port names, each once, shorter names first so that
// COM2 comes before COM10. Read once, when the collection is built.
class PortNameCollection : public StringCollection {
public:
    static constexpr std::int32_t InitialCapacity = 10;
    static constexpr std::int32_t GrowthStep = 5;
    // Longer names, and empty ones, are not listed.
    static constexpr std::size_t MaxNameLength = 7;

    // The ports of the system's registry of serial ports.
    PortNameCollection();
    // The given names of 1 to MaxNameLength characters, in display order.
    explicit PortNameCollection(const std::vector<std::string>& names);

    // Length first, then byte-wise.
    std::int32_t Compare(const void* key1, const void* key2) const override;

private:
    void Add(const std::string& name);
};
