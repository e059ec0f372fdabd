// The session's files beside the configuration: calibration records as
// CSV and JSON, the log of live values, and the CSV quoting under them.
#include "core/calibration_record.h"
#include "core/calibration_verdict.h"
#include "core/csv_text.h"
#include "core/live_value_log.h"
#include "core/time_stamp.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

CalibrationRecord TwoPointPh() {
    CalibrationRecord record;
    record.time = "2026-12-21T04:05:06+01:00";
    record.identity = "VQ8";
    record.serialNumber = 100001;
    record.firmware = 0x0103;
    record.probeType = 0;
    record.singlePoint = false;
    record.points[0] = {true, 7.0f, -2.5f};
    record.points[1] = {true, 4.01f, 171.25f};
    record.foundKnown = true;
    record.foundOffset = 0.0f;
    record.foundSlope = -59.16f;
    record.foundDate = 0x20240315;
    record.offsetLeft = record.slopeLeft = record.dateLeft = true;
    record.leftOffset = -2.5f;
    record.leftSlope = -58.12f;
    record.leftDate = 0x20261221;
    record.points[0].judged = record.points[1].judged = true;
    record.points[0].drift = 0.123;
    record.points[0].noise = 0.046;
    record.points[0].stable = true;
    record.points[1].drift = -2.5;
    record.points[1].noise = 0.3;
    record.points[1].hint = "Fits pH 7.00, not 4.01: check the buffer";
    record.graded = true;
    record.slopePercent = 98.24;
    record.quality = "good";
    return record;
}

CalibrationRecord HalfWrittenRedox() {
    CalibrationRecord record;
    record.time = "2026-12-21T04:10:00+01:00";
    record.identity = "TK9D53";
    record.serialNumber = -1;
    record.firmware = 0x1A05;
    record.probeType = 1;
    record.singlePoint = true;
    record.points[0] = {true, 225.0f, 231.5f};
    record.offsetLeft = true;
    record.leftOffset = 6.5f;
    record.outOfRange = false;
    return record;
}

TEST(CalibrationRecords, CsvHasAHeaderAndOneRecordPerCalibration) {
    CalibrationRecord demonstration = HalfWrittenRedox();
    demonstration.demonstration = true;
    EXPECT_EQ(CalibrationRecordsCsv({TwoPointPh(), demonstration}),
              "time,identity,serial number,firmware,probe type,points,normal 1,voltage 1 [mV],normal 2,voltage 2 [mV],"
              "offset as found,slope as found,calibration date as found,offset as left,slope as left,"
              "calibration date as left,range warning,drift 1 [mV/min],noise 1 [mV],stability 1,hint 1,"
              "drift 2 [mV/min],noise 2 [mV],stability 2,hint 2,slope [%],quality,stable 1 [s],stable 2 [s],policy,"
              "limits,verdict as found,verdict as left,demonstration\r\n"
              "2026-12-21T04:05:06+01:00,VQ8,100001,1.03,pH,2,7,-2.5,4.01,171.25,0,-59.16,2024-03-15,-2.5,-58.12,"
              "2026-12-21,no,0.12,0.05,stable,,-2.50,0.30,unstable,\"Fits pH 7.00, not 4.01: check the buffer\",98.2,"
              "good,,,,,,,no\r\n"
              "2026-12-21T04:10:00+01:00,TK9D53,-1,1a.05,Redox,1,225,231.5,,,,,,6.5,,,no,,,,,,,,,,,,,,,,,yes\r\n");
}

TEST(CalibrationRecords, CsvWithNoneIsTheHeader) {
    EXPECT_EQ(CalibrationRecordsCsv({}).find("\r\n"), CalibrationRecordsCsv({}).size() - 2);
}

TEST(CalibrationRecords, JsonNestsPointsFoundAndLeft) {
    CalibrationRecord record = HalfWrittenRedox();
    record.foundKnown = true;
    record.foundOffset = std::nanf("");
    EXPECT_EQ(CalibrationRecordsJson({record}, "0.1.0"), R"({
  "format": "VQ8 calibration records",
  "formatVersion": 1,
  "tool": "0.1.0",
  "records": [
    {
      "time": "2026-12-21T04:10:00+01:00",
      "identity": "TK9D53",
      "serialNumber": -1,
      "firmware": "1a.05",
      "probeType": "Redox",
      "singlePoint": true,
      "points": [
        {
          "normal": 225.0,
          "voltage": 231.5,
          "drift": null,
          "noise": null,
          "stable": null,
          "hint": null,
          "secondsToStable": null
        }
      ],
      "asFound": {
        "offset": "Nan",
        "slope": 0.0,
        "calibrationDate": "0000-00-00"
      },
      "asLeft": {
        "offset": 6.5,
        "slope": null,
        "calibrationDate": null
      },
      "rangeWarning": false,
      "slopePercent": null,
      "quality": null,
      "policy": null,
      "verdict": null,
      "demonstration": false
    }
  ]
}
)");
}

TEST(CalibrationRecords, JsonHoldsTheAssistantsFiguresAsShown) {
    const std::string json = CalibrationRecordsJson({TwoPointPh()}, "0.1.0");
    EXPECT_NE(json.find(R"("drift": 0.12,
          "noise": 0.05,
          "stable": true,
          "hint": null,)"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find(R"("drift": -2.5,
          "noise": 0.3,
          "stable": false,
          "hint": "Fits pH 7.00, not 4.01: check the buffer")"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find(R"("slopePercent": 98.2,
      "quality": "good")"),
              std::string::npos)
        << json;
}

TEST(CsvText, QuotesWhatNeedsIt) {
    EXPECT_EQ(CsvField("plain text"), "plain text");
    EXPECT_EQ(CsvField("a,b"), "\"a,b\"");
    EXPECT_EQ(CsvField("say \"hi\""), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(CsvField("two\r\nlines"), "\"two\r\nlines\"");
    EXPECT_EQ(CsvRecord({"", "x", ""}), ",x,\r\n");
}

TEST(LiveValueLog, OneRecordPerAnsweredPoll) {
    EXPECT_EQ(LiveValueHeader(), "time,voltage [mV],value,ratio [%]\r\n");
    EXPECT_EQ(LiveValueRecord("2026-12-21T04:05:06.789+01:00", -118.32f, 9.0f, 64.28571f),
              "2026-12-21T04:05:06.789+01:00,-118.32,9,64.28571\r\n");
    EXPECT_EQ(LiveValueRecord("t", 0.5f, std::nullopt, std::nullopt), "t,0.5,,\r\n");
    EXPECT_EQ(LiveValueRecord("t", INFINITY, std::nanf(""), -INFINITY), "t,+Inf,Nan,-Inf\r\n");
    EXPECT_EQ(LiveValueRecord("t", std::nullopt, std::nullopt, std::nullopt), "t,,,\r\n");
}

TEST(TimeStamp, IsoTextWithTheOffset) {
    const TimeStamp winter{2026, 12, 21, 4, 5, 6, 7, 60};
    EXPECT_EQ(TimeText(winter), "2026-12-21T04:05:06+01:00");
    EXPECT_EQ(TimeTextWithMilliseconds(winter), "2026-12-21T04:05:06.007+01:00");
    EXPECT_EQ(DayText(winter), "2026-12-21");
    EXPECT_EQ(TimeText({2026, 7, 1, 23, 59, 59, 0, -570}), "2026-07-01T23:59:59-09:30");
    EXPECT_EQ(TimeText({2026, 1, 1, 0, 0, 0, 0, 0}), "2026-01-01T00:00:00+00:00");
}

}  // namespace

namespace {

TEST(CalibrationRecords, HoldTheVerdictAndTheLimitsItWasJudgedBy) {
    CalibrationRecord record = TwoPointPh();
    record.points[0].secondsToStable = 12.34;
    JudgeRecord(record, PolicyInForce{});
    const std::string csv = CalibrationRecordsCsv({record});
    EXPECT_NE(csv.find(",good,12.3,,defaults,\"slope 90.0 to 105.0 %, offset within 25.0 mV\",\"Passes the plant's limits "
                       "(slope 90.0 to 105.0 %, offset within 25.0 mV)\",\"Passes the plant's limits (slope 90.0 to "
                       "105.0 %, offset within 25.0 mV)\",no\r\n"),
              std::string::npos)
        << csv;
    const std::string json = CalibrationRecordsJson({record}, "0.1.0");
    EXPECT_NE(json.find(R"("secondsToStable": 12.3)"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("policy": {
        "id": null,
        "limits": "slope 90.0 to 105.0 %, offset within 25.0 mV",
        "intervalDays": null
      },
      "verdict": {
        "asFound": {
          "passes": true,)"),
              std::string::npos)
        << json;
}

}  // namespace
