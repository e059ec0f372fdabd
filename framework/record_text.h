#pragma once

#include <cstddef>
#include <memory>

// The text held in a transfer record of `size` characters: the record
// itself when its text ends within them, else a copy cut to size - 1
// characters, kept in `copy`. Null when the copy cannot be had.
const char* RecordText(const char* record, std::size_t size, std::unique_ptr<char[]>& copy);
