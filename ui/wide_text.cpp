#include "ui/wide_text.h"

int WideMessageBox(HWND owner, const std::string& text, const char* caption, UINT type) {
    const std::wstring shown = Utf16FromUtf8(text).value_or(L"(This message's text is not valid UTF-8.)");
    const std::wstring title = WideText(caption);
    return MessageBoxW(owner, shown.c_str(), caption != nullptr ? title.c_str() : nullptr, type);
}
