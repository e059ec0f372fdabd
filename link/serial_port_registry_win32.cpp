// The values of HKEY_LOCAL_MACHINE\hardware\devicemap\serialcomm: each
// value's data is a port name such as COM3; the value names (the drivers'
// device names) are read but not used.
#include "link/serial_port_registry.h"

#include <windows.h>

#include <algorithm>

namespace {

constexpr DWORD NameCapacity = 64;  // characters of a value name, with its terminator
constexpr DWORD DataCapacity = 8;   // bytes of a port name, with its terminator

}  // namespace

std::vector<std::string> RegisteredSerialPortNames() {
    std::vector<std::string> names;
    HKEY key = nullptr;
    if (RegOpenKeyA(HKEY_LOCAL_MACHINE, "hardware\\devicemap\\serialcomm", &key) != ERROR_SUCCESS) return names;
    DWORD values = 0;
    if (RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                         nullptr, nullptr) != ERROR_SUCCESS) {
        values = 0;
    }
    for (DWORD index = 0; index < values; ++index) {
        char valueName[NameCapacity];
        char data[DataCapacity];
        DWORD nameLength = NameCapacity;
        DWORD dataSize = DataCapacity;
        // A value whose name or data does not fit (ERROR_MORE_DATA), or that
        // vanished meanwhile, is skipped.
        if (RegEnumValueA(key, index, valueName, &nameLength, nullptr, nullptr, reinterpret_cast<BYTE*>(data),
                          &dataSize) != ERROR_SUCCESS) {
            continue;
        }
        names.emplace_back(data, std::find(data, data + dataSize, '\0'));
    }
    RegCloseKey(key);
    return names;
}
