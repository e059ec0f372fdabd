#pragma once

#include "framework/wide_text.h"

#include <windows.h>

#include <cstdint>
#include <string>

// A resource reference whose high 16 bits are zero is a resource number (MAKEINTRESOURCE).
inline bool IsResourceNumber(const char* reference) {
    return (reinterpret_cast<std::uintptr_t>(reference) >> 16) == 0;
}

// A resource reference as the wide calls take it: a number as it is, a name in a wide copy.
struct WideResourceName {
    explicit WideResourceName(const char* reference)
        : name(IsResourceNumber(reference) ? std::wstring() : WideText(reference)),
          pointer(IsResourceNumber(reference) ? reinterpret_cast<LPCWSTR>(reference) : name.c_str()) {}
    WideResourceName(const WideResourceName&) = delete;
    WideResourceName& operator=(const WideResourceName&) = delete;
    std::wstring name;
    LPCWSTR pointer;
};
