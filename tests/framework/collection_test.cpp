/*
 * Checks a pointer collection's growth, ordering and disposal, and the fatal exits that stop bad
 * calls. Most tests fill a collection with borrowed addresses, read it back through its own
 * iteration and compare the result with the input, so a lost, doubled or moved item shows up.
 * Disposal tests use heap objects that write a letter to a shared string as they end. Misuse cases
 * end the process, so each runs as a death test.
 */
#include "framework/collection.h"

#include "tests/support/param_name.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Leaves its letter in the log when it ends, so the log shows which items ended and in what order.
// It keeps a reference, so the string must outlive the object.
struct Tracked : BaseObject {
    Tracked(std::string& events, char letter) : log(events), name(letter) {}
    ~Tracked() override { log += name; }
    std::string& log;
    char name;
};

// Copies the items out in iteration order, nulls included.
std::vector<void*> ItemsOf(const Collection& collection) {
    std::vector<void*> seen;
    collection.ForEach([&seen](void* item) { seen.push_back(item); });
    return seen;
}

// Distinct non-null pointers that the collection never disposes of.
std::vector<void*> Markers(std::int32_t n) {
    // Static and never resized, so the addresses stay valid and every call returns the same ones:
    // Markers(1)[0] equals Markers(3)[0]. The size caps n at MaxCapacity + 1.
    static std::vector<char> storage(Collection::MaxCapacity + 1);
    std::vector<void*> markers;
    for (std::int32_t i = 0; i < n; ++i) markers.push_back(&storage[static_cast<std::size_t>(i)]);
    return markers;
}

// Holds markers: their disposal must not touch them.
struct MarkerCollection : Collection {
    using Collection::Collection;
    // Must happen here: once the base destructor runs, the DisposeItem override below no longer
    // applies, and remaining markers would be treated as real objects.
    ~MarkerCollection() override { DisposeAll(); }
    void DisposeItem(void*) override {}
};

struct GrowthCase {
    const char* name;
    std::int32_t initialCapacity;
    std::int32_t growBy;
    std::int32_t insertions;
    std::int32_t capacity;
};

// GoogleTest finds this by argument lookup and prints the row's name instead of its raw bytes.
void PrintTo(const GrowthCase& row, std::ostream* os) { *os << row.name; }

class CollectionGrowth : public testing::TestWithParam<GrowthCase> {};

TEST_P(CollectionGrowth, GrowsLinearlyAndKeepsEveryItem) {
    const GrowthCase& row = GetParam();
    MarkerCollection collection(row.initialCapacity, row.growBy);
    const std::vector<void*> markers = Markers(row.insertions);
    for (void* marker : markers) collection.Insert(marker);
    EXPECT_EQ(collection.Count(), row.insertions);
    EXPECT_EQ(collection.Capacity(), row.capacity);
    EXPECT_EQ(ItemsOf(collection), markers);
}

// Capacity moves only when an item does not fit: from 0 by 3, the fourth insertion makes it 3 and
// then 6. In the last row a full step from 16378 would give 16383, so it is cut to 16380.
INSTANTIATE_TEST_SUITE_P(Cases, CollectionGrowth,
                         testing::Values(GrowthCase{"NewIsEmpty", 10, 5, 0, 10},
                                         GrowthCase{"TenFitInTen", 10, 5, 10, 10},
                                         GrowthCase{"EleventhGrowsByFive", 10, 5, 11, 15},
                                         GrowthCase{"SixteenthGrowsAgain", 10, 5, 16, 20},
                                         GrowthCase{"FromNothing", 0, 3, 4, 6},
                                         GrowthCase{"LastStepStopsAtTheLimit", 16378, 5, 16380, 16380}),
                         ByName());

struct CapacityCase {
    const char* name;
    std::int32_t items;
    std::int32_t requested;
    std::int32_t capacity;
};

void PrintTo(const CapacityCase& row, std::ostream* os) { *os << row.name; }

class CollectionSetCapacity : public testing::TestWithParam<CapacityCase> {};

TEST_P(CollectionSetCapacity, StaysWithinCountAndLimit) {
    const CapacityCase& row = GetParam();
    MarkerCollection collection(10, 5);
    const std::vector<void*> markers = Markers(row.items);
    for (void* marker : markers) collection.Insert(marker);
    collection.SetCapacity(row.requested);
    EXPECT_EQ(collection.Capacity(), row.capacity);
    EXPECT_EQ(ItemsOf(collection), markers);
}

// The request is raised to the item count or lowered to the limit: 2 with seven items gives 7, and
// 16384 gives 16380.
INSTANTIATE_TEST_SUITE_P(Cases, CollectionSetCapacity,
                         testing::Values(CapacityCase{"Shrinks", 3, 4, 4},
                                         CapacityCase{"NeverBelowCount", 7, 2, 7},
                                         CapacityCase{"NegativeMeansCount", 2, -5, 2},
                                         CapacityCase{"EmptyToNothing", 0, 0, 0},
                                         CapacityCase{"UpToTheLimit", 1, 16380, 16380},
                                         CapacityCase{"AboveTheLimitIsTheLimit", 1, 16384, 16380}),
                         ByName());

TEST(Collection, InsertAtPlacesAndShifts) {
    MarkerCollection collection(2, 2);
    const std::vector<void*> m = Markers(4);
    // Contents by index of m: 1; then 1 3; then 0 1 3, which also outgrows the capacity of 2; then
    // 0 1 2 3.
    collection.InsertAt(0, m[1]);
    collection.InsertAt(1, m[3]);  // at the count: appends
    collection.InsertAt(0, m[0]);
    collection.InsertAt(2, m[2]);
    EXPECT_EQ(ItemsOf(collection), m);
    EXPECT_EQ(collection.At(3), m[3]);
}

TEST(Collection, IndexOfFindsTheFirstEqualPointer) {
    MarkerCollection collection(10, 5);
    const std::vector<void*> m = Markers(3);
    collection.Insert(m[0]);
    collection.Insert(m[1]);
    collection.Insert(m[0]);
    EXPECT_EQ(collection.IndexOf(m[0]), 0);
    EXPECT_EQ(collection.IndexOf(m[1]), 1);
    EXPECT_EQ(collection.IndexOf(m[2]), -1);
}

TEST(Collection, DestructorDisposesItemsInOrder) {
    std::string log;
    {
        Collection collection(10, 5);
        collection.Insert(new Tracked(log, 'a'));
        // A null item is allowed and is skipped at disposal, so it adds nothing to the log.
        collection.Insert(nullptr);
        collection.Insert(new Tracked(log, 'b'));
    }
    EXPECT_EQ(log, "ab");
}

TEST(Collection, DisposeAllKeepsTheCapacity) {
    std::string log;
    Collection collection(2, 5);
    for (char letter : {'a', 'b', 'c'}) collection.Insert(new Tracked(log, letter));
    collection.DisposeAll();
    EXPECT_EQ(log, "abc");
    EXPECT_EQ(collection.Count(), 0);
    // The third insertion grew 2 by 5 to 7, and emptying the collection gives none of it back.
    EXPECT_EQ(collection.Capacity(), 7);
}

struct MisuseCase {
    const char* name;
    void (*misuse)();
    int exitCode;
};

void PrintTo(const MisuseCase& row, std::ostream* os) { *os << row.name; }

class CollectionMisuse : public testing::TestWithParam<MisuseCase> {};

TEST_P(CollectionMisuse, StopsTheProgram) {
    const MisuseCase& row = GetParam();
    // The call runs in a child process; both its exit code and its error output must match.
    EXPECT_EXIT(row.misuse(), testing::ExitedWithCode(row.exitCode),
                "Runtime error " + std::to_string(row.exitCode));
}

void InsertPastTheEnd() {
    MarkerCollection collection(10, 5);
    collection.Insert(Markers(1)[0]);
    // The count is 1, so index 1 would still append; 2 is the first index refused.
    collection.InsertAt(2, nullptr);
}

void InsertBeforeTheStart() {
    MarkerCollection collection(10, 5);
    collection.InsertAt(-1, nullptr);
}

void ReadPastTheEnd() {
    MarkerCollection collection(10, 5);
    collection.Insert(Markers(1)[0]);
    collection.At(1);
}

void InsertBeyondTheLimit() {
    MarkerCollection collection(10, 5);
    // Nulls fill the collection up to the limit, so only the insertion after the loop can fail.
    for (std::int32_t i = 0; i < Collection::MaxCapacity; ++i) collection.Insert(nullptr);
    collection.Insert(nullptr);
}

void InsertIntoFullWithoutGrowth() {
    MarkerCollection collection(1, 0);
    collection.Insert(nullptr);
    collection.Insert(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, CollectionMisuse,
                         testing::Values(MisuseCase{"InsertAtPastTheCount", InsertPastTheEnd, 213},
                                         MisuseCase{"InsertAtMinusOne", InsertBeforeTheStart, 213},
                                         MisuseCase{"AtTheCount", ReadPastTheEnd, 213},
                                         MisuseCase{"Item16381", InsertBeyondTheLimit, 214},
                                         MisuseCase{"FullWithGrowByZero", InsertIntoFullWithoutGrowth, 214}),
                         ByName());

}  // namespace
