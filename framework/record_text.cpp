#include "framework/record_text.h"

#include <cstring>
#include <new>

const char* RecordText(const char* record, std::size_t size, std::unique_ptr<char[]>& copy) {
    if (size == 0) return nullptr;
    if (std::memchr(record, 0, size) != nullptr) return record;
    copy.reset(new (std::nothrow) char[size]);
    if (copy == nullptr) return nullptr;
    std::memcpy(copy.get(), record, size - 1);
    copy[size - 1] = '\0';
    return copy.get();
}
