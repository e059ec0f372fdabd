#include "framework/sorted_collection.h"

#include "framework/run_error.h"

SortedCollection::SortedCollection(std::int32_t initialCapacity, std::int32_t growthStep)
    : Collection(initialCapacity, growthStep) {}

std::int32_t SortedCollection::IndexOf(const void* item) const {
    std::int32_t index = 0;
    if (!Find(ItemKey(item), index)) return -1;
    if (allowDuplicates) {
        while (index < count && items[index] != item) ++index;
    }
    return index < count ? index : -1;
}

void SortedCollection::Insert(void* item) {
    std::int32_t index = 0;
    if (!Find(ItemKey(item), index) || allowDuplicates) InsertAt(index, item);
}

const void* SortedCollection::ItemKey(const void* item) const {
    return item;
}

std::int32_t SortedCollection::Compare(const void*, const void*) const {
    RunError(RunErrorCode::AbstractCall);
}

bool SortedCollection::Find(const void* key, std::int32_t& index) const {
    std::int32_t lo = 0;
    std::int32_t hi = count - 1;
    bool found = false;
    while (lo <= hi) {
        const std::int32_t mid = lo + (hi - lo) / 2;
        const std::int32_t order = Compare(ItemKey(items[mid]), key);
        if (order < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (order == 0) {
                found = true;
                if (!allowDuplicates) lo = mid;
            }
        }
    }
    index = lo;
    return found;
}
