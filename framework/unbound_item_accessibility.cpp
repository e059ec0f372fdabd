#include "framework/unbound_item_accessibility.h"

#include "framework/accessible_answer.h"
#include "framework/focus_cues.h"
#include "framework/window_object.h"

#include <commctrl.h>

namespace {

constexpr UINT_PTR SubclassId = 0x5638;  // "V8"

// `data` is the item's AccessibleDescription, the subclass's own.
LRESULT CALLBACK UnboundItemProcedure(HWND item, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                      DWORD_PTR data) {
    auto* const description = reinterpret_cast<AccessibleDescription*>(data);
    if (message == WM_GETOBJECT) {
        if (const LRESULT answer = AnswerAccessibleObject(item, wParam, lParam, *description)) return answer;
    } else if (IsUiStateMessage(message)) {
        if (!KeepFocusShown(wParam)) return 0;
    } else if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(item, UnboundItemProcedure, SubclassId);
        delete description;
    }
    return DefSubclassProc(item, message, wParam, lParam);
}

}  // namespace

void DescribeUnboundItems(HWND dialog, const std::vector<std::pair<int, AccessibleDescription>>& described) {
    for (HWND item = GetWindow(dialog, GW_CHILD); item != nullptr; item = GetWindow(item, GW_HWNDNEXT)) {
        if (WindowObject::ObjectFromHandle(item) != nullptr) continue;
        auto* const description = new AccessibleDescription;
        const int id = GetDlgCtrlID(item);
        for (const auto& [describedId, each] : described) {
            if (describedId == id) *description = each;
        }
        if (!SetWindowSubclass(item, UnboundItemProcedure, SubclassId, reinterpret_cast<DWORD_PTR>(description))) {
            delete description;
        }
    }
}
