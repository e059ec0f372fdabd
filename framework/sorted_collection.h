#pragma once

#include "framework/collection.h"

#include <cstdint>

// A collection kept in the order of Compare on each item's key. Without
// duplicates (the default) an item whose key equals a present one is not
// inserted and stays with the caller.
class SortedCollection : public Collection {
public:
    SortedCollection(std::int32_t initialCapacity, std::int32_t growthStep);

    // The index of the item with an equal key (with duplicates: of this very
    // pointer among the equal ones), or -1.
    std::int32_t IndexOf(const void* item) const override;
    // Inserts at the sorted position; with duplicates, before the equal items.
    void Insert(void* item) override;
    // The item itself; an override may return a part of it.
    virtual const void* ItemKey(const void* item) const;
    // Negative, 0 or positive as key1 sorts before, with or after key2.
    // Abstract: a type that does not override it stops the program.
    virtual std::int32_t Compare(const void* key1, const void* key2) const;

    // Binary search. True when an item's key equals `key`; `index` is then
    // that item's position (with duplicates: the first equal one), else the
    // position where the key would be inserted.
    bool Find(const void* key, std::int32_t& index) const;

    bool AllowsDuplicates() const { return allowDuplicates; }
    void SetAllowDuplicates(bool allow) { allowDuplicates = allow; }

protected:
    bool allowDuplicates{};
};
