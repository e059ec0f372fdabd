#pragma once

#include <cstdint>

class StringCollection;

// The transfer records of the list controls. Each is laid out at the
// start of a transfer buffer, its cells one after another without gaps:
// values are signed 32-bit little-endian cells, the same bytes on 32-bit x86
// and x86-64; references are the machine's width (4 bytes, 8 on x86-64).

// Item indexes of a multiple-selection list box: one block of count + 1
// 32-bit cells, cells[0] the count and cells[1..count] the indexes.
class IndexArray {
public:
    // A new array for `count` indexes, all 0; null for a count of 0 or
    // less, or when the block cannot be had.
    static std::int32_t* New(std::int32_t count);
    // Releases an array made by New; null is ignored.
    static void Release(std::int32_t* cells);

    static std::int32_t Count(const std::int32_t* cells) { return cells[0]; }
    static std::int32_t* Indexes(std::int32_t* cells) { return cells + 1; }
};

// Record of a ListBox: its strings and its selection, two reference-wide
// cells; a selected index fills the low 4 bytes of its cell, the rest 0.
struct ListTransferRecord {
    // Required to fill the list; may be empty.
    StringCollection* strings;
    union {
        // Single selection: the selected index, -1 for none.
        std::int32_t index;
        // Multiple selection (LBS_MULTIPLESEL): an IndexArray or null.
        std::int32_t* indexes;
    } selection;
};
static_assert(sizeof(ListTransferRecord) == 2 * sizeof(void*), "two cells, no gap");

// Record of a ComboBox: its strings, followed directly by textLimit
// characters of text, terminated.
struct ComboTransferRecord {
    StringCollection* strings;

    // The text that follows the strings cell of the record at `record`.
    static char* Text(void* record) {
        return static_cast<char*>(record) + sizeof(StringCollection*);
    }
};
