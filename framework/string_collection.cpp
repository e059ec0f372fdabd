#include "framework/string_collection.h"

#include <algorithm>

StringCollection::StringCollection(std::int32_t initialCapacity, std::int32_t growthStep)
    : SortedCollection(initialCapacity, growthStep) {}

StringCollection::~StringCollection() {
    DisposeAll();
}

void StringCollection::DisposeItem(void* item) {
    delete[] static_cast<char*>(item);
}

std::int32_t StringCollection::Compare(const void* key1, const void* key2) const {
    const auto* left = static_cast<const unsigned char*>(key1);
    const auto* right = static_cast<const unsigned char*>(key2);
    for (;; ++left, ++right) {
        const std::int32_t difference = std::int32_t{*left} - std::int32_t{*right};
        if (difference != 0 || *right == 0) return difference;
    }
}

char* NewString(std::string_view text) {
    char* copy = new char[text.size() + 1];
    std::copy(text.begin(), text.end(), copy);
    copy[text.size()] = '\0';
    return copy;
}
