#include "ui/shown_text.h"

#include <windows.h>

#include <cstring>
#include <string>

namespace {

bool Shows(HWND field, const char* text) {
    const std::size_t length = std::strlen(text);
    if (field == nullptr || static_cast<std::size_t>(GetWindowTextLengthA(field)) != length) return false;
    std::string shown(length + 1, '\0');
    const int copied = GetWindowTextA(field, &shown[0], static_cast<int>(shown.size()));
    return static_cast<std::size_t>(copied) == length && std::memcmp(shown.data(), text, length) == 0;
}

}  // namespace

void ShowText(StaticText& field, const char* text) {
    if (!Shows(field.handle, text)) field.SetText(text);
}
