#include "core/calibration_certificate.h"

#include "core/calibration.h"
#include "core/calibration_quality.h"
#include "core/html_text.h"
#include "core/point_stability.h"
#include "core/real_format.h"
#include "core/value_text.h"
#include "link/transmitter_commands.h"

namespace {

constexpr std::int32_t NormalDecimals = 2;

// Printed on one A4 page from any browser.
constexpr const char* Stylesheet = R"(@page { size: A4; margin: 18mm 16mm; }
* { box-sizing: border-box; }
body { font-family: "Segoe UI", Tahoma, "Liberation Sans", Arial, sans-serif; font-size: 10pt; color: #000; margin: 0; }
h1 { font-size: 16pt; margin: 0 0 4mm; }
h2 { font-size: 11pt; margin: 5mm 0 2mm; border-bottom: 0.3mm solid #000; }
table { border-collapse: collapse; width: 100%; }
th, td { text-align: left; padding: 1mm 2mm; vertical-align: top; }
table.grid th, table.grid td { border: 0.2mm solid #777; }
td.figure { text-align: right; white-space: nowrap; }
.warning { font-weight: bold; margin: 3mm 0; }
.signature { margin-top: 14mm; display: flex; gap: 12mm; }
.signature div { flex: 1; border-top: 0.3mm solid #000; padding-top: 1mm; }
.tool { margin-top: 6mm; font-size: 8pt; color: #333; }
)";

std::string Cell(const std::string& text, bool figure = false) {
    return std::string(figure ? "<td class=\"figure\">" : "<td>") + HtmlText(text) + "</td>";
}

std::string Pair(const std::string& label, const std::string& value) {
    return "<tr><th>" + HtmlText(label) + "</th>" + Cell(value) + "</tr>\n";
}

std::string Or(const std::string& text, bool known) {
    return known ? text : "not known";
}

}  // namespace

std::string CertificateHtml(const CalibrationRecord& record, const CertificateDetails& details) {
    const bool ph = record.probeType == ProbePh;
    std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Calibration certificate " +
                       HtmlText(IntegerText(record.serialNumber)) + "</title>\n<style>\n" + Stylesheet +
                       "</style>\n</head>\n<body>\n<h1>Calibration certificate</h1>\n";

    html += "<h2>Transmitter</h2>\n<table>\n";
    html += Pair("Identity", record.identity);
    html += Pair("Serial number", IntegerText(record.serialNumber));
    html += Pair("Firmware", VersionText(record.firmware));
    html += Pair("Probe type", ProbeTypeName(record.probeType));
    html += "</table>\n";

    html += "<h2>Calibration</h2>\n<table>\n";
    html += Pair("Date and time", record.time);
    html += Pair("Technician", details.technician);
    html += Pair("Points", record.singlePoint ? "one" : "two");
    html += "</table>\n";

    html += "<h2>Standards</h2>\n<table class=\"grid\">\n<tr><th>Point</th><th>Standard</th><th>Lot</th>"
            "<th>Mean voltage</th><th>Drift, noise, stability</th><th>Hint</th></tr>\n";
    for (int index = 0; index < 2; ++index) {
        const CalibrationRecord::Point& point = record.points[index];
        if (!point.used) continue;
        const std::string figures =
            point.judged ? StabilityText(Stability{point.drift, point.noise, static_cast<double>(point.voltage), point.stable})
                         : "not judged";
        html += "<tr>" + Cell(std::to_string(index + 1)) + Cell(FormatReal(point.normal, NormalDecimals), true) +
                Cell(details.lots[index]) + Cell(FormatReal(point.voltage, VoltageDecimals) + " mV", true) +
                Cell(figures) + Cell(point.hint) + "</tr>\n";
    }
    html += "</table>\n";

    html += "<h2>Result</h2>\n<table>\n";
    const CalibrationResult result{record.leftOffset, record.leftSlope, record.outOfRange};
    html += Pair("Result", ResultText(result, record.probeType));
    if (record.graded) html += Pair("Quality", record.quality);
    html += "</table>\n";
    if (record.outOfRange) html += "<p class=\"warning\">" + HtmlText(OutOfRangeText) + "</p>\n";

    html += "<h2>As found and as left</h2>\n<table class=\"grid\">\n<tr><th></th><th>Offset</th><th>Slope</th>"
            "<th>Calibration date</th></tr>\n";
    html += "<tr><th>As found</th>" + Cell(Or(FormatReal(record.foundOffset, OffsetDecimals), record.foundKnown), true) +
            Cell(Or(FormatReal(record.foundSlope, SlopeDecimals), record.foundKnown), true) +
            Cell(Or(DateText(record.foundDate), record.foundKnown)) + "</tr>\n";
    html += "<tr><th>As left</th>" + Cell(Or(FormatReal(record.leftOffset, OffsetDecimals), record.offsetLeft), true) +
            Cell(Or(FormatReal(record.leftSlope, SlopeDecimals), record.slopeLeft), true) +
            Cell(Or(DateText(record.leftDate), record.dateLeft)) + "</tr>\n";
    html += "</table>\n";
    if (ph) html += "<p>Slope in per cent of the Nernst slope at 25 °C (59.16 mV/pH).</p>\n";

    html += "<div class=\"signature\"><div>Date</div><div>Signature</div></div>\n";
    html += "<p class=\"tool\">Made by VQ8 config " + HtmlText(details.toolVersion) + ", commit " +
            HtmlText(details.commit) + ".</p>\n</body>\n</html>\n";
    return html;
}
