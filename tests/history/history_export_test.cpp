// The history's export formats, read from a real SQLite file: every kind
// of event in CSV and JSON, a text that CSV must quote, a value that was
// not read, and a transmitter without a serial number kept apart.
#include "history/history_export.h"
#include "history/sqlite_history_store.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class HistoryExport : public testing::Test {
protected:
    void SetUp() override {
        folder = fs::path(testing::TempDir()) /
                 (std::string("vq8-export-") + testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        const HistoryResult opened = store.Open((folder / "history.sqlite").string());
        ASSERT_TRUE(opened.ok) << opened.problem;
    }
    void TearDown() override {
        store.Close();
        fs::remove_all(folder);
    }

    static EventPlace Place(const char* time) { return {time, 60, "tech1", "LAPTOP-7", "COM5", {}}; }

    static VisitEvent Visit(std::optional<std::int32_t> serial, const char* time) {
        VisitEvent visit;
        visit.place = Place(time);
        visit.serialNumber = serial;
        visit.identity = "VQ8";
        visit.firmware = 0x0103;
        visit.outputType = 1;
        visit.probeType = 0;
        visit.calibrationDate = 0x20240315;
        visit.damping = 5;
        visit.offset = 1.5f;
        visit.slope = -59.16f;
        visit.depth = 0.1f;
        visit.min = 0.0f;
        visit.max = 14.0f;
        return visit;
    }

    static WriteEventRecord Write(std::int32_t serial, const char* time) {
        return {Place(time), serial, "offset", "1.5", "1.25", "1.5", true, "", "vq8ctl set"};
    }

    static CalibrationEvent Calibration(std::int32_t serial, const char* time) {
        CalibrationRecord record;
        record.time = "2026-12-21T10:31:05+01:00";
        record.identity = "VQ8";
        record.serialNumber = serial;
        record.firmware = 0x0103;
        record.probeType = 0;
        record.points[0] = {true, 7.0f, 12.5f, true, 0.12, 0.03, true, ""};
        record.points[1] = {true, 4.01f, 186.25f, true, 0.5, 0.25, false, "looks like pH 10"};
        record.foundKnown = true;
        record.foundOffset = 10.0f;
        record.foundSlope = -57.5f;
        record.foundDate = 0x20240315;
        record.offsetLeft = true;
        record.leftOffset = 12.5f;
        record.slopeLeft = true;
        record.leftSlope = -58.1f;
        record.dateLeft = true;
        record.leftDate = 0x20261221;
        record.outOfRange = false;
        record.graded = true;
        record.slopePercent = 98.25;
        record.quality = "good";
        return {Place(time), record};
    }

    // The CSV's records, each a list of its fields (no field here holds a quote or a line break).
    static std::vector<std::vector<std::string>> Records(const std::string& csv) {
        std::vector<std::vector<std::string>> records;
        std::size_t start = 0;
        while (start < csv.size()) {
            const std::size_t end = csv.find("\r\n", start);
            const std::string line = csv.substr(start, end - start);
            std::vector<std::string> fields;
            std::size_t from = 0;
            for (std::size_t comma = line.find(','); ; comma = line.find(',', from)) {
                fields.push_back(line.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
                if (comma == std::string::npos) break;
                from = comma + 1;
            }
            records.push_back(fields);
            start = end + 2;
        }
        return records;
    }

    static std::string Field(const std::vector<std::vector<std::string>>& records, std::size_t row, const char* column) {
        const std::vector<std::string>& header = records.front();
        const auto found = std::find(header.begin(), header.end(), column);
        if (found == header.end() || row >= records.size()) return "(no such field)";
        const auto index = static_cast<std::size_t>(found - header.begin());
        return index < records[row].size() ? records[row][index] : "(short record)";
    }

    fs::path folder;
    SqliteHistoryStore store;
};

TEST_F(HistoryExport, EveryKindOfEventIsOneCsvRecordWithItsOwnFieldsNewestFirst) {
    ASSERT_TRUE(store.AddVisit(Visit(100101, "2026-12-21T09:30:00Z")).ok);
    ASSERT_TRUE(store.AddWrite(Write(100101, "2026-12-21T09:31:00Z")).ok);
    ASSERT_TRUE(store.AddCalibration(Calibration(100101, "2026-12-21T09:32:00Z")).ok);
    const std::vector<std::vector<std::string>> records = Records(HistoryCsv(store, store.Transmitters()));
    ASSERT_EQ(records.size(), 4u);
    for (const std::vector<std::string>& record : records) EXPECT_EQ(record.size(), records.front().size());
    const struct {
        std::size_t row;
        const char* column;
        const char* text;
    } cases[] = {
        {1, "event", "calibration"},
        {1, "serial number", "100101"},
        {1, "time (UTC)", "2026-12-21T09:32:00Z"},
        {1, "UTC offset [min]", "60"},
        {1, "calibration time", "2026-12-21T10:31:05+01:00"},
        {1, "points", "2"},
        {1, "normal 2", "4.01"},
        {1, "voltage 2 [mV]", "186.25"},
        {1, "drift 1 [mV/min]", "0.12"},
        {1, "stability 2", "unstable"},
        {1, "hint 2", "looks like pH 10"},
        {1, "slope as found", "-57.5"},
        {1, "slope as left", "-58.1"},
        {1, "calibration date as left", "2026-12-21"},
        {1, "range warning", "no"},
        {1, "slope [%]", "98.25"},
        {1, "quality", "good"},
        {1, "value", ""},
        {2, "event", "write"},
        {2, "value", "offset"},
        {2, "asked", "1.5"},
        {2, "before", "1.25"},
        {2, "echo", "1.5"},
        {2, "confirmed", "yes"},
        {2, "started by", "vq8ctl set"},
        {2, "identity", ""},
        {3, "event", "visit"},
        {3, "user", "tech1"},
        {3, "computer", "LAPTOP-7"},
        {3, "port", "COM5"},
        {3, "identity", "VQ8"},
        {3, "firmware", "1.03"},
        {3, "probe type", "pH"},
        {3, "calibration date", "2024-03-15"},
        {3, "damping", "5"},
        {3, "offset", "1.5"},
        {3, "slope", "-59.16"},
        {3, "depth", "0.1"},
        {3, "max", "14"},
        {3, "calibration time", ""},
    };
    for (const auto& expected : cases) {
        EXPECT_EQ(Field(records, expected.row, expected.column), expected.text)
            << "row " << expected.row << ", " << expected.column;
    }
}

TEST_F(HistoryExport, JsonHoldsEveryEventOfEachTransmitterByKind) {
    ASSERT_TRUE(store.AddVisit(Visit(100101, "2026-12-21T09:30:00Z")).ok);
    ASSERT_TRUE(store.AddWrite(Write(100101, "2026-12-21T09:31:00Z")).ok);
    ASSERT_TRUE(store.AddCalibration(Calibration(100101, "2026-12-21T09:32:00Z")).ok);
    ASSERT_TRUE(store.AddVisit(Visit(100102, "2026-12-21T09:40:00Z")).ok);
    const nlohmann::json root = nlohmann::json::parse(HistoryJson(store, store.Transmitters(), "1.2.3"));
    EXPECT_EQ(root["format"], "VQ8 service history");
    EXPECT_EQ(root["formatVersion"], 1);
    EXPECT_EQ(root["tool"], "1.2.3");
    ASSERT_EQ(root["transmitters"].size(), 2u);
    const nlohmann::json& first = root["transmitters"][1];
    EXPECT_EQ(first["serialNumber"], 100101);
    EXPECT_EQ(first["identity"], "VQ8");
    ASSERT_EQ(first["visits"].size(), 1u);
    ASSERT_EQ(first["writes"].size(), 1u);
    ASSERT_EQ(first["calibrations"].size(), 1u);
    const nlohmann::json& visit = first["visits"][0];
    EXPECT_EQ(visit["time"], "2026-12-21T09:30:00Z");
    EXPECT_EQ(visit["utcOffsetMinutes"], 60);
    EXPECT_EQ(visit["outputType"], "Active 0 to 20 mA");
    EXPECT_EQ(visit["slope"].dump(), "-59.16");
    EXPECT_EQ(visit["damping"], 5);
    const nlohmann::json& write = first["writes"][0];
    EXPECT_EQ(write["before"], "1.25");
    EXPECT_EQ(write["failure"], nullptr);
    EXPECT_EQ(write["confirmed"], true);
    const nlohmann::json& calibration = first["calibrations"][0];
    EXPECT_EQ(calibration["points"].size(), 2u);
    EXPECT_EQ(calibration["points"][1]["hint"], "looks like pH 10");
    EXPECT_EQ(calibration["points"][0]["hint"], nullptr);
    EXPECT_EQ(calibration["asLeft"]["calibrationDate"], "2026-12-21");
    EXPECT_EQ(calibration["slopePercent"].dump(), "98.25");
    EXPECT_EQ(root["transmitters"][0]["serialNumber"], 100102);
    EXPECT_TRUE(root["transmitters"][0]["writes"].empty());
}

TEST_F(HistoryExport, ATextWithCommaQuoteAndLineBreakIsQuotedInCsvAndEscapedInJson) {
    WriteEventRecord write = Write(100101, "2026-12-21T09:31:00Z");
    write.confirmed = false;
    write.echo.clear();
    write.failure = "the \"transmitter\", it said:\nNAK";
    ASSERT_TRUE(store.AddVisit(Visit(100101, "2026-12-21T09:30:00Z")).ok);
    ASSERT_TRUE(store.AddWrite(write).ok);
    const std::string csv = HistoryCsv(store, store.Transmitters());
    EXPECT_NE(csv.find(",no,\"the \"\"transmitter\"\", it said:\nNAK\",vq8ctl set,"), std::string::npos) << csv;
    const nlohmann::json root = nlohmann::json::parse(HistoryJson(store, store.Transmitters(), "1.2.3"));
    EXPECT_EQ(root["transmitters"][0]["writes"][0]["failure"], write.failure);
    EXPECT_EQ(root["transmitters"][0]["writes"][0]["echo"], nullptr);
}

TEST_F(HistoryExport, AValueThatWasNotReadIsAnEmptyFieldAndNull) {
    VisitEvent visit = Visit(100101, "2026-12-21T09:30:00Z");
    visit.slope.reset();
    visit.damping.reset();
    ASSERT_TRUE(store.AddVisit(visit).ok);
    const std::vector<std::vector<std::string>> records = Records(HistoryCsv(store, store.Transmitters()));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(Field(records, 1, "slope"), "");
    EXPECT_EQ(Field(records, 1, "damping"), "");
    EXPECT_EQ(Field(records, 1, "offset"), "1.5");
    const nlohmann::json root = nlohmann::json::parse(HistoryJson(store, store.Transmitters(), "1.2.3"));
    const nlohmann::json& kept = root["transmitters"][0]["visits"][0];
    EXPECT_TRUE(kept["slope"].is_null());
    EXPECT_TRUE(kept["damping"].is_null());
    EXPECT_EQ(kept["offset"], 1.5);
}

TEST_F(HistoryExport, ATransmitterWithoutSerialNumberIsItsOneVisitNotMergedWithAnother) {
    ASSERT_TRUE(store.AddVisit(Visit(std::nullopt, "2026-12-21T09:30:00Z")).ok);
    VisitEvent other = Visit(std::nullopt, "2026-12-21T09:45:00Z");
    other.identity = "VQ8X";
    ASSERT_TRUE(store.AddVisit(other).ok);
    ASSERT_TRUE(store.AddVisit(Visit(100101, "2026-12-21T09:50:00Z")).ok);
    const std::vector<TransmitterSummary> transmitters = store.Transmitters();
    ASSERT_EQ(transmitters.size(), 3u);
    // The older serial-less one alone.
    const std::vector<TransmitterSummary> alone = {transmitters[2]};
    ASSERT_FALSE(alone[0].serialNumber);
    const std::vector<std::vector<std::string>> records = Records(HistoryCsv(store, alone));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(Field(records, 1, "time (UTC)"), "2026-12-21T09:30:00Z");
    EXPECT_EQ(Field(records, 1, "serial number"), "");
    const nlohmann::json root = nlohmann::json::parse(HistoryJson(store, transmitters, "1.2.3"));
    ASSERT_EQ(root["transmitters"].size(), 3u);
    for (std::size_t index = 1; index < 3; ++index) {
        const nlohmann::json& transmitter = root["transmitters"][index];
        EXPECT_TRUE(transmitter["serialNumber"].is_null());
        ASSERT_EQ(transmitter["visits"].size(), 1u) << index;
    }
    EXPECT_EQ(root["transmitters"][1]["visits"][0]["identity"], "VQ8X");
    EXPECT_EQ(root["transmitters"][2]["visits"][0]["identity"], "VQ8");
}

}  // namespace

namespace {

// The demonstration transmitter's events: hidden from a reading unless
// shown, then a transmitter of their own beside the real one of the same
// serial number, each event of the export marked.
TEST_F(HistoryExport, TheDemonstrationsEventsAreHiddenOrAMarkedTransmitterOfTheirOwn) {
    ASSERT_TRUE(store.AddVisit(Visit(900001, "2026-12-21T09:30:00Z")).ok);
    VisitEvent demoVisit = Visit(900001, "2026-12-21T09:40:00Z");
    demoVisit.place.demonstration = true;
    WriteEventRecord demoWrite = Write(900001, "2026-12-21T09:41:00Z");
    demoWrite.place.demonstration = true;
    CalibrationEvent demoCalibration = Calibration(900001, "2026-12-21T09:42:00Z");
    demoCalibration.place.demonstration = true;
    ASSERT_TRUE(store.AddEvents({demoVisit, demoWrite, demoCalibration}).ok);
    ASSERT_TRUE(store.AddWrite(Write(900001, "2026-12-21T09:50:00Z")).ok);

    const std::vector<TransmitterSummary> real = TransmittersShown(store, Demonstrations::Hidden);
    ASSERT_EQ(real.size(), 1u);
    EXPECT_FALSE(real[0].demonstration);
    const TransmitterEvents realEvents = EventsOf(store, real[0]);
    EXPECT_EQ(realEvents.visits.size(), 1u);
    ASSERT_EQ(realEvents.writes.size(), 1u);
    EXPECT_EQ(realEvents.writes[0].place.utcTime, "2026-12-21T09:50:00Z");
    EXPECT_TRUE(realEvents.calibrations.empty());
    const std::vector<std::vector<std::string>> hidden = Records(HistoryCsv(store, real));
    ASSERT_EQ(hidden.size(), 3u);
    for (std::size_t row = 1; row < hidden.size(); ++row) EXPECT_EQ(Field(hidden, row, "demonstration"), "no");

    const std::vector<TransmitterSummary> all = TransmittersShown(store, Demonstrations::Shown);
    ASSERT_EQ(all.size(), 2u);
    const TransmitterSummary& demo = all[0].demonstration ? all[0] : all[1];
    ASSERT_TRUE(demo.demonstration);
    const TransmitterEvents demoEvents = EventsOf(store, demo);
    EXPECT_EQ(demoEvents.visits.size(), 1u);
    EXPECT_EQ(demoEvents.writes.size(), 1u);
    EXPECT_EQ(demoEvents.calibrations.size(), 1u);
    const std::vector<std::vector<std::string>> shown = Records(HistoryCsv(store, {demo}));
    ASSERT_EQ(shown.size(), 4u);
    for (std::size_t row = 1; row < shown.size(); ++row) EXPECT_EQ(Field(shown, row, "demonstration"), "yes") << row;
    const nlohmann::json root = nlohmann::json::parse(HistoryJson(store, all, "1.2.3"));
    ASSERT_EQ(root["transmitters"].size(), 2u);
    for (const nlohmann::json& transmitter : root["transmitters"]) {
        const bool demonstration = transmitter["demonstration"];
        EXPECT_EQ(transmitter["calibrations"].size(), demonstration ? 1u : 0u);
        EXPECT_EQ(transmitter["visits"][0]["time"], demonstration ? "2026-12-21T09:40:00Z" : "2026-12-21T09:30:00Z");
    }
}

}  // namespace
