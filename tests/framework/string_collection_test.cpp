/*
 * Checks a sorted collection of C strings: the byte-wise order, the release of its strings and the
 * copies made by NewString. The strings inserted are NewString copies, which the collection
 * releases through DisposeItem.
 */
#include "framework/string_collection.h"

#include "tests/support/param_name.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

std::vector<std::string> NamesOf(const StringCollection& collection) {
    std::vector<std::string> names;
    collection.ForEach([&names](void* item) { names.emplace_back(static_cast<const char*>(item)); });
    return names;
}

// Counts what is handed to DisposeItem, then releases it as usual.
class CountingStrings : public StringCollection {
public:
    CountingStrings() : StringCollection(10, 5) {}
    // Needed here because the override of DisposeItem is out of reach once the base destructor
    // runs; items left until then would not be counted.
    ~CountingStrings() override { DisposeAll(); }
    void DisposeItem(void* item) override {
        ++released;
        StringCollection::DisposeItem(item);
    }
    int released = 0;
};

struct CompareCase {
    const char* name;
    const char* key1;
    const char* key2;
    std::int32_t result;
};

void PrintTo(const CompareCase& row, std::ostream* os) { *os << row.name; }

class StringCompare : public testing::TestWithParam<CompareCase> {};

// The result is the difference of the first bytes that differ, terminator included. COM1 against
// COM10 gives 0 - '0', and COM10 against COM2 gives '1' - '2' = -1. Bytes count as unsigned, so
// 0xE9 sorts after 'A'.
TEST_P(StringCompare, IsTheFirstByteDifference) {
    StringCollection collection(1, 1);
    EXPECT_EQ(collection.Compare(GetParam().key1, GetParam().key2), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Cases, StringCompare,
                         testing::Values(CompareCase{"Equal", "COM4", "COM4", 0},
                                         CompareCase{"PrefixFirst", "COM1", "COM10", -'0'},
                                         CompareCase{"LongerAfterPrefix", "COM10", "COM1", '0'},
                                         CompareCase{"ByCharacterNotLength", "COM10", "COM2", -1},
                                         CompareCase{"BytesAreUnsigned", "\xE9", "A", 0xE9 - 'A'},
                                         CompareCase{"BothEmpty", "", "", 0}),
                         ByName());

TEST(StringCollection, SortsByteWise) {
    StringCollection collection(10, 5);
    for (const char* name : {"COM2", "COM10", "COM1"}) collection.Insert(NewString(name));
    EXPECT_EQ(NamesOf(collection), (std::vector<std::string>{"COM1", "COM10", "COM2"}));
}

TEST(StringCollection, DisposeAllReleasesEveryStringAndKeepsTheCapacity) {
    CountingStrings collection;
    for (const char* name : {"b", "a", "c"}) collection.Insert(NewString(name));
    collection.DisposeAll();
    EXPECT_EQ(collection.released, 3);
    EXPECT_EQ(collection.Count(), 0);
    // Only the items go; the room for 10 from the constructor stays.
    EXPECT_EQ(collection.Capacity(), 10);
}

TEST(StringCollection, NewStringCopiesAndTerminates) {
    const std::string text = "COM7";
    char* copy = NewString(text);
    EXPECT_NE(copy, text.c_str());
    EXPECT_STREQ(copy, "COM7");
    // NewString allocates an array, so a copy that is in no collection needs delete[].
    delete[] copy;
}

}  // namespace
