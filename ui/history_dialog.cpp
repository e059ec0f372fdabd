#include "ui/history_dialog.h"

#include "history/connection_check.h"
#include "history/connection_string.h"
#include "history/odbc_history_store.h"
#include "resources/resource_ids.h"
#include "ui/accessible_names.h"
#include "ui/file_dialogs.h"
#include "ui/wide_text.h"

#include <optional>
#include <vector>

namespace {

constexpr const char* Caption = "History database";

}  // namespace

HistoryDialog::HistoryDialog(WindowObject* parentObject, HistoryChoice& choice)
    : ShadedDialog(parentObject, HistoryDialogTemplate), chosen(choice) {
    NameControls(*this, HistoryDialogNames);
}

HistoryDialog::~HistoryDialog() {
    // The password field's text is the only plain copy the dialog made.
    if (handle != nullptr) SetDlgItemTextW(handle, HistoryPasswordItem, L"");
}

void HistoryDialog::OnCreated() {
    ShadedDialog::OnCreated();
    SetFieldText(HistoryPathItem, chosen.file);
    SetFieldText(HistoryServerItem, chosen.server);
    SetFieldText(HistoryPasswordItem, chosen.password);
    ChoosePlace(chosen.place);
}

void HistoryDialog::OnChildNotify(MessageRecord& rec, int childId) {
    if (HighWord(rec.wParam) == BN_CLICKED) {
        switch (childId) {
        case HistoryFileRadioItem: ChoosePlace(HistoryPlace::File); return;
        case HistoryServerRadioItem: ChoosePlace(HistoryPlace::Server); return;
        case HistoryBrowseItem: Browse(); return;
        case HistoryTestItem: TestConnection(); return;
        default: break;
        }
    }
    ShadedDialog::OnChildNotify(rec, childId);
}

void HistoryDialog::ChoosePlace(HistoryPlace place) {
    const bool server = place == HistoryPlace::Server;
    CheckDlgButton(handle, HistoryFileRadioItem, server ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(handle, HistoryServerRadioItem, server ? BST_CHECKED : BST_UNCHECKED);
    for (int item : {HistoryServerItem, HistoryPasswordItem, HistoryTestItem}) {
        EnableWindow(GetDlgItem(handle, item), server ? TRUE : FALSE);
    }
}

void HistoryDialog::Browse() {
    FileChoice choice{Caption, "History database (*.sqlite)\0*.sqlite\0All files (*.*)\0*.*\0", "sqlite",
                      "history.sqlite"};
    choice.appends = true;  // an existing history is added to, never replaced
    const std::optional<ChosenFile> file = AskSavePath(handle, choice);
    if (file) SetFieldText(HistoryPathItem, file->name);
}

void HistoryDialog::TestConnection() {
    const ConnectionStringReading reading = ReadConnectionString(FieldText(HistoryServerItem));
    if (!reading.string) {
        SetFieldText(HistoryTestResultItem, "The connection string is wrong: " + reading.problem);
        return;
    }
    SetFieldText(HistoryTestResultItem, "Connecting...");
    UpdateWindow(GetDlgItem(handle, HistoryTestResultItem));
    const HCURSOR before = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    ConnectionCheck check;
    {
        OdbcHistoryStore server;
        std::string password = FieldText(HistoryPasswordItem);
        const HistoryResult connected = server.Connect(*reading.string, password);
        password.assign(password.size(), '\0');
        check = {server.Connected(), connected.problem, server.ServerVersion(), server.Powers(), server.Link()};
    }
    SetCursor(before);
    SetFieldText(HistoryTestResultItem, ConnectionCheckText(check));
}

void HistoryDialog::OnOk() {
    HistoryChoice choice;
    choice.place = IsDlgButtonChecked(handle, HistoryServerRadioItem) == BST_CHECKED ? HistoryPlace::Server
                                                                                     : HistoryPlace::File;
    choice.file = FieldText(HistoryPathItem);
    choice.server = FieldText(HistoryServerItem);
    if (choice.file.empty()) {
        WideMessageBox(handle, "Choose the history file on this PC: events always go there first.", Caption,
                       MB_ICONWARNING | MB_OK);
        return;
    }
    if (choice.place == HistoryPlace::Server || !choice.server.empty()) {
        const ConnectionStringReading reading = ReadConnectionString(choice.server);
        if (!reading.string) {
            WideMessageBox(handle, "The connection string is wrong: " + reading.problem, Caption,
                           MB_ICONWARNING | MB_OK);
            SetFocus(GetDlgItem(handle, HistoryServerItem));
            return;
        }
    }
    choice.password = FieldText(HistoryPasswordItem);
    chosen = std::move(choice);
    ShadedDialog::OnOk();
}

std::string HistoryDialog::FieldText(int item) const {
    const HWND field = GetDlgItem(handle, item);
    const int length = GetWindowTextLengthW(field);
    if (length <= 0) return {};
    std::vector<wchar_t> text(static_cast<std::size_t>(length) + 1);
    const int got = GetWindowTextW(field, text.data(), length + 1);
    std::string narrow = Utf8FromUtf16(std::wstring_view(text.data(), static_cast<std::size_t>(got))).value_or("");
    SecureZeroMemory(text.data(), text.size() * sizeof(wchar_t));
    return narrow;
}

void HistoryDialog::SetFieldText(int item, const std::string& text) {
    const std::optional<std::wstring> wide = Utf16FromUtf8(text);
    SetDlgItemTextW(handle, item, wide ? wide->c_str() : L"");
}
