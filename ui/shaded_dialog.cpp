#include "ui/shaded_dialog.h"

#include "ui/window_palette.h"

ShadedDialog::ShadedDialog(WindowObject* parentObject, std::uint16_t templateId) : Dialog(parentObject, templateId) {}

void ShadedDialog::HandleMessage(MessageRecord& rec) {
    switch (rec.message) {
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        AnswerSurfaceColours(rec);
        return;
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
        FollowSystemColours(rec);
        Dialog::HandleMessage(rec);
        return;
    default:
        Dialog::HandleMessage(rec);
    }
}

void ShadedDialog::OnCommand(MessageRecord& rec, int id) {
    if (id == IDCANCEL) {
        OnCancel();
        return;
    }
    Dialog::OnCommand(rec, id);
}
