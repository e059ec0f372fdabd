// Writes the fullest calibration certificate a technician can make into
// the file named by its one argument: two points, every figure filled, both
// hints, the range warning, and the longest realistic texts, for the check
// that it prints on one A4 page (certificate_print_test.sh).
#include "core/calibration_certificate.h"

#include <cstdio>
#include <string>

namespace {

CalibrationRecord FullestRecord() {
    CalibrationRecord record;
    record.time = "2026-12-21T23:59:59+14:00";
    record.identity = "VQ8";
    record.serialNumber = -2147483647 - 1;  // the longest serial number text
    record.firmware = 0xFFFF;
    record.probeType = 0;
    record.points[0] = {true, -10.55f, -1999.875f, true, -123.45, 987.65, false,
                        "Fits pH 10.01, not 4.01: check the buffer"};
    record.points[1] = {true, 14.00f, 1999.875f, true, 123.45, 987.65, false,
                        "Fits pH 10.01, not 6.87: check the buffer"};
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
    return record;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: certificate_sample FILE\n", stderr);
        return 2;
    }
    const CertificateDetails details{"Dr. Maria-Theresia Hohenzollern-Wittelsbach, Senior Field Service Engineer",
                                     {"LOT-2026-11-BUF-0700-DE-00012345-A", "LOT-2026-11-BUF-0401-DE-00012346-B"},
                                     "10.20.30-rc.1",
                                     "0123456789abcdef0123456789abcdef01234567-dirty"};
    const std::string html = CertificateHtml(FullestRecord(), details);
    std::FILE* file = std::fopen(argv[1], "wb");
    if (file == nullptr) return 1;
    const bool written = std::fwrite(html.data(), 1, html.size(), file) == html.size();
    return std::fclose(file) == 0 && written ? 0 : 1;
}
