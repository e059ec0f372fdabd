#pragma once

#include "core/calibration_record.h"

#include <string>

// What a certificate adds to a calibration's record: who made it, each
// point's standard lot (empty for none) and the tool that wrote it.
struct CertificateDetails {
    std::string technician;
    std::string lots[2];
    std::string toolVersion;
    std::string commit;
};

// A one-page A4 calibration certificate as one self-contained HTML file:
// the transmitter, the date and time, the technician, each point's
// standard, lot, mean voltage, drift, noise and stability, the result and
// its quality band, as found and as left, the range warning, the tool's
// version and commit, and a line for a signature. Every text is escaped.
std::string CertificateHtml(const CalibrationRecord& record, const CertificateDetails& details);
