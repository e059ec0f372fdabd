/*
 * Checks how a collection of port names orders, filters and stores what it is given, without
 * touching the system's own ports. One group calls Compare directly on pairs of names; the other
 * builds a collection from a list and walks it with ForEach. The order that Compare defines is the
 * order in which the second group expects the names.
 */
#include "link/port_name_collection.h"

#include "tests/support/param_name.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

Names NamesOf(const PortNameCollection& ports) {
    Names names;
    // ForEach hands out untyped pointers to C strings; each is copied, so the result does not
    // depend on the collection.
    ports.ForEach([&names](void* item) { names.emplace_back(static_cast<const char*>(item)); });
    return names;
}

// COM<first> to COM<last>, counting up or down.
Names Ports(int first, int last) {
    Names names;
    // The loop stops one step past the last number, so both ends are included: 11 to 1 runs with
    // step -1 and stops at 0.
    const int step = first <= last ? 1 : -1;
    for (int i = first; i != last + step; i += step) names.push_back("COM" + std::to_string(i));
    return names;
}

struct OrderCase {
    const char* name;
    const char* key1;
    const char* key2;
    std::int32_t result;
};

void PrintTo(const OrderCase& row, std::ostream* os) { *os << row.name; }

class PortNameOrder : public testing::TestWithParam<OrderCase> {};

// The result is a difference, not just a sign. Lengths decide first: "X" against "COM1" gives 1 -
// 4 = -3. Equal lengths give the difference of the first bytes that differ, taken as unsigned:
// 0xE9 - 'A' is 168, where signed bytes would give a negative number.
TEST_P(PortNameOrder, ShorterFirstThenByteWise) {
    PortNameCollection ports(Names{});
    EXPECT_EQ(ports.Compare(GetParam().key1, GetParam().key2), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Cases, PortNameOrder,
                         testing::Values(OrderCase{"ShorterFirst", "COM9", "COM10", -1},
                                         OrderCase{"LongerAfter", "COM100", "COM10", 1},
                                         OrderCase{"LengthBeforeCharacters", "X", "COM1", -3},
                                         OrderCase{"SameLengthByBytes", "COM1", "COM2", -1},
                                         OrderCase{"DigitBeforeLetter", "COM2", "COMA", '2' - 'A'},
                                         OrderCase{"BytesAreUnsigned", "COM\xE9", "COMA", 0xE9 - 'A'},
                                         OrderCase{"Equal", "COM4", "COM4", 0}),
                         ByName());

struct ListCase {
    const char* name;
    Names given;
    Names listed;
    std::int32_t capacity;
};

void PrintTo(const ListCase& row, std::ostream* os) { *os << row.name; }

class PortNameList : public testing::TestWithParam<ListCase> {};

TEST_P(PortNameList, ListsEachNameOnceInPortOrder) {
    const ListCase& row = GetParam();
    PortNameCollection ports(row.given);
    EXPECT_EQ(NamesOf(ports), row.listed);
    EXPECT_EQ(ports.Capacity(), row.capacity);
    EXPECT_EQ(ports.GrowBy(), 5);
}

// Names of one to seven characters are kept, so COM1234 stays and COM12345 goes. Capacity starts
// at 10 and grows in steps of 5: eleven names need 15, sixteen need 20.
INSTANTIATE_TEST_SUITE_P(
    Cases, PortNameList,
    testing::Values(ListCase{"None", {}, {}, 10},
                    ListCase{"RegistryOrderIsNotKept", {"COM10", "COM3", "COM1"}, {"COM1", "COM3", "COM10"}, 10},
                    ListCase{"NotTheStringOrder", {"COM2", "COM10", "COM1"}, {"COM1", "COM2", "COM10"}, 10},
                    ListCase{"FourPorts",
                             {"COM11", "COM2", "COM10", "COM1"},
                             {"COM1", "COM2", "COM10", "COM11"},
                             10},
                    ListCase{"DuplicateOnce", {"COM4", "COM4"}, {"COM4"}, 10},
                    ListCase{"EmptyAndOverlongLeftOut",
                             {"", "COM12345", "COM1234", "COM9"},
                             {"COM9", "COM1234"},
                             10},
                    ListCase{"ElevenGrowToFifteen", Ports(11, 1), Ports(1, 11), 15},
                    ListCase{"SixteenGrowToTwenty", Ports(16, 1), Ports(1, 16), 20}),
    ByName());

}  // namespace
