// The certificate's one trick: every table's label column is as wide as
// the widest label of all the tables, and still no wider, in any browser
// and font. Each table's first label cell carries a "sizer": every label of
// the page, one a line, in a block of no height whose overflow is hidden.
// It is never seen nor printed, but a table's automatic layout takes its
// width into the column's, so that each label column takes the width of
// the widest label; the other columns take their own content's.
#include "core/calibration_certificate.h"

#include "core/calibration.h"
#include "core/calibration_due.h"
#include "core/calibration_quality.h"
#include "core/calibration_verdict.h"
#include "core/figure_text.h"
#include "core/formatted_text.h"
#include "core/html_text.h"
#include "core/logo_image.h"
#include "core/point_stability.h"
#include "core/real_format.h"
#include "core/standard_hint.h"
#include "core/value_text.h"
#include "language/translation.h"
#include "link/transmitter_commands.h"

#include <cstdio>
#include <vector>

namespace {

constexpr std::int32_t NormalDecimals = 2;

// Printed on one A4 page from any browser.
constexpr const char* Stylesheet = R"(@page { size: A4; margin: 12mm 13mm; }
* { box-sizing: border-box; }
body { font-family: "Segoe UI", Tahoma, "Liberation Sans", Arial, sans-serif; font-size: 8.5pt; color: #000; margin: 0; }
.top { display: flex; justify-content: space-between; align-items: flex-start; gap: 8mm; margin-bottom: 2mm; }
.top img { max-height: 16mm; max-width: 45mm; display: block; margin-bottom: 1mm; }
.organisation { font-weight: bold; }
.address { white-space: pre-line; }
.title { text-align: right; }
h1 { font-size: 15pt; margin: 0 0 1mm; }
.number { font-size: 11pt; font-weight: bold; }
h2 { font-size: 9.5pt; margin: 2.5mm 0 1mm; border-bottom: 0.3mm solid #000; }
table { border-collapse: collapse; }
th, td { text-align: left; padding: 0.5mm 2mm; vertical-align: top; border: 0.2mm solid transparent; }
th.label { white-space: nowrap; }
table th.label { font-size: 8.5pt; }
table.grid th, table.grid td { border-color: #777; }
table.grid { font-size: 8pt; }
td.figure { text-align: right; white-space: nowrap; }
.sizer { height: 0; overflow: hidden; visibility: hidden; }
.warning { font-weight: bold; margin: 1.5mm 0; }
p { margin: 1mm 0; }
.signature { margin-top: 8mm; display: flex; gap: 10mm; }
.signature div { flex: 1; border-top: 0.3mm solid #000; padding-top: 1mm; }
.tool { margin-top: 3mm; font-size: 7.5pt; color: #333; }
.demonstration { position: fixed; top: 50%; left: 50%; z-index: -1; width: max-content; text-align: center;
  transform: translate(-50%, -50%) rotate(-55deg); color: #9a9a9a; font-weight: bold; line-height: 1.15; }
.demonstration span { display: block; }
.demonstration .word { font-size: 60pt; letter-spacing: 2pt; }
.demonstration .why { font-size: 22pt; }
)";

// Across a demonstration's page, under the tables and printed with them.
// Across the page of a demonstration's certificate.
std::string DemonstrationMark(const TextLanguage& language) {
    // TRANSLATORS: across a certificate made from the demonstration transmitter inside the tool: the word...
    const std::string word = TrIn(language, "DEMONSTRATION");
    // TRANSLATORS: ...and what it means, after the word.
    const std::string why = TrIn(language, "\u2013 not a calibration of a real device");
    return "<div class=\"demonstration\"><span class=\"word\">" + HtmlText(word) + "</span> <span class=\"why\">" +
           HtmlText(why) + "</span></div>\n";
}

std::string Cell(const std::string& text, bool figure = false) {
    return std::string(figure ? "<td class=\"figure\">" : "<td>") + HtmlText(text) + "</td>";
}

std::string Or(const std::string& text, bool known, const TextLanguage& language) {
    return known ? text : TrIn(language, "not known");
}

// The local day of the record's time, "2026-12-21".
std::optional<CalendarDay> RecordDay(const CalibrationRecord& record) {
    int year = 0;
    int month = 0;
    int day = 0;
    if (record.time.size() < 10 || std::sscanf(record.time.c_str(), "%4d-%2d-%2d", &year, &month, &day) != 3) {
        return std::nullopt;
    }
    return CalendarDay{year, month, day};
}

std::optional<CalendarDay> ExpiryDay(const std::string& expiry) {
    int year = 0;
    int month = 0;
    int day = 0;
    char rest = 0;
    if (expiry.size() != 10 || expiry[4] != '-' || expiry[7] != '-' ||
        std::sscanf(expiry.c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &rest) != 3) {
        return std::nullopt;
    }
    for (std::size_t at = 0; at < expiry.size(); ++at) {
        if (at != 4 && at != 7 && (expiry[at] < '0' || expiry[at] > '9')) return std::nullopt;
    }
    if (month < 1 || month > 12 || day < 1 || year < 1) return std::nullopt;
    const CalendarDay civil{year, month, day};
    const CalendarDay back = CivilFromDays(DaysFromCivil(civil));
    if (back.year != year || back.month != month || back.day != day) return std::nullopt;
    return civil;
}

// The page's tables, each a list of rows whose first cell is a label.
class Page {
public:
    // Every label of the page, for the sizers.
    void Label(const std::string& label) { labels.push_back(label); }

    std::string LabelCell(const std::string& label, bool first) const {
        std::string cell = "<th class=\"label\">" + HtmlText(label);
        if (first) {
            cell += "<div class=\"sizer\" aria-hidden=\"true\">";
            for (std::size_t index = 0; index < labels.size(); ++index) {
                cell += (index == 0 ? "" : "<br>") + HtmlText(labels[index]);
            }
            cell += "</div>";
        }
        return cell + "</th>";
    }

private:
    std::vector<std::string> labels;
};

struct Row {
    std::string label;
    std::string cells;  // the row's other cells, made
};

struct Table {
    bool grid{};
    std::string header;  // a grid's header cells after its label cell
    std::string headerLabel;
    std::vector<Row> rows;
};

std::string TableHtml(const Page& page, const Table& table) {
    std::string html = table.grid ? "<table class=\"grid\">\n" : "<table>\n";
    bool first = true;
    if (table.grid) {
        html += "<tr>" + page.LabelCell(table.headerLabel, first) + table.header + "</tr>\n";
        first = false;
    }
    for (const Row& row : table.rows) {
        html += "<tr>" + page.LabelCell(row.label, first) + row.cells + "</tr>\n";
        first = false;
    }
    return html + "</table>\n";
}

std::string HeaderCells(const std::vector<const char*>& names) {
    std::string cells;
    for (const char* name : names) cells += "<th>" + HtmlText(name) + "</th>";
    return cells;
}

const char* PassText(bool passes, const TextLanguage& language) {
    // TRANSLATORS: a criterion's verdict in the certificate's limits table.
    return passes ? TrIn(language, "passes") : TrIn(language, "fails");
}

// A criterion's figure and verdict cells, or "not judged" where the criterion has none.
std::string CriterionCells(const CriterionVerdict* criterion, const TextLanguage& language) {
    if (criterion == nullptr) return Cell(TrIn(language, "not judged")) + Cell("");
    return Cell(criterion->figure) + Cell(PassText(criterion->passes, language));
}

const CriterionVerdict* Find(const Verdict& verdict, const std::string& criterion) {
    for (const CriterionVerdict& judged : verdict.criteria) {
        if (judged.criterion == criterion) return &judged;
    }
    return nullptr;
}

}  // namespace

std::optional<std::string> ExpiryProblem(const std::string& expiry) {
    if (expiry.empty() || ExpiryDay(expiry)) return std::nullopt;
    return FormattedText(Tr("\"%s\" is no date such as 2027-01-31"), expiry.c_str());
}

bool ExpiredOnCalibrationDay(const CalibrationRecord& record, const std::string& expiry) {
    const std::optional<CalendarDay> expires = ExpiryDay(expiry);
    const std::optional<CalendarDay> calibrated = RecordDay(record);
    return expires && calibrated && DaysFromCivil(*expires) < DaysFromCivil(*calibrated);
}

std::optional<std::string> NextDueText(const CalibrationRecord& record) {
    if (!record.policyJudged || !record.rules.intervalDays || !record.dateLeft) return std::nullopt;
    const std::optional<CalendarDay> calibrated = DayOfDeviceDate(record.leftDate);
    if (!calibrated) return std::nullopt;
    return CalendarDayText(CivilFromDays(DaysFromCivil(*calibrated) + *record.rules.intervalDays));
}

std::string CertificateHtml(const CalibrationRecord& record, const CertificateDetails& details,
                            const TextLanguage& language) {
    const bool ph = record.probeType == ProbePh;
    const Organisation& organisation = details.organisation;
    Page page;

    // The tables first, so that the sizers know every label.
    Table transmitter;
    transmitter.rows = {{TrIn(language, "Identity"), Cell(record.identity)},
                        {TrIn(language, "Serial number"), Cell(IntegerText(record.serialNumber))},
                        {TrIn(language, "Firmware"), Cell(VersionText(record.firmware))},
                        {TrIn(language, "Probe type"), Cell(TrIn(language, ProbeTypeName(record.probeType)))}};

    Table calibration;
    calibration.rows = {{TrIn(language, "Date and time"), Cell(record.time)},
                        {TrIn(language, "Technician"), Cell(details.technician)},
                        // TRANSLATORS: how many points the calibration had, "one" or "two".
                        {TrIn(language, "Points"), Cell(record.singlePoint ? TrCIn(language, "points", "one")
                                                               : TrCIn(language, "points", "two"))}};
    if (record.policyJudged) {
        const std::optional<std::string> due = NextDueText(record);
        const std::string interval =
            record.rules.intervalDays
                // TRANSLATORS: the next due day and the plant's interval in days (365, 30, 7).
                ? FormattedText(TrIn(language, "%s (every %d days)"), due.value_or(TrIn(language, "not known")).c_str(),
                                *record.rules.intervalDays)
                : std::string(TrIn(language, "none: the plant sets no interval"));
        calibration.rows.push_back({TrIn(language, "Next calibration due"), Cell(interval)});
        calibration.rows.push_back(
            {TrIn(language, "Plant's rules"),
             Cell(record.policyRow.empty() ? std::string(TrIn(language, "the tool's defaults"))
                                           // TRANSLATORS: %s is the policy's row in the service history, an id.
                                           : FormattedText(TrIn(language, "policy %s"), record.policyRow.c_str()))});
    }

    Table standards;
    standards.grid = true;
    standards.headerLabel = TrIn(language, "Point");
    standards.header = HeaderCells({TrIn(language, "Standard"), TrIn(language, "Lot"), TrIn(language, "Expiry"), TrIn(language, "Mean voltage"),
                                    TrIn(language, "Drift, noise, stability"), TrIn(language, "Stable after"), TrIn(language, "Hint")});
    std::vector<std::string> expired;
    for (int index = 0; index < 2; ++index) {
        const CalibrationRecord::Point& point = record.points[index];
        if (!point.used) continue;
        const std::string figures =
            point.judged ? StabilityText(Stability{point.drift, point.noise, static_cast<double>(point.voltage), point.stable, {}},
                                         language)
                         : std::string(TrIn(language, "not judged"));
        const std::string stableAfter =
            point.secondsToStable ? FigureText(*point.secondsToStable, PolicySecondsDecimals) + " s" : std::string();
        const std::string& expiry = details.expiries[static_cast<std::size_t>(index)];
        const bool isExpired = ExpiredOnCalibrationDay(record, expiry);
        if (isExpired) {
            // TRANSLATORS: standard 1 or 2 (buffer solution), its lot number and its expiry date.
            expired.push_back(FormattedText(TrIn(language, "Standard %d (lot %s) had expired on %s, before the calibration."),
                                            index + 1,
                                            details.lots[index].empty() ? TrIn(language, "not given") : details.lots[index].c_str(),
                                            expiry.c_str()));
        }
        standards.rows.push_back(
            {std::to_string(index + 1),
             Cell(FormatReal(point.normal, NormalDecimals), true) + Cell(details.lots[index]) +
                 Cell(isExpired ? FormattedText(TrIn(language, "%s (expired)"), expiry.c_str()) : expiry) +
                 Cell(FormatReal(point.voltage, VoltageDecimals) + " mV", true) + Cell(figures) +
                 Cell(stableAfter, true) + Cell(KeptHintText(point.hint, language))});
    }

    Table limits;
    limits.grid = true;
    limits.headerLabel = TrIn(language, "Criterion");
    limits.header = HeaderCells({TrIn(language, "Limit"), TrIn(language, "As found"), TrIn(language, "Verdict"), TrIn(language, "As left"), TrIn(language, "Verdict")});
    Verdict left;
    Verdict found;
    if (record.policyJudged) {
        left = JudgeFigures(record.rules, LeftFigures(record), language);
        if (const std::optional<JudgedFigures> figures = FoundFigures(record)) {
            found = JudgeFigures(record.rules, *figures, language);
        }
        for (const CriterionVerdict& criterion : left.criteria) {
            const CriterionVerdict* before = record.foundJudged ? Find(found, criterion.criterion) : nullptr;
            limits.rows.push_back({TrCIn(language, CriterionContext, criterion.criterion.c_str()),
                                   Cell(criterion.limit) + CriterionCells(before, language) +
                                       CriterionCells(&criterion, language)});
        }
        if (!limits.rows.empty()) {
            // TRANSLATORS: the limits table's last row: the verdict over all limits.
            limits.rows.push_back({TrIn(language, "verdict"), Cell(TrIn(language, "all limits")) + Cell("") +
                                                      Cell(record.foundJudged ? PassText(record.foundPasses, language)
                                                                              : TrIn(language, "not judged")) +
                                                      Cell("") + Cell(PassText(record.leftPasses, language))});
        }
    }

    Table result;
    const CalibrationResult written{record.leftOffset, record.leftSlope, record.outOfRange};
    result.rows.push_back({TrIn(language, "Result"), Cell(ResultText(written, record.probeType, language))});
    if (record.graded) result.rows.push_back({TrIn(language, "Quality"), Cell(TrCIn(language, QualityContext, record.quality.c_str()))});
    // Without limits the verdict says so in the limits' section.

    Table states;
    states.grid = true;
    states.header = HeaderCells({TrIn(language, "Offset"), TrIn(language, "Slope"), TrIn(language, "Calibration date")});
    states.rows.push_back(
        {TrIn(language, "As found"), Cell(Or(FormatReal(record.foundOffset, OffsetDecimals), record.foundKnown, language), true) +
                             Cell(Or(FormatReal(record.foundSlope, SlopeDecimals), record.foundKnown, language), true) +
                             Cell(Or(DateText(record.foundDate), record.foundKnown, language))});
    states.rows.push_back(
        {TrIn(language, "As left"), Cell(Or(FormatReal(record.leftOffset, OffsetDecimals), record.offsetLeft, language), true) +
                            Cell(Or(FormatReal(record.leftSlope, SlopeDecimals), record.slopeLeft, language), true) +
                            Cell(Or(DateText(record.leftDate), record.dateLeft, language))});

    for (const Table* table : {&transmitter, &calibration, &standards, &limits, &result, &states}) {
        if (table->grid) page.Label(table->headerLabel);
        for (const Row& row : table->rows) page.Label(row.label);
    }

    std::string html = "<!DOCTYPE html>\n<html lang=\"" + HtmlText(language.Tag()) + "\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                       // TRANSLATORS: the certificate's title in the browser; %s is the transmitter's serial number.
                       HtmlText(FormattedText(TrIn(language, "Calibration certificate %s"),
                                              IntegerText(record.serialNumber).c_str())) +
                       "</title>\n<style>\n" + Stylesheet + "</style>\n</head>\n<body>\n<div class=\"top\">\n<div>";
    if (!organisation.logo.empty() && !LogoProblem(organisation.logo)) {
        html += "<img src=\"" + LogoDataUri(organisation.logo) + "\" alt=\"\">";
    }
    html += "<div class=\"organisation\">" + HtmlText(organisation.name) + "</div><div class=\"address\">" +
            HtmlText(organisation.address) + "</div></div>\n";
    html += "<div class=\"title\"><h1>" + HtmlText(TrIn(language, "Calibration certificate")) + "</h1><div class=\"number\">" +
            HtmlText(details.number.empty() ? std::string()
                                            // TRANSLATORS: the certificate's number, "No. 7K2M-9XQ4".
                                            : FormattedText(TrIn(language, "No. %s"), details.number.c_str())) +
            "</div></div>\n</div>\n";

    const auto heading = [&language](const char* text) { return "<h2>" + HtmlText(TrIn(language, text)) + "</h2>\n"; };
    // TRANSLATORS: the certificate's headings.
    html += heading(TrNoop("Transmitter")) + TableHtml(page, transmitter);
    html += heading(TrNoop("Calibration")) + TableHtml(page, calibration);
    html += heading(TrNoop("Standards")) + TableHtml(page, standards);
    for (const std::string& line : expired) html += "<p class=\"warning\">" + HtmlText(line) + "</p>\n";
    html += heading(TrNoop("Acceptance limits and verdict"));
    if (!record.policyJudged) {
        html += "<p>" +
                HtmlText(TrIn(language, "Not judged against the plant's limits: the calibration was kept before the tool knew them.")) +
                "</p>\n";
    } else if (limits.rows.empty()) {
        html += "<p>" + HtmlText(VerdictText(left, record.probeType, language)) + "</p>\n";
    } else {
        html += TableHtml(page, limits);
    }
    html += heading(TrNoop("Result")) + TableHtml(page, result);
    if (record.outOfRange) html += "<p class=\"warning\">" + HtmlText(TrIn(language, OutOfRangeText)) + "</p>\n";
    html += heading(TrNoop("As found and as left")) + TableHtml(page, states);
    if (ph) html += "<p>" + HtmlText(TrIn(language, "Slope in per cent of the Nernst slope at 25 °C (59.16 mV/pH).")) + "</p>\n";

    html += "<div class=\"signature\"><div>" + HtmlText(TrIn(language, "Signature of the technician, date")) + "</div><div>" +
            HtmlText(TrIn(language, "Signature of the reviewer, name, date")) + "</div></div>\n";
    html += "<p class=\"tool\">" +
            // TRANSLATORS: the tool's version and the commit it was built from.
            HtmlText(FormattedText(TrIn(language, "Made by VQ8 config %s, commit %s."), details.toolVersion.c_str(),
                                   details.commit.c_str())) +
            "</p>\n";
    if (record.demonstration) html += DemonstrationMark(language);
    html += "</body>\n</html>\n";
    return html;
}
