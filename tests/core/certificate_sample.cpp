// Writes the fullest calibration certificate a technician can make into
// the file named by its first argument, in the language of the second
// (a catalogue's name, "de"; English without one): two points, every figure filled, both
// hints, the range warning, every limit of the plant's failed as found and
// as left, both standards expired, the organisation with a logo of the
// largest shape the page gives it, the longest realistic texts, and the
// demonstration transmitter's mark across the page, for the
// checks that it prints on one A4 page and that its tables line up
// (certificate_print_test.sh).
#include "core/base64_text.h"
#include "core/calibration_certificate.h"
#include "core/calibration_verdict.h"
#include "language/text_language.h"

#include <cstdio>
#include <string>

namespace {

// A 600 x 200 PNG, wider than the page's logo box.
constexpr const char* Logo =
    "iVBORw0KGgoAAAANSUhEUgAAAlgAAADICAIAAAC7/QjhAAACeElEQVR42u3VMQ0AAAgEsVeCJiQiFQvsNKmCWy7VAwBvRQIAjBAAjBAAjBAAjBAAjBAAjBAAjBAAjBAAjBAAjBAAjBAAjBAAjBAAjBAAjBAAjBAAjBAAjBAAjBAAjBAAjBAAjBAAjBAAjBAAjBAAjBAAjBAAjBAAjBAAjBAAjBAAjBAAjBAAjBAAjBAAjBAAjBAAjBAAjBAAjBAAjBAAjBAAjBAAjBAAjBAAjBAAjBAAjBAAjBAAjBAAjBAAI1QBACMEACMEACMEACMEACMEACMEACMEACMEACMEACMEACMEACMEACMEACMEACMEACMEACMEACMEACMEACMEACMEACMEACMEACMEACMEACMEACMEACMEACMEACMEACMEACMEACMEACMEACMEACMEACMEACMEACMEACMEACMEACMEACMEACMEACMEACMEACMEACMEACMEACMEACMEwAgBwAgBwAgBwAgBwAgBwAgBwAgBwAgBwAgBwAgBwAgBwAgBwAgBwAgBwAgBwAgBwAgBwAgBwAgBwAgBwAgBwAgBwAgBwAgBwAgBwAgBwAgBwAgBwAgBwAgBwAgBwAgBwAgBwAgBwAgBwAgBwAgBwAgBwAgBwAgBwAgBwAgBwAgBwAgBwAgBwAgBwAgBwAgBwAgBwAgBwAgBMEIVADBCADBCADBCADBCADBCADBCADBCADBCADBCADBCADBCADBCADBCADBCADBCADBCADBCADBCADBCADBCADBCADBCADBCADBCADBCADBCADBCADBCADBCADBCADBCADBCADBCADBCADBCADBCADBCADBCADBCADBCADBCADBCADBCALhYs1l/cx86Ah4AAAAASUVORK5CYII=";

CalibrationRecord FullestRecord() {
    CalibrationRecord record;
    record.time = "2026-12-21T23:59:59+14:00";
    record.identity = "VQ8";
    record.serialNumber = -2147483647 - 1;  // the longest serial number text
    record.firmware = 0xFFFF;
    record.probeType = 0;
    record.points[0] = {true, -10.55f, -1999.875f, true, -123.45, 987.65, false,
                        "Fits pH 10.01, not 4.01: check the buffer", 1234.5};
    record.points[1] = {true, 14.00f, 1999.875f, true, 123.45, 987.65, false,
                        "Fits pH 10.01, not 6.87: check the buffer", std::nullopt};
    record.foundKnown = true;
    record.foundOffset = -1999.875f;
    record.foundSlope = -1999.875f;
    record.foundDate = 0x20991231;
    record.offsetLeft = record.slopeLeft = record.dateLeft = true;
    record.leftOffset = -1999.875f;
    record.leftSlope = -1999.875f;
    record.leftDate = 0x20991231;
    record.outOfRange = true;
    record.graded = true;
    record.slopePercent = -3380.4;
    record.quality = "outside the expected range";
    record.demonstration = true;
    // Every limit the plant can set, and every one failed.
    PolicyInForce policy;
    const auto set = SetPolicyValues(policy.policy, {{"ph.interval-days", "3650"},
                                                     {"ph.slope-min", "99.9"},
                                                     {"ph.slope-max", "100.1"},
                                                     {"ph.offset-within", "0.1"},
                                                     {"ph.stable-seconds-max", "0.1"},
                                                     {"ph.standards", "4.01 10.01"}});
    if (set) std::fputs("the sample's policy was refused\n", stderr);
    policy.rowId = "ffffffff-ffff-4fff-bfff-ffffffffffff";
    JudgeRecord(record, policy);
    return record;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fputs("usage: certificate_sample FILE [LANGUAGE]\n", stderr);
        return 2;
    }
    const TextLanguage language = argc == 3 ? TextLanguage::Named(argv[2]) : TextLanguage::English();
    if (argc == 3 && language.Name() != argv[2]) {
        std::fprintf(stderr, "certificate_sample: no catalogue of %s\n", argv[2]);
        return 2;
    }
    CertificateDetails details{"Dr. Maria-Theresia Hohenzollern-Wittelsbach, Senior Field Service Engineer",
                               {"LOT-2026-11-BUF-0700-DE-00012345-A", "LOT-2026-11-BUF-0401-DE-00012346-B"},
                               "10.20.30-rc.1",
                               "0123456789abcdef0123456789abcdef01234567-dirty"};
    details.expiries = {"2026-12-20", "2026-01-31"};
    details.number = "ZZZZZ-ZZZZZ";
    details.organisation.name = "Stadtwerke Musterstadt-Wasserversorgung GmbH, Qualitätssicherung und Kalibrierlabor";
    details.organisation.address =
        "Trinkwasseraufbereitungsanlage Nord, Gebäude 12, Raum 3.14\nAm Wasserwerk 100-104\n"
        "D-12345 Musterstadt an der Oberen Musterach";
    details.organisation.logo = Base64Bytes(Logo).value_or("");
    const std::string html = CertificateHtml(FullestRecord(), details, language);
    std::FILE* file = std::fopen(argv[1], "wb");
    if (file == nullptr) return 1;
    const bool written = std::fwrite(html.data(), 1, html.size(), file) == html.size();
    return std::fclose(file) == 0 && written ? 0 : 1;
}
