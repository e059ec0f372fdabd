#include "ui/shown_text.h"

#include "framework/wide_text.h"

#include <windows.h>

#include <string>

namespace {

bool Shows(HWND field, const char* text) {
    const std::wstring wide = WideText(text);
    if (field == nullptr || static_cast<std::size_t>(GetWindowTextLengthW(field)) != wide.size()) return false;
    std::wstring shown(wide.size() + 1, L'\0');
    const int copied = GetWindowTextW(field, shown.data(), static_cast<int>(shown.size()));
    return static_cast<std::size_t>(copied) == wide.size() && shown.compare(0, wide.size(), wide) == 0;
}

}  // namespace

void ShowText(StaticText& field, const char* text) {
    if (!Shows(field.handle, text)) field.SetText(text);
}
