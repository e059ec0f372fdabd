#pragma once

#include "core/calibration_policy.h"
#include "core/calibration_record.h"
#include "language/text_language.h"

#include <array>
#include <optional>
#include <string>

// What a certificate adds to a calibration's record: who made it, each
// point's standard lot (empty for none), the tool that wrote it, each
// standard's expiry date ("2027-01-31", empty for none), the certificate's
// number (CertificateNumber of the calibration's event id; empty: none
// kept) and the organisation that issues it.
struct CertificateDetails {
    std::string technician;
    std::string lots[2];
    std::string toolVersion;
    std::string commit;
    std::array<std::string, 2> expiries{};
    std::string number{};
    Organisation organisation{};
};

// Why an expiry date as typed is refused, in the language in use:
// "\"2027-02-30\" is no date such as 2027-01-31"; nothing for a day of the
// calendar or an empty text.
std::optional<std::string> ExpiryProblem(const std::string& expiry);

// Whether a standard of that expiry date had expired on the calibration's
// local day (the record's time): an expiry before that day.
bool ExpiredOnCalibrationDay(const CalibrationRecord& record, const std::string& expiry);

// The next due day of the calibration: its calibration date as left and
// the interval of the rules it was judged by; nothing without either.
std::optional<std::string> NextDueText(const CalibrationRecord& record);

// A one-page A4 calibration certificate as one self-contained HTML file:
// the issuing organisation with its logo (embedded), the number, the
// transmitter, the date and time, the technician, the plant's rules and
// the next due date, each point's standard with its lot and expiry, its
// mean voltage, drift, noise, stability and time to become stable, the
// acceptance limits and the verdict per criterion as found and as left,
// the result and its quality band, as found and as left, the range
// warning and an expired standard, the technician's and the reviewer's
// signature lines, the tool's version and commit. Every text is escaped.
// A demonstration's (the record's `demonstration`) says "DEMONSTRATION –
// not a calibration of a real device" across the page, under the tables.
// Every table's label column is as wide as the widest label of them all
// and no column wider than its content needs. Every heading, label,
// sentence and the quality band in `language` (the customer's, which need
// not be the interface's); numbers and dates as in every language.
std::string CertificateHtml(const CalibrationRecord& record, const CertificateDetails& details,
                            const TextLanguage& language = {});
