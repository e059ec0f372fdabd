// The list of serial ports as Wine's registry holds it, under the project's
// private prefix. Each case writes the values it wants, and removes the
// others (Wine adds COM1 by itself for /dev/ttyS0). The key is volatile: it
// lives as long as the prefix's wineserver, which wine-exec keeps running.
#include "link/port_name_collection.h"
#include "link/serial_port_list.h"

#include "tests/support/param_name.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

using Names = std::vector<std::string>;
using Values = std::vector<std::pair<std::string, std::string>>;  // value name, data

// Registry key names ignore case, so this is the key Windows programs know in capitals.
constexpr char SerialPortsKey[] = "hardware\\devicemap\\serialcomm";

Names NamesOf(const PortNameCollection& ports) {
    Names names;
    // The items are untyped pointers to C strings; copying them makes the result independent of
    // the collection.
    ports.ForEach([&names](void* item) { names.emplace_back(static_cast<const char*>(item)); });
    return names;
}

// Wine lists a key's values by name, so these names keep the order written.
Values Numbered(int count) {
    Values values;
    for (int i = 0; i < count; ++i) {
        // Gives two digits with a leading zero: for 3, "103" loses its first character and becomes
        // "03". Without the zero, 10 would sort before 2.
        const std::string number = std::to_string(100 + i).substr(1);
        // The data counts down while the names count up: of 16 values the first holds COM16 and
        // the last COM1, so the list has to reorder all of them.
        values.emplace_back("\\Device\\Serial" + number, "COM" + std::to_string(count - i));
    }
    return values;
}

Names Ports(int count) {
    Names names;
    for (int i = 1; i <= count; ++i) names.push_back("COM" + std::to_string(i));
    return names;
}

class SerialPortRegistry : public testing::Test {
protected:
    void SetUp() override {
        // Opens the key if it exists and creates it otherwise, so values from an earlier case may
        // still be there and are removed next.
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, SerialPortsKey, 0, nullptr, REG_OPTION_VOLATILE,
                                  KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RemoveEveryValue();
    }

    void TearDown() override {
        // RemoveKey leaves a null handle behind, which keeps the key from being closed twice.
        if (key != nullptr) RegCloseKey(key);
    }

    void RemoveEveryValue() {
        for (;;) {
            char name[16384];
            DWORD length = sizeof name;
            // The index stays 0 because each deletion moves the remaining values down; counting up
            // would skip every second one. The length is set anew each round, since the call
            // overwrites it with the length of the name found.
            if (RegEnumValueA(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
            ASSERT_EQ(RegDeleteValueA(key, name), ERROR_SUCCESS) << name;
        }
    }

    void Write(const Values& values) {
        for (const auto& [name, data] : values) {
            // The size includes the terminating zero, which REG_SZ data is expected to carry.
            ASSERT_EQ(RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                                     static_cast<DWORD>(data.size() + 1)),
                      ERROR_SUCCESS)
                << name;
        }
    }

    void RemoveKey() {
        ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);
        // Cleared before the deletion is checked, so that TearDown does not close the handle again
        // even if that check fails.
        key = nullptr;
        ASSERT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, SerialPortsKey), ERROR_SUCCESS);
    }

    HKEY key{};
};

struct RegistryCase {
    const char* name;
    Values values;
    Names listed;
    std::int32_t capacity;
};

void PrintTo(const RegistryCase& row, std::ostream* os) { *os << row.name; }

class SerialPortRegistryList : public SerialPortRegistry, public testing::WithParamInterface<RegistryCase> {};

TEST_P(SerialPortRegistryList, ListsTheDataOfEachValue) {
    const RegistryCase& row = GetParam();
    // The values have to be in place before the next line, because the default constructor is what
    // reads the registry.
    Write(row.values);
    PortNameCollection ports;
    EXPECT_EQ(NamesOf(ports), row.listed);
    EXPECT_EQ(ports.Capacity(), row.capacity);
}

// The two sides of the limit on a value's name: the value named with 63 characters is listed, the
// one with 64 is skipped.
const std::string NameOf63(63, 'n');
const std::string NameOf64(64, 'm');

// A skipped value does not end the listing: "c" follows two unreadable ones and still counts, and
// so does the name of n's, which sorts after the skipped name of m's.
INSTANTIATE_TEST_SUITE_P(
    Cases, SerialPortRegistryList,
    testing::Values(
        RegistryCase{"NoValues", {}, {}, 10},
        RegistryCase{"RegistryOrderIsNotKept",
                     {{"\\Device\\Serial0", "COM10"}, {"\\Device\\Serial1", "COM3"}, {"\\Device\\Serial2", "COM1"}},
                     {"COM1", "COM3", "COM10"},
                     10},
        RegistryCase{"SameDataTwice", {{"\\Device\\Serial0", "COM4"}, {"\\Device\\Serial1", "COM4"}}, {"COM4"}, 10},
        RegistryCase{"SixteenPortsGrowByFive", Numbered(16), Ports(16), 20},
        RegistryCase{"UnreadableValuesSkipped",
                     {{"a", "COM12345"}, {"b", ""}, {"c", "COM1234"}, {NameOf63, "COM7"}, {NameOf64, "COM8"}},
                     {"COM7", "COM1234"},
                     10}),
    ByName());

// ListSerialPorts gives the same order and drops the same duplicates as the collection: COM2 is
// stored twice and listed once, before COM10.
TEST_F(SerialPortRegistry, ListedPortsAreThePortListsNamesWithoutDescriptions) {
    Write({{"\\Device\\Serial0", "COM10"}, {"\\Device\\Serial1", "COM2"}, {"\\Device\\Serial2", "COM2"}});
    Names paths;
    for (const ListedPort& port : ListSerialPorts()) {
        paths.push_back(port.path);
        EXPECT_EQ(port.description, "") << port.path;
    }
    EXPECT_EQ(paths, (Names{"COM2", "COM10"}));
}

TEST_F(SerialPortRegistry, MissingKeyGivesAnEmptyList) {
    // Written first so that the key would list a port if it were still there; the empty result
    // then comes from its removal.
    Write({{"\\Device\\Serial0", "COM2"}});
    RemoveKey();
    PortNameCollection ports;
    EXPECT_EQ(NamesOf(ports), Names{});
    // A missing key leaves the same capacity as a key without values.
    EXPECT_EQ(ports.Capacity(), 10);
}

}  // namespace
