#include "ui/shaded_dialog.h"

#include "ui/light_grey.h"

ShadedDialog::ShadedDialog(WindowObject* parentObject, std::uint16_t templateId) : Dialog(parentObject, templateId) {}

void ShadedDialog::HandleMessage(MessageRecord& rec) {
    switch (rec.message) {
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        AnswerLightGrey(rec);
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
