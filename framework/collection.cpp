#include "framework/collection.h"

#include "framework/run_error.h"

#include <algorithm>
#include <cstddef>

namespace {

std::size_t Slots(std::int32_t n) {
    return static_cast<std::size_t>(n);
}

}  // namespace

Collection::Collection(std::int32_t initialCapacity, std::int32_t growthStep) : growBy(growthStep) {
    SetCapacity(initialCapacity);
}

Collection::~Collection() {
    DisposeAll();
    SetCapacity(0);
}

std::int32_t Collection::IndexOf(const void* item) const {
    for (std::int32_t i = 0; i < count; ++i) {
        if (items[i] == item) return i;
    }
    return -1;
}

void Collection::Insert(void* item) {
    InsertAt(count, item);
}

void Collection::DisposeItem(void* item) {
    if (item != nullptr) static_cast<BaseObject*>(item)->Dispose();
}

void Collection::ReportError(std::int32_t code) {
    RunError(212 - code);
}

void Collection::InsertAt(std::int32_t index, void* item) {
    if (index < 0 || index > count) ReportError(IndexError);
    if (count == capacity) {
        // Computed wide: a large growBy must not overflow.
        const std::int64_t wanted = std::int64_t{capacity} + growBy;
        SetCapacity(static_cast<std::int32_t>(std::clamp<std::int64_t>(wanted, 0, MaxCapacity)));
    }
    if (count == capacity) ReportError(OverflowError);
    std::copy_backward(items + index, items + count, items + count + 1);
    items[index] = item;
    ++count;
}

void Collection::DisposeAll() {
    for (std::int32_t i = 0; i < count; ++i) DisposeItem(items[i]);
    count = 0;
}

void Collection::SetCapacity(std::int32_t newCapacity) {
    newCapacity = std::min(std::max(newCapacity, count), MaxCapacity);
    if (newCapacity == capacity) return;
    void** resized = newCapacity > 0 ? new void*[Slots(newCapacity)] : nullptr;
    if (count > 0 && items != nullptr) std::copy_n(items, Slots(count), resized);
    delete[] items;
    items = resized;
    capacity = newCapacity;
}

void* Collection::At(std::int32_t index) {
    if (index < 0 || index >= count) ReportError(IndexError);
    return items[index];
}
