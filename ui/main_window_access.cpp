// The main window for the keyboard and for screen readers: Enter in a
// value field writes it, and the state of the link is announced once per
// change.
#include "ui/main_window.h"

#include "framework/accessible_answer.h"
#include "framework/status_bar.h"
#include "ui/main_window_ids.h"

namespace {

// Each value field that Enter writes, and the Write button beside it.
struct FieldWrite {
    int field;
    int button;
};

constexpr FieldWrite FieldWrites[] = {
    {OffsetEditId, WriteOffsetId}, {SlopeEditId, WriteSlopeId}, {DepthEditId, WriteDepthId},
    {MinEditId, WriteMinId},       {MaxEditId, WriteMaxId},
};

bool IsPushButton(HWND control) {
    char className[16]{};
    GetClassNameA(control, className, static_cast<int>(sizeof className));
    const auto type = GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK;
    return lstrcmpiA(className, "Button") == 0 && (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON);
}

}  // namespace

void MainWindow::OnEnter() {
    const HWND focus = GetFocus();
    if (focus == nullptr || GetParent(focus) != handle || !IsWindowEnabled(focus)) return;
    const int focusId = GetDlgCtrlID(focus);
    for (const FieldWrite& row : FieldWrites) {
        // The same way as a click on the button, with what the click does.
        if (row.field == focusId) {
            SendMessageW(GetDlgItem(handle, row.button), BM_CLICK, 0, 0);
            return;
        }
    }
    if (IsPushButton(focus)) SendMessageW(focus, BM_CLICK, 0, 0);
}

void MainWindow::AnnounceState(const std::string& state) {
    if (!announcedState) {
        // The first state comes with the window, which readers announce themselves.
        announcedState = state;
        return;
    }
    if (*announcedState == state) return;
    announcedState = state;
    PostMessageW(handle, AnnounceStateMessage, 0, 0);
}

void MainWindow::AnnounceShownState() {
    AnnounceNameChange(statusBar->handle, StatePart + 1);
}
