#include "ui/shaded_dialog.h"

#include "framework/translated_texts.h"
#include "ui/window_palette.h"
#include "language/translation.h"

#include <string>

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

void ShadedDialog::OnWmInitDialog(MessageRecord& rec) {
    TranslateDialogTexts(rec.window, [](const std::string& english) { return std::string(Tr(english.c_str())); });
    Dialog::OnWmInitDialog(rec);
}

void ShadedDialog::OnCommand(MessageRecord& rec, int id) {
    if (id == IDCANCEL) {
        OnCancel();
        return;
    }
    Dialog::OnCommand(rec, id);
}
