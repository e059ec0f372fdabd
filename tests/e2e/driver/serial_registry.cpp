/*
 * Replaces the values of the registry key that lists the serial ports: first it empties the key,
 * then it writes one string value per port. An empty list leaves the key empty.
 */
#include "tests/e2e/driver/serial_registry.h"

#include <windows.h>

bool SetSerialPorts(const std::vector<std::string>& ports) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, "HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, nullptr, REG_OPTION_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    // Remove what is there, Wine's own entries for the machine's ports included.
    for (;;) {
        char name[256];
        DWORD length = sizeof name;
        // Index 0 every time, because each deletion moves the remaining values down.
        if (RegEnumValueA(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        if (RegDeleteValueA(key, name) != ERROR_SUCCESS) break;
    }
    bool ok = true;
    for (std::size_t i = 0; i < ports.size(); ++i) {
        std::string name = "\\Device\\Simulated" + std::to_string(i);
        // The stored size includes the terminator, as REG_SZ expects. After a first failure no
        // further port is written.
        ok = ok && RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(ports[i].c_str()),
                                  static_cast<DWORD>(ports[i].size() + 1)) == ERROR_SUCCESS;
    }
    RegCloseKey(key);
    return ok;
}
