#pragma once

#include "core/calibration_certificate.h"
#include "core/calibration_record.h"
#include "ui/shaded_dialog.h"
#include "language/interface_languages.h"
#include "language/text_language.h"

#include <windows.h>

#include <string>
#include <vector>

// Asks what a calibration certificate adds to the record: the technician
// (the Windows user at first, which the technician may overtype), for
// each point an optional standard lot and expiry date, the second point's
// disabled for a single-point calibration, and the certificate's language
// (each interface language by its own name, the interface's chosen at
// first). OK refuses an expiry date that is no day (YYYY-MM-DD), naming its
// field, and otherwise ends it with IDOK, `details` filled (the texts as
// typed, UTF-8) and `language` the one chosen; Cancel or Escape with
// IDCANCEL. Template 8.
class CertificateDialog : public ShadedDialog {
public:
    CertificateDialog(WindowObject* parentObject, const CalibrationRecord& record, CertificateDetails& details,
                      TextLanguage& language);

    // Called when the dialog initialises: the Windows user, the second lot's
    // state, the languages.
    void OnCreated() override;
    // Called when OK or Enter is pressed: checks the expiry dates, takes the typed texts.
    void OnOk() override;

private:
    bool singlePoint{};
    CertificateDetails& chosen;
    TextLanguage& chosenLanguage;
    std::vector<InterfaceLanguage> languages;
};

// The certificate of `record`: the dialog, then Save As (HTML, "VQ8
// certificate SERIAL DAY.html" proposed), the file written and opened with
// the system's viewer; every failure told in a message naming the file.
// `owner` is the window the dialogs belong to; `number` the certificate's
// (CertificateNumber of the calibration's event id, empty when the history
// holds none) and `organisation` the issuer of the policy in force.
void MakeCertificateFile(WindowObject* owner, const CalibrationRecord& record, const std::string& number,
                         const Organisation& organisation);
