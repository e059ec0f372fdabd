#include "ui/certificate_dialog.h"

#include "framework/application.h"
#include "history/history_location.h"
#include "history/history_view.h"
#include "resources/resource_ids.h"
#include "ui/file_dialogs.h"
#include "ui/file_io.h"
#include "ui/wide_text.h"
#include "language/translation.h"
#include "commit.h"
#include "version.h"

#include <shellapi.h>

#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* Caption = TrNoop("Calibration certificate");

// The item's text as typed, UTF-8; empty when it is no valid text.
std::string ItemText(HWND dialog, int item) {
    const HWND control = GetDlgItem(dialog, item);
    const int length = GetWindowTextLengthW(control);
    std::vector<wchar_t> text(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(control, text.data(), length + 1);
    return Utf8FromUtf16(text.data()).value_or(std::string());
}

}  // namespace

CertificateDialog::CertificateDialog(WindowObject* parentObject, const CalibrationRecord& record,
                                     CertificateDetails& details, TextLanguage& language)
    : ShadedDialog(parentObject, CertificateDialogTemplate),
      singlePoint(record.singlePoint),
      chosen(details),
      chosenLanguage(language),
      languages(InterfaceLanguages()) {}

void CertificateDialog::OnCreated() {
    ShadedDialog::OnCreated();
    const std::optional<std::wstring> user = Utf16FromUtf8(EventPlaceNow("").user);
    if (user) SetDlgItemTextW(handle, CertificateTechnicianItem, user->c_str());
    EnableWindow(GetDlgItem(handle, CertificateLot2Item), singlePoint ? FALSE : TRUE);
    const std::string inUse = TextLanguage().Name();
    const std::string interfaceLanguage = inUse.empty() ? "en" : inUse;
    for (std::size_t index = 0; index < languages.size(); ++index) {
        SendDlgItemMessageW(handle, CertificateLanguageItem, CB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(WideText(languages[index].ownName).c_str()));
        if (languages[index].name == interfaceLanguage) {
            SendDlgItemMessageW(handle, CertificateLanguageItem, CB_SETCURSEL, index, 0);
        }
    }
}

void CertificateDialog::OnOk() {
    chosen.technician = ItemText(handle, CertificateTechnicianItem);
    chosen.lots[0] = ItemText(handle, CertificateLot1Item);
    chosen.lots[1] = singlePoint ? std::string() : ItemText(handle, CertificateLot2Item);
    const LRESULT language = SendDlgItemMessageW(handle, CertificateLanguageItem, CB_GETCURSEL, 0, 0);
    if (language >= 0 && static_cast<std::size_t>(language) < languages.size()) {
        chosenLanguage = TextLanguage::Named(languages[static_cast<std::size_t>(language)].name);
    }
    ShadedDialog::OnOk();
}

void MakeCertificateFile(WindowObject* owner, const CalibrationRecord& record) {
    CertificateDetails details;
    TextLanguage language;
    if (theApplication->RunModalDialog(new CertificateDialog(owner, record, details, language)) != IDOK) return;
    details.toolVersion = VQ8_VERSION_TEXT;
    details.commit = VQ8_COMMIT_TEXT;
    FileChoice choice{nullptr, FileFilter({{"HTML (*.html)", "*.html"}}), "html", CertificateFileName(record)};
    const std::optional<ChosenFile> chosen = AskSavePath(owner->handle, choice);
    if (!chosen) return;
    const std::string html = CertificateHtml(record, details, language);
    if (const std::optional<std::string> error = ReplaceFileContent(chosen->path, html)) {
        WideMessageBox(owner->handle,
                       Formatted(Tr("%s: the file could not be written: %s"), chosen->name.c_str(), error->c_str()),
                       Tr(Caption), MB_ICONERROR | MB_OK);
        return;
    }
    const auto opened = reinterpret_cast<INT_PTR>(
        ShellExecuteW(owner->handle, L"open", chosen->path.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // ShellExecute reports success with a value above 32.
    if (opened <= 32) {
        WideMessageBox(owner->handle,
                       Formatted(Tr("The certificate was saved, but it could not be opened; no program shows HTML "
                                    "files here:\n%s"),
                                 chosen->name.c_str()),
                       Tr(Caption), MB_ICONERROR | MB_OK);
    }
}
