#include "core/calibration_record.h"

#include "core/calibration_verdict.h"
#include "core/csv_text.h"
#include "core/figure_text.h"
#include "core/round_trip_real.h"
#include "core/value_text.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace {

using Json = nlohmann::ordered_json;

std::string RealText(float value) {
    if (std::isnan(value)) return "Nan";
    if (std::isinf(value)) return value > 0 ? "+Inf" : "-Inf";
    return RoundTripText(value);
}

std::string RealText(bool known, float value) {
    return known ? RealText(value) : std::string();
}

std::string KnownDateText(bool known, std::uint32_t date) {
    return known ? DateText(date) : std::string();
}

// A JSON number for a finite real, its text for the others, null when not known.
Json RealJson(bool known, float value) {
    if (!known) return nullptr;
    if (!std::isfinite(value)) return RealText(value);
    return RoundTripDouble(value);
}

Json DateJson(bool known, std::uint32_t date) {
    return known ? Json(DateText(date)) : Json(nullptr);
}

const char* YesNo(bool value) {
    return value ? "yes" : "no";
}

// The assistant's figures with the decimals the dialog shows them with.
constexpr int FigureDecimals = 2;
constexpr int PercentDecimals = 1;

std::string KnownFigureText(bool known, double value, int decimals) {
    return known ? FigureText(value, decimals) : std::string();
}

Json FigureJson(bool known, double value, int decimals) {
    return known ? Json(ShownFigure(value, decimals)) : Json(nullptr);
}

const char* Verdict(const CalibrationRecord::Point& point) {
    if (!point.used || !point.judged) return "";
    return point.stable ? "stable" : "unstable";
}

// The point's figures in the CSV's order: drift, noise, stability, hint.
std::vector<std::string> PointFigures(const CalibrationRecord::Point& point) {
    const bool judged = point.used && point.judged;
    return {KnownFigureText(judged, point.drift, FigureDecimals), KnownFigureText(judged, point.noise, FigureDecimals),
            Verdict(point), point.used ? point.hint : std::string()};
}

Json PointJson(const CalibrationRecord::Point& point) {
    Json item{{"normal", RealJson(true, point.normal)}, {"voltage", RealJson(true, point.voltage)}};
    item["drift"] = FigureJson(point.judged, point.drift, FigureDecimals);
    item["noise"] = FigureJson(point.judged, point.noise, FigureDecimals);
    item["stable"] = point.judged ? Json(point.stable) : Json(nullptr);
    item["hint"] = point.hint.empty() ? Json(nullptr) : Json(point.hint);
    item["secondsToStable"] = point.secondsToStable ? Json(ShownFigure(*point.secondsToStable, PolicySecondsDecimals))
                                                    : Json(nullptr);
    return item;
}

std::string SecondsText(const CalibrationRecord::Point& point) {
    return point.used && point.secondsToStable ? FigureText(*point.secondsToStable, PolicySecondsDecimals) : std::string();
}

}  // namespace

std::string CalibrationRecordsCsv(const std::vector<CalibrationRecord>& records) {
    std::string text = CsvRecord({"time", "identity", "serial number", "firmware", "probe type", "points", "normal 1",
                                  "voltage 1 [mV]", "normal 2", "voltage 2 [mV]", "offset as found", "slope as found",
                                  "calibration date as found", "offset as left", "slope as left",
                                  "calibration date as left", "range warning", "drift 1 [mV/min]", "noise 1 [mV]",
                                  "stability 1", "hint 1", "drift 2 [mV/min]", "noise 2 [mV]", "stability 2", "hint 2",
                                  "slope [%]", "quality", "stable 1 [s]", "stable 2 [s]", "policy", "limits",
                                  "verdict as found", "verdict as left", "demonstration"});
    for (const CalibrationRecord& record : records) {
        const CalibrationRecord::Point& one = record.points[0];
        const CalibrationRecord::Point& two = record.points[1];
        std::vector<std::string> fields{
            record.time, record.identity, IntegerText(record.serialNumber), VersionText(record.firmware),
            ProbeTypeName(record.probeType), record.singlePoint ? "1" : "2", RealText(one.used, one.normal),
            RealText(one.used, one.voltage), RealText(two.used, two.normal), RealText(two.used, two.voltage),
            RealText(record.foundKnown, record.foundOffset), RealText(record.foundKnown, record.foundSlope),
            KnownDateText(record.foundKnown, record.foundDate), RealText(record.offsetLeft, record.leftOffset),
            RealText(record.slopeLeft, record.leftSlope), KnownDateText(record.dateLeft, record.leftDate),
            YesNo(record.outOfRange)};
        for (const CalibrationRecord::Point& point : record.points) {
            for (std::string& figure : PointFigures(point)) fields.push_back(std::move(figure));
        }
        fields.push_back(KnownFigureText(record.graded, record.slopePercent, PercentDecimals));
        fields.push_back(record.graded ? record.quality : std::string());
        fields.push_back(SecondsText(one));
        fields.push_back(SecondsText(two));
        const bool judged = record.policyJudged;
        fields.push_back(judged ? (record.policyRow.empty() ? std::string("defaults") : record.policyRow) : std::string());
        fields.push_back(judged ? LimitsText(record.rules, record.probeType, TextLanguage::English()) : std::string());
        fields.push_back(judged && record.foundJudged ? record.foundVerdict : std::string());
        fields.push_back(judged ? record.leftVerdict : std::string());
        fields.push_back(YesNo(record.demonstration));
        text += CsvRecord(fields);
    }
    return text;
}

std::string CalibrationRecordsJson(const std::vector<CalibrationRecord>& records, const std::string& toolVersion) {
    Json list = Json::array();
    for (const CalibrationRecord& record : records) {
        Json points = Json::array();
        for (const CalibrationRecord::Point& point : record.points) {
            if (!point.used) continue;
            points.push_back(PointJson(point));
        }
        Json item;
        item["time"] = record.time;
        item["identity"] = record.identity;
        item["serialNumber"] = record.serialNumber;
        item["firmware"] = VersionText(record.firmware);
        item["probeType"] = ProbeTypeName(record.probeType);
        item["singlePoint"] = record.singlePoint;
        item["points"] = points;
        item["asFound"] = {{"offset", RealJson(record.foundKnown, record.foundOffset)},
                           {"slope", RealJson(record.foundKnown, record.foundSlope)},
                           {"calibrationDate", DateJson(record.foundKnown, record.foundDate)}};
        item["asLeft"] = {{"offset", RealJson(record.offsetLeft, record.leftOffset)},
                          {"slope", RealJson(record.slopeLeft, record.leftSlope)},
                          {"calibrationDate", DateJson(record.dateLeft, record.leftDate)}};
        item["rangeWarning"] = record.outOfRange;
        item["slopePercent"] = FigureJson(record.graded, record.slopePercent, PercentDecimals);
        item["quality"] = record.graded ? Json(record.quality) : Json(nullptr);
        if (record.policyJudged) {
            const auto verdict = [](bool passes, const std::string& text) { return Json{{"passes", passes}, {"text", text}}; };
            item["policy"] = {{"id", record.policyRow.empty() ? Json(nullptr) : Json(record.policyRow)},
                              {"limits", LimitsText(record.rules, record.probeType, TextLanguage::English())},
                              {"intervalDays", record.rules.intervalDays ? Json(*record.rules.intervalDays) : Json(nullptr)}};
            item["verdict"] = {{"asFound", record.foundJudged ? verdict(record.foundPasses, record.foundVerdict) : Json(nullptr)},
                               {"asLeft", verdict(record.leftPasses, record.leftVerdict)}};
        } else {
            item["policy"] = nullptr;
            item["verdict"] = nullptr;
        }
        item["demonstration"] = record.demonstration;
        list.push_back(item);
    }
    Json root;
    root["format"] = "VQ8 calibration records";
    root["formatVersion"] = 1;
    root["tool"] = toolVersion;
    root["records"] = list;
    return root.dump(2) + "\n";
}
