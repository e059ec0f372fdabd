#include "history/upload_status_forms.h"

namespace {

std::string ShortText(const UploadStatus& status) {
    using State = UploadStatus::State;
    const std::string waiting = std::to_string(status.waiting);
    switch (status.state) {
    case State::Connecting: return "History: connecting";
    case State::UpToDate: return "History: up to date";
    case State::Uploading: return "History: " + waiting + " uploading";
    case State::Waiting: return "History: " + waiting + " waiting";
    case State::Refused: return "History: login refused";
    case State::DriverMissing: return "History: no ODBC driver";
    case State::ReadOnly: return "History: newer server";
    case State::NotSetUp: return "History: not set up";
    case State::CertificateRefused: return "History: TLS refused";
    }
    return "History: team server";
}

}  // namespace

std::vector<std::string> UploadStatusForms(const UploadStatus& status) {
    return {UploadStatusText(status), ShortText(status)};
}
