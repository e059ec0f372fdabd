#include "ui/differences_dialog.h"

#include "framework/check_box.h"
#include "framework/wide_text.h"
#include "resources/resource_ids.h"
#include "ui/accessible_names.h"

#include <utility>

DifferencesDialog::DifferencesDialog(WindowObject* parentObject, const std::vector<ValueDifference>& differences,
                                     std::string note, std::vector<bool>& chosen)
    : ShadedDialog(parentObject, DifferencesDialogTemplate),
      rows(differences),
      noteText(std::move(note)),
      chosenRows(chosen) {
    for (int row = 0; row < DifferenceRowCount; ++row) checks.push_back(new CheckBox(this, DifferenceCheckItem + row));
    NameControls(*this, DifferencesDialogNames);
}

void DifferencesDialog::OnCreated() {
    ShadedDialog::OnCreated();
    SetWindowTextUtf8(GetDlgItem(handle, DifferencesNoteItem), noteText.c_str());
    for (int row = 0; row < DifferenceRowCount; ++row) {
        const auto index = static_cast<std::size_t>(row);
        if (index < rows.size()) {
            SetWindowTextUtf8(GetDlgItem(handle, DifferenceCheckItem + row), rows[index].name);
            SetWindowTextUtf8(GetDlgItem(handle, DifferenceDeviceItem + row), rows[index].deviceText.c_str());
            SetWindowTextUtf8(GetDlgItem(handle, DifferenceFileItem + row), rows[index].fileText.c_str());
            checks[index]->SetChecked();
            continue;
        }
        for (int item : {DifferenceCheckItem, DifferenceDeviceItem, DifferenceFileItem}) {
            ShowWindow(GetDlgItem(handle, item + row), SW_HIDE);
            EnableWindow(GetDlgItem(handle, item + row), FALSE);
        }
    }
    CloseUpUnusedRows();
}

void DifferencesDialog::CloseUpUnusedRows() {
    const int unused = DifferenceRowCount - static_cast<int>(rows.size());
    if (unused <= 0) return;
    RECT pitch{0, 0, 0, RowPitch * unused};
    MapDialogRect(handle, &pitch);
    const int shift = pitch.bottom;
    for (int button : {IDOK, IDCANCEL}) {
        const HWND control = GetDlgItem(handle, button);
        RECT bounds{};
        GetWindowRect(control, &bounds);
        MapWindowPoints(nullptr, handle, reinterpret_cast<POINT*>(&bounds), 2);
        SetWindowPos(control, nullptr, bounds.left, bounds.top - shift, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RECT window{};
    GetWindowRect(handle, &window);
    SetWindowPos(handle, nullptr, 0, 0, window.right - window.left, window.bottom - window.top - shift,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void DifferencesDialog::OnOk() {
    chosenRows.assign(rows.size(), false);
    for (std::size_t row = 0; row < rows.size() && row < checks.size(); ++row) {
        chosenRows[row] = checks[row]->GetCheckState() == BST_CHECKED;
    }
    ShadedDialog::OnOk();
}
