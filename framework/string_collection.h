#pragma once

#include "framework/sorted_collection.h"

#include <cstdint>
#include <string_view>

// A sorted collection of zero-terminated strings that it owns. Items are
// made with NewString and released with delete[].
class StringCollection : public SortedCollection {
public:
    StringCollection(std::int32_t initialCapacity, std::int32_t growthStep);
    ~StringCollection() override;

    // Releases the string; a null item is ignored.
    void DisposeItem(void* item) override;
    // Byte-wise, as unsigned values, up to the first difference or the end
    // of key2: COM1 < COM10 < COM2.
    std::int32_t Compare(const void* key1, const void* key2) const override;
};

// A heap copy of `text`, zero-terminated, as a StringCollection holds it.
char* NewString(std::string_view text);
