#include "ui/dialog_item_text.h"

#include "ui/wide_text.h"

#include <optional>
#include <vector>

std::string DialogItemText(HWND dialog, int item) {
    const HWND control = GetDlgItem(dialog, item);
    const int length = GetWindowTextLengthW(control);
    if (length <= 0) return {};
    std::vector<wchar_t> text(static_cast<std::size_t>(length) + 1, L'\0');
    const int got = GetWindowTextW(control, text.data(), length + 1);
    return Utf8FromUtf16(std::wstring_view(text.data(), static_cast<std::size_t>(got > 0 ? got : 0))).value_or("");
}

void SetDialogItemText(HWND dialog, int item, const std::string& text) {
    const std::optional<std::wstring> wide = Utf16FromUtf8(text);
    SetDlgItemTextW(dialog, item, wide ? wide->c_str() : L"");
}
