/*
 * Reads the texts of a status bar and of the tooltip over one of its parts, both in another
 * process. Each reader lends a RemoteBlock to the control's process, passes the block's remote
 * address in a message and copies the text back. The flag argument starts false and turns true
 * only at the end, so an empty text can be told from a failure.
 */
#include "tests/e2e/driver/status_bar_reading.h"

#include "tests/e2e/driver/remote_block.h"
#include "tests/e2e/driver/utf8_text.h"

#include <commctrl.h>

#include <cstddef>
#include <vector>

namespace {

constexpr UINT AnswerTimeoutMs = 20000;
constexpr std::size_t TextCapacity = 512;  // characters

// False means no answer within the timeout or a hung window; the control's own return value
// arrives in `result`.
bool Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR& result) {
    return SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, AnswerTimeoutMs, &result) != 0;
}

// The wide text the remote block holds from its start, at most TextCapacity characters.
std::wstring TextOf(const RemoteBlock& block, std::size_t offset) {
    // One character more than is read, so the text ends even when the block holds no terminator.
    std::vector<wchar_t> text(TextCapacity + 1, L'\0');
    if (!block.Read(offset, text.data(), TextCapacity * sizeof(wchar_t))) return {};
    return std::wstring(text.data());
}

struct TipSearch {
    HWND owner;
    HWND found;
};

// Matches by class and owner; a tooltip is a top-level window, so it is found by EnumWindows and
// not among the bar's children.
BOOL CALLBACK FindTipControl(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<TipSearch*>(context);
    wchar_t name[64]{};
    GetClassNameW(window, name, 64);
    if (lstrcmpiW(name, TOOLTIPS_CLASSW) != 0 || GetWindow(window, GW_OWNER) != search->owner) return TRUE;
    search->found = window;
    return FALSE;
}

}  // namespace

std::string StatusBarParts(HWND bar, bool& read) {
    read = false;
    DWORD_PTR parts = 0;
    if (!Send(bar, SB_GETPARTS, 0, 0, parts)) return {};
    RemoteBlock block(bar, (TextCapacity + 1) * sizeof(wchar_t));
    if (!block.Ready()) return {};
    std::string text;
    for (WPARAM part = 0; part < parts; ++part) {
        DWORD_PTR length = 0;
        // SB_GETTEXT takes no buffer size, so the length is checked against the block before the
        // text is asked for.
        if (!Send(bar, SB_GETTEXTLENGTHW, part, 0, length) || LOWORD(length) > TextCapacity) return {};
        const wchar_t none = L'\0';
        block.Write(0, &none, sizeof none);
        DWORD_PTR ignored = 0;
        if (!Send(bar, SB_GETTEXTW, part, reinterpret_cast<LPARAM>(block.At(0)), ignored)) return {};
        if (part > 0) text += '|';
        text += Utf8(TextOf(block, 0));
    }
    read = true;
    return text;
}

std::string StatusBarTip(HWND bar, int part, bool& found) {
    found = false;
    TipSearch search{GetAncestor(bar, GA_ROOT), nullptr};
    EnumWindows(FindTipControl, reinterpret_cast<LPARAM>(&search));
    if (search.found == nullptr) return {};
    // The record, then the text it points at, both in the tooltip's process.
    const std::size_t textOffset = (sizeof(TOOLINFOW) + 15) / 16 * 16;
    RemoteBlock block(search.found, textOffset + (TextCapacity + 1) * sizeof(wchar_t));
    if (!block.Ready()) return {};
    TOOLINFOW tool{};
    // The size without the record's last, later added field, which older versions of the common
    // controls also accept.
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = bar;
    tool.uId = static_cast<UINT_PTR>(part);
    tool.lpszText = static_cast<wchar_t*>(block.At(textOffset));
    const wchar_t none = L'\0';
    if (!block.Write(0, &tool, sizeof tool) || !block.Write(textOffset, &none, sizeof none)) return {};
    DWORD_PTR known = 0;
    // Serves as the test that a tool for this bar and part exists, since TTM_GETTEXT returns
    // nothing that would tell.
    if (!Send(search.found, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(block.At(0)), known) || known == 0) return {};
    // TTM_GETTOOLINFO may have put the tool's own text pointer in; ask for the text into the block.
    if (!block.Write(0, &tool, sizeof tool)) return {};
    DWORD_PTR ignored = 0;
    if (!Send(search.found, TTM_GETTEXTW, TextCapacity, reinterpret_cast<LPARAM>(block.At(0)), ignored)) return {};
    found = true;
    return Utf8(TextOf(block, textOffset));
}
