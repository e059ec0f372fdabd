#include "framework/list_transfer_record.h"

#include <new>

std::int32_t* IndexArray::New(std::int32_t count) {
    if (count <= 0) return nullptr;
    auto* cells = new (std::nothrow) std::int32_t[static_cast<std::uint32_t>(count) + 1]();
    if (cells != nullptr) cells[0] = count;
    return cells;
}

void IndexArray::Release(std::int32_t* cells) {
    delete[] cells;
}
