#include "ui/shaded_dialog.h"

#include "ui/font_face_query.h"
#include "ui/light_grey.h"

ShadedDialog::ShadedDialog(WindowObject* parentObject, std::uint16_t templateId) : Dialog(parentObject, templateId) {}

void ShadedDialog::HandleMessage(MessageRecord& rec) {
    if (rec.message == FontFaceQueryMessage()) {
        // A dialog procedure's answer to a message of its own goes through
        // DWLP_MSGRESULT; its result only says that it was handled.
        AnswerFontFaceQuery(handle, rec);
        SetWindowLongPtrA(handle, DWLP_MSGRESULT, rec.result);
        rec.result = TRUE;
        return;
    }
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
