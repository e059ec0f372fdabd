#include "history/upload_status_forms.h"

#include "language/translation.h"

namespace {

std::string ShortText(const UploadStatus& status) {
    using State = UploadStatus::State;
    const auto n = static_cast<unsigned long>(status.waiting);
    switch (status.state) {
    // TRANSLATORS: the short forms of the status bar's history part, for a narrow part: keep them short.
    case State::Connecting: return Tr("History: connecting");
    case State::UpToDate: return Tr("History: up to date");
    case State::Uploading: return Formatted(TrN("History: %lu uploading", "History: %lu uploading", n), n);
    case State::Waiting: return Formatted(TrN("History: %lu waiting", "History: %lu waiting", n), n);
    case State::Refused: return Tr("History: login refused");
    case State::DriverMissing: return Tr("History: no ODBC driver");
    case State::ReadOnly: return Tr("History: newer server");
    case State::NotSetUp: return Tr("History: not set up");
    case State::CertificateRefused: return Tr("History: TLS refused");
    }
    return Tr("History: team server");
}

}  // namespace

std::vector<std::string> UploadStatusForms(const UploadStatus& status) {
    return {UploadStatusText(status), ShortText(status)};
}
