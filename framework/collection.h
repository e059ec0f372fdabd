#pragma once

#include "framework/base_object.h"

#include <cstdint>

// An ordered array of untyped item pointers that owns its items. It grows by
// `growBy` slots at a time, up to MaxCapacity items. Misuse (an index out of
// range, growth past the limit) stops the program through ReportError.
//
// The items of a plain Collection are BaseObject pointers. A derived type
// that overrides DisposeItem calls DisposeAll in its own destructor: the
// destructor here no longer reaches a derived DisposeItem.
class Collection : public BaseObject {
public:
    static constexpr std::int32_t MaxCapacity = 16380;

    // Codes passed to ReportError; the run-time error is 212 - code.
    static constexpr std::int32_t IndexError = -1;
    static constexpr std::int32_t OverflowError = -2;

    Collection(std::int32_t initialCapacity, std::int32_t growthStep);
    ~Collection() override;

    // The first index holding this pointer, or -1.
    virtual std::int32_t IndexOf(const void* item) const;
    // Appends the item.
    virtual void Insert(void* item);
    // Disposes the object; a null item is ignored.
    virtual void DisposeItem(void* item);
    // Stops the program with run-time error 212 - code.
    [[noreturn]] virtual void ReportError(std::int32_t code);

    // Puts the item at `index` (0 to Count()), moving the later ones up.
    void InsertAt(std::int32_t index, void* item);
    // Disposes every item; the capacity stays.
    void DisposeAll();
    // Resizes the array: never below Count(), never above MaxCapacity.
    void SetCapacity(std::int32_t newCapacity);

    // Calls `action(item)` for each item, first to last. The count is read
    // once, so the action must not insert or remove items.
    template <typename Action>
    void ForEach(Action&& action) const {
        const std::int32_t total = count;
        for (std::int32_t i = 0; i < total; ++i) action(items[i]);
    }

    // The item at `index`; an index out of range is reported as misuse.
    void* At(std::int32_t index);
    std::int32_t Count() const { return count; }
    std::int32_t Capacity() const { return capacity; }
    std::int32_t GrowBy() const { return growBy; }

protected:
    void** items{};
    std::int32_t count{};
    std::int32_t capacity{};
    std::int32_t growBy{};
};
