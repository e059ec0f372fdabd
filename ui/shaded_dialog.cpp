#include "ui/shaded_dialog.h"

namespace {

constexpr COLORREF LightGrey = RGB(192, 192, 192);

LRESULT LightGreyBrush() {
    return reinterpret_cast<LRESULT>(GetStockObject(LTGRAY_BRUSH));
}

}  // namespace

ShadedDialog::ShadedDialog(WindowObject* parentObject, std::uint16_t templateId) : Dialog(parentObject, templateId) {}

void ShadedDialog::HandleMessage(MessageRecord& rec) {
    switch (rec.message) {
    case WM_CTLCOLORDLG:
        rec.result = LightGreyBrush();
        return;
    case WM_CTLCOLORSTATIC:
        SetBkColor(reinterpret_cast<HDC>(rec.wParam), LightGrey);
        rec.result = LightGreyBrush();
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
