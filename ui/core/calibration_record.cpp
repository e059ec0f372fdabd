/*
 * Turns calibration records into the text of an export, once as CSV and once as JSON. Both
 * exporters walk the records in the order given and pass values that may be missing through small
 * helpers, which take a flag beside the value so that an unknown one never shows as a number. CSV
 * leaves such a cell empty because its columns are fixed, while JSON keeps the key and writes
 * null. Finite reals get the shortest digits that read back as the same float.
 */
#include "ui/core/calibration_record.h"

#include "ui/core/csv_text.h"
#include "ui/core/round_trip_real.h"
#include "ui/core/value_text.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace {

using Json = nlohmann::ordered_json;

// The non-finite values get fixed words before any digits are sought: a NaN equals nothing, so no
// text could pass the read-back test of RoundTripText.
std::string RealText(float value) {
    if (std::isnan(value)) return "Nan";
    if (std::isinf(value)) return value > 0 ? "+Inf" : "-Inf";
    return RoundTripText(value);
}

// The flag decides alone: with `known` false the float is not looked at, so a leftover 0 cannot
// pass for a measured one.
std::string RealText(bool known, float value) {
    return known ? RealText(value) : std::string();
}

std::string KnownDateText(bool known, std::uint32_t date) {
    return known ? DateText(date) : std::string();
}

// A JSON number for a finite real, its text for the others, null when not known.
Json RealJson(bool known, float value) {
    if (!known) return nullptr;
    // JSON has no literal for these, and the library would dump them as null, which here means
    // "not known".
    if (!std::isfinite(value)) return RealText(value);
    // Widening 0.1f directly would put 0.10000000149011612 in the file; the detour through the
    // short text gives 0.1.
    return RoundTripDouble(value);
}

Json DateJson(bool known, std::uint32_t date) {
    // Both arms are spelled as Json because the conditional operator needs one type, and a bare
    // nullptr beside a std::string would not become a JSON null.
    return known ? Json(DateText(date)) : Json(nullptr);
}

const char* YesNo(bool value) {
    return value ? "yes" : "no";
}

}  // namespace

std::string CalibrationRecordsCsv(const std::vector<CalibrationRecord>& records) {
    // These headings and the cells of each record below are matched by position alone, so a new
    // column must go to the same place in both lists.
    std::string text = CsvRecord({"time", "identity", "serial number", "firmware", "probe type", "points", "normal 1",
                                  "voltage 1 [mV]", "normal 2", "voltage 2 [mV]", "offset as found", "slope as found",
                                  "calibration date as found", "offset as left", "slope as left",
                                  "calibration date as left", "range warning"});
    for (const CalibrationRecord& record : records) {
        const CalibrationRecord::Point& one = record.points[0];
        const CalibrationRecord::Point& two = record.points[1];
        // The three values as found share one flag, while offset, slope and date as left each have
        // their own, since a calibration may leave just some of them.
        text += CsvRecord({record.time, record.identity, IntegerText(record.serialNumber), VersionText(record.firmware),
                           ProbeTypeName(record.probeType), record.singlePoint ? "1" : "2", RealText(one.used, one.normal),
                           RealText(one.used, one.voltage), RealText(two.used, two.normal),
                           RealText(two.used, two.voltage), RealText(record.foundKnown, record.foundOffset),
                           RealText(record.foundKnown, record.foundSlope), KnownDateText(record.foundKnown, record.foundDate),
                           RealText(record.offsetLeft, record.leftOffset), RealText(record.slopeLeft, record.leftSlope),
                           KnownDateText(record.dateLeft, record.leftDate), YesNo(record.outOfRange)});
    }
    return text;
}

std::string CalibrationRecordsJson(const std::vector<CalibrationRecord>& records, const std::string& toolVersion) {
    // Starts as an array, not as the default null, so that no records give [] in the file.
    Json list = Json::array();
    for (const CalibrationRecord& record : records) {
        Json points = Json::array();
        for (const CalibrationRecord::Point& point : record.points) {
            // Unlike the CSV, which keeps empty cells for an unused point, the list gets shorter;
            // an entry's index therefore need not be the point's number.
            if (!point.used) continue;
            points.push_back({{"normal", RealJson(true, point.normal)}, {"voltage", RealJson(true, point.voltage)}});
        }
        Json item;
        // An ordered_json keeps its keys as inserted, so the order of these assignments is the
        // order in the file.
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
        list.push_back(item);
    }
    Json root;
    root["format"] = "VQ8 calibration records";
    root["formatVersion"] = 1;
    root["tool"] = toolVersion;
    root["records"] = list;
    // The library's dump throws on a string that is not valid UTF-8, so the record's texts and
    // `toolVersion` have to be UTF-8.
    return root.dump(2) + "\n";
}
