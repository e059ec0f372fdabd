/*
 * Checks a collection that keeps its items in key order, with and without duplicates.
 * KeyedCollection supplies the key and the comparison, through which Find, Insert and IndexOf
 * place and look up items. Each item also carries a letter, so that Names shows the resulting
 * order as one short string.
 */
#include "framework/sorted_collection.h"

#include "tests/support/param_name.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

struct Keyed : BaseObject {
    Keyed(int k, char letter) : key(k), name(letter) {}
    int key;
    char name;
};

// Orders Keyed objects by their key field.
class KeyedCollection : public SortedCollection {
public:
    explicit KeyedCollection(bool duplicates) : SortedCollection(10, 5) { SetAllowDuplicates(duplicates); }

    // Returns the address of the key inside the item, so Compare and Find work on pointers to int
    // and not on items.
    const void* ItemKey(const void* item) const override { return &static_cast<const Keyed*>(item)->key; }
    std::int32_t Compare(const void* key1, const void* key2) const override {
        const int left = *static_cast<const int*>(key1);
        const int right = *static_cast<const int*>(key2);
        // Comparing instead of subtracting avoids overflow when the keys are far apart.
        return left < right ? -1 : left > right ? 1 : 0;
    }

    // An unchanged count is the sign that Insert refused the item. It then still belongs to the
    // caller, so it is disposed of here and null is returned; an accepted item stays with the
    // collection.
    Keyed* Add(int key, char letter) {
        auto* item = new Keyed(key, letter);
        const std::int32_t before = Count();
        Insert(item);
        if (Count() == before) {
            item->Dispose();
            return nullptr;
        }
        return item;
    }

    std::string Names() const {
        std::string names;
        ForEach([&names](void* item) { names += static_cast<Keyed*>(item)->name; });
        return names;
    }
};

TEST(SortedCollection, NewOneStartsWithoutDuplicates) {
    SortedCollection plain(10, 5);
    EXPECT_FALSE(plain.AllowsDuplicates());
}

TEST(SortedCollection, FindOnEmptyIsFalseAtZero) {
    KeyedCollection collection(false);
    const int key = 3;
    // Not a possible index, so the check for 0 passes only if Find writes the index even when it
    // finds nothing.
    std::int32_t index = -7;
    EXPECT_FALSE(collection.Find(&key, index));
    EXPECT_EQ(index, 0);
}

struct FindCase {
    const char* name;
    bool duplicates;
    std::vector<int> keys;
    int key;
    bool found;
    std::int32_t index;
};

void PrintTo(const FindCase& row, std::ostream* os) { *os << row.name; }

class SortedFind : public testing::TestWithParam<FindCase> {};

// For a missing key the index is where it would be inserted: 2 in 1, 3, 5 gives 1, and 9 gives 3,
// the count. Among equal keys it is the first: 3 in 1, 3, 3, 3, 3, 5 gives 1.
TEST_P(SortedFind, FindsTheKeyOrItsPlace) {
    const FindCase& row = GetParam();
    KeyedCollection collection(row.duplicates);
    for (int key : row.keys) collection.Add(key, 'x');
    std::int32_t index = -7;
    EXPECT_EQ(collection.Find(&row.key, index), row.found);
    EXPECT_EQ(index, row.index);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SortedFind,
    testing::Values(FindCase{"Present", false, {5, 1, 3}, 3, true, 1},
                    FindCase{"MissingInTheMiddle", false, {5, 1, 3}, 2, false, 1},
                    FindCase{"MissingBeforeAll", false, {5, 1, 3}, 0, false, 0},
                    FindCase{"MissingAfterAll", false, {5, 1, 3}, 9, false, 3},
                    FindCase{"DuplicatesGiveTheFirstEqual", true, {3, 1, 3, 5, 3, 3}, 3, true, 1},
                    FindCase{"DuplicatesAtTheEnd", true, {1, 5, 5, 5}, 5, true, 1},
                    FindCase{"DuplicatesMissing", true, {1, 3, 3, 5}, 4, false, 3}),
    ByName());

TEST(SortedCollection, WithoutDuplicatesTheFirstItemStays) {
    KeyedCollection collection(false);
    Keyed* first = collection.Add(4, 'a');
    EXPECT_EQ(collection.Add(4, 'b'), nullptr);
    collection.Add(2, 'c');
    EXPECT_EQ(collection.Names(), "ca");
    EXPECT_EQ(collection.IndexOf(first), 1);
}

// A new item goes to the first equal position, so the key 4 items read c, b, a, newest first.
TEST(SortedCollection, DuplicatesGoBeforeTheEqualOnes) {
    KeyedCollection collection(true);
    collection.Add(4, 'a');
    collection.Add(9, 'z');
    collection.Add(4, 'b');
    collection.Add(4, 'c');
    collection.Add(1, 'q');
    EXPECT_EQ(collection.Names(), "qcbaz");
}

TEST(SortedCollection, IndexOfWithoutDuplicatesGoesByKey) {
    KeyedCollection collection(false);
    collection.Add(1, 'a');
    collection.Add(4, 'b');
    // These two are never inserted; IndexOf needs only their keys.
    Keyed sameKey(4, 'x');
    Keyed otherKey(3, 'y');
    EXPECT_EQ(collection.IndexOf(&sameKey), 1);
    EXPECT_EQ(collection.IndexOf(&otherKey), -1);
}

TEST(SortedCollection, IndexOfWithDuplicatesGoesByPointer) {
    KeyedCollection collection(true);
    Keyed* older = collection.Add(4, 'a');
    Keyed* newer = collection.Add(4, 'b');
    collection.Add(6, 'c');
    Keyed sameKey(4, 'x');
    EXPECT_EQ(collection.IndexOf(newer), 0);
    EXPECT_EQ(collection.IndexOf(older), 1);
    // An equal key is not enough when duplicates are allowed: the object itself must be in the
    // collection.
    EXPECT_EQ(collection.IndexOf(&sameKey), -1);
}

// The base class can be constructed, but it has no comparison of its own, and the second insert
// ends the process.
TEST(SortedCollection, CompareIsAbstract) {
    EXPECT_EXIT(
        {
            SortedCollection collection(10, 5);
            collection.Insert(new Keyed(1, 'a'));  // nothing to compare with yet
            collection.Insert(new Keyed(2, 'b'));
        },
        testing::ExitedWithCode(211), "Runtime error 211");
}

}  // namespace
