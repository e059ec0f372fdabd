#include "tests/e2e/driver/list_view_reading.h"

#include "tests/e2e/driver/remote_block.h"
#include "tests/e2e/driver/utf8_text.h"

#include <commctrl.h>

#include <cstddef>
#include <vector>

namespace {

constexpr UINT AnswerTimeoutMs = 20000;
constexpr std::size_t TextCapacity = 512;  // characters
// The record first, then the text it points at, in the list's process.
constexpr std::size_t TextOffset = (sizeof(LVITEMW) + 15) / 16 * 16;

bool Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR& result) {
    return SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, AnswerTimeoutMs, &result) != 0;
}

int Columns(HWND list) {
    DWORD_PTR header = 0;
    DWORD_PTR count = 0;
    if (!Send(list, LVM_GETHEADER, 0, 0, header) || header == 0) return 0;
    if (!Send(reinterpret_cast<HWND>(header), HDM_GETITEMCOUNT, 0, 0, count)) return 0;
    return static_cast<int>(count);
}

}  // namespace

int ListRowCount(HWND list) {
    DWORD_PTR count = 0;
    return Send(list, LVM_GETITEMCOUNT, 0, 0, count) ? static_cast<int>(count) : -1;
}

std::string ListRowText(HWND list, int row, bool& read) {
    read = false;
    if (row < 0 || row >= ListRowCount(list)) return {};
    RemoteBlock block(list, TextOffset + (TextCapacity + 1) * sizeof(wchar_t));
    if (!block.Ready()) return {};
    std::string text;
    const int columns = Columns(list);
    for (int column = 0; column < columns; ++column) {
        LVITEMW item{};
        item.iSubItem = column;
        item.pszText = static_cast<wchar_t*>(block.At(TextOffset));
        item.cchTextMax = static_cast<int>(TextCapacity);
        const wchar_t none = L'\0';
        if (!block.Write(0, &item, sizeof item) || !block.Write(TextOffset, &none, sizeof none)) return {};
        DWORD_PTR length = 0;
        if (!Send(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(block.At(0)), length)) {
            return {};
        }
        std::vector<wchar_t> cell(TextCapacity + 1, L'\0');
        if (!block.Read(TextOffset, cell.data(), TextCapacity * sizeof(wchar_t))) return {};
        if (column > 0) text += '\t';
        text += Utf8(std::wstring(cell.data()));
    }
    read = true;
    return text;
}

int ListSelectedRow(HWND list) {
    DWORD_PTR row = 0;
    if (!Send(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED, row)) return -1;
    return static_cast<int>(static_cast<LRESULT>(row));
}

bool ListSelectRow(HWND list, int row) {
    RemoteBlock block(list, sizeof(LVITEMW));
    if (!block.Ready()) return false;
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    DWORD_PTR done = 0;
    if (!block.Write(0, &item, sizeof item)) return false;
    return Send(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(block.At(0)), done) &&
           done != 0;
}

bool ListColumnClick(HWND list, int column) {
    DWORD_PTR found = 0;
    if (!Send(list, LVM_GETHEADER, 0, 0, found) || found == 0) return false;
    const auto header = reinterpret_cast<HWND>(found);
    RemoteBlock block(header, sizeof(RECT));
    if (!block.Ready() ||
        !Send(header, HDM_GETITEMRECT, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(block.At(0)), found) ||
        found == 0) {
        return false;
    }
    RECT item{};
    if (!block.Read(0, &item, sizeof item)) return false;
    // WM_NOTIFY cannot cross processes: the header is clicked as the mouse
    // does, and its button-up notifies the list, which notifies its parent.
    const LPARAM middle = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    DWORD_PTR ignored = 0;
    return Send(header, WM_LBUTTONDOWN, MK_LBUTTON, middle, ignored) && Send(header, WM_LBUTTONUP, 0, middle, ignored);
}
