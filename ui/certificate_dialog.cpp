#include "ui/certificate_dialog.h"

#include "core/formatted_text.h"
#include "framework/application.h"
#include "history/history_location.h"
#include "history/history_view.h"
#include "resources/resource_ids.h"
#include "ui/accessible_names.h"
#include "ui/dialog_item_text.h"
#include "ui/file_dialogs.h"
#include "ui/file_io.h"
#include "ui/wide_text.h"
#include "language/translation.h"
#include "commit.h"
#include "version.h"

#include <shellapi.h>

#include <array>
#include <optional>
#include <string>

namespace {

constexpr const char* Caption = TrNoop("Calibration certificate");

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
    NameControls(*this, CertificateDialogNames);
    const std::optional<std::wstring> user = Utf16FromUtf8(EventPlaceNow("").user);
    if (user) SetDlgItemTextW(handle, CertificateTechnicianItem, user->c_str());
    for (const int item : {CertificateLot2Item, CertificateExpiry2Item}) {
        EnableWindow(GetDlgItem(handle, item), singlePoint ? FALSE : TRUE);
    }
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
    const int expiryItems[] = {CertificateExpiry1Item, CertificateExpiry2Item};
    std::array<std::string, 2> expiries{};
    for (std::size_t point = 0; point < expiries.size(); ++point) {
        if (point == 1 && singlePoint) break;
        expiries[point] = DialogItemText(handle, expiryItems[point]);
        if (const std::optional<std::string> problem = ExpiryProblem(expiries[point])) {
            const std::string refusal = point == 0 ? Formatted(Tr("Expiry date, point 1: %s."), problem->c_str())
                                                   : Formatted(Tr("Expiry date, point 2: %s."), problem->c_str());
            WideMessageBox(handle, refusal, Tr(Caption), MB_ICONWARNING | MB_OK);
            SetFocus(GetDlgItem(handle, expiryItems[point]));
            return;
        }
    }
    chosen.technician = DialogItemText(handle, CertificateTechnicianItem);
    chosen.lots[0] = DialogItemText(handle, CertificateLot1Item);
    chosen.lots[1] = singlePoint ? std::string() : DialogItemText(handle, CertificateLot2Item);
    chosen.expiries = expiries;
    const LRESULT language = SendDlgItemMessageW(handle, CertificateLanguageItem, CB_GETCURSEL, 0, 0);
    if (language >= 0 && static_cast<std::size_t>(language) < languages.size()) {
        chosenLanguage = TextLanguage::Named(languages[static_cast<std::size_t>(language)].name);
    }
    ShadedDialog::OnOk();
}

void MakeCertificateFile(WindowObject* owner, const CalibrationRecord& record, const std::string& number,
                         const Organisation& organisation) {
    CertificateDetails details;
    TextLanguage language;
    if (theApplication->RunModalDialog(new CertificateDialog(owner, record, details, language)) != IDOK) return;
    details.toolVersion = VQ8_VERSION_TEXT;
    details.commit = VQ8_COMMIT_TEXT;
    details.number = number;
    details.organisation = organisation;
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
