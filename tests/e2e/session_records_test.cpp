// The records of a session end to end: a calibration written through the
// calibration dialog kept and saved as CSV and JSON through Wine's Save As
// dialog, and the live values logged while the item is checked.
#include "tests/e2e/calibration_session.h"
#include "tests/e2e/support/exchange_folder.h"
#include "core/round_trip_real.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr const char* RecordsCommand = "203";
constexpr const char* RecordCommand = "204";

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    if (start < text.size()) lines.push_back(text.substr(start) + "<no CR LF>");
    return lines;
}

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    for (std::string field; std::getline(stream, field, ',');) fields.push_back(field);
    if (!line.empty() && line.back() == ',') fields.emplace_back();
    return fields;
}

class SessionRecordsTest : public CalibrationSession {
protected:
    ExchangeFolder files;

    void SaveThrough(const char* command, const std::string& name) {
        ASSERT_TRUE(UseMainWindow());
        ASSERT_TRUE(Ok(std::string("command ") + command));
        ASSERT_TRUE(Ok("dialog Save As"));
        ASSERT_TRUE(Ok("filename " + files.WinePath(name)));
        ASSERT_TRUE(Ok("postclick id:1"));
        ASSERT_TRUE(Ok("gone Save As"));
    }
};

TEST_F(SessionRecordsTest, RecordsItemDoesNothingBeforeACalibration) {
    Connect();
    ASSERT_TRUE(Ok(std::string("command ") + RecordsCommand));
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(Ask("count Save As"), "0");
}

TEST_F(SessionRecordsTest, CalibrationIsKeptAndSavedAsCsvAndJson) {
    ASSERT_TRUE(device.SetValue("probe", "1"));
    ASSERT_TRUE(device.SetValue("voltage", "231.5"));
    ASSERT_TRUE(device.SetValue("offset", "1.25"));
    ASSERT_TRUE(device.SetValue("slope", "1"));
    Connect();
    CalibrateRedox("225");
    const sim::TransmitterValues left = device.Model().Values();

    SaveThrough(RecordsCommand, "records.csv");
    const std::optional<std::string> csv = files.WaitFor("records.csv");
    ASSERT_TRUE(csv.has_value());
    const std::vector<std::string> lines = Lines(*csv);
    ASSERT_EQ(lines.size(), 2u) << *csv;
    EXPECT_EQ(lines[0],
              "time,identity,serial number,firmware,probe type,points,normal 1,voltage 1 [mV],normal 2,voltage 2 [mV],"
              "offset as found,slope as found,calibration date as found,offset as left,slope as left,"
              "calibration date as left,range warning,drift 1 [mV/min],noise 1 [mV],stability 1,hint 1,"
              "drift 2 [mV/min],noise 2 [mV],stability 2,hint 2,slope [%],quality,stable 1 [s],stable 2 [s],policy,"
              "limits,verdict as found,verdict as left,demonstration");
    std::vector<std::string> row = Fields(lines[1]);
    ASSERT_EQ(row.size(), 34u) << lines[1];
    // A steady point is stable from its second sample on, whose time the window's ticks set.
    char* end = nullptr;
    EXPECT_GT(std::strtod(row[27].c_str(), &end), 0.0) << row[27];
    EXPECT_TRUE(end != nullptr && *end == '\0' && !row[27].empty()) << "stable 1 [s]: " << row[27];
    row.erase(row.begin() + 27);
    EXPECT_EQ(row[0].size(), 25u) << "local time with its offset: " << row[0];
    EXPECT_EQ(row[0].substr(0, 10), Today::Now().shown);
    EXPECT_EQ(std::vector<std::string>(row.begin() + 1, row.end()),
              (std::vector<std::string>{"VQ8", "100001", "1.03", "Redox", "1", "225", "231.5", "", "", "1.25", "1",
                                        "2024-03-15", RoundTripText(left.offset), RoundTripText(left.slope),
                                        Today::Now().shown, "no", "0.00", "0.00", "stable", "", "", "", "", "",
                                        "", "", "", "defaults", "no limits",
                                        "Passes: the plant sets no limits for this probe type (Redox)",
                                        "Passes: the plant sets no limits for this probe type (Redox)", "no"}))
        << "a steady point's figures; no hint, slope % or quality for Redox; judged by the tool's defaults, which "
           "set no limits for Redox; no demonstration";

    SaveThrough(RecordsCommand, "records.json");
    const std::optional<std::string> json = files.WaitFor("records.json");
    ASSERT_TRUE(json.has_value());
    EXPECT_EQ(json->rfind("{\n  \"format\": \"VQ8 calibration records\",\n  \"formatVersion\": 1,\n", 0), 0u) << *json;
    EXPECT_NE(json->find("\"probeType\": \"Redox\""), std::string::npos) << *json;
    EXPECT_NE(json->find("\"normal\": 225.0,\n          \"voltage\": 231.5"), std::string::npos) << *json;
}

TEST_F(SessionRecordsTest, LiveValuesAreLoggedWhileTheItemIsChecked) {
    ASSERT_TRUE(device.SetValue("voltage", "42.5"));
    Connect();
    const std::size_t from = device.Trace().size();
    SaveThrough(RecordCommand, "live.csv");
    ASSERT_TRUE(UseMainWindow());
    EXPECT_EQ(Ask(std::string("check ") + MainField::ReadCheck), "1") << "the recording polls";
    ASSERT_TRUE(WaitForVoltageAnswers(from, 3));
    ASSERT_TRUE(Ok(std::string("command ") + RecordCommand));
    ASSERT_TRUE(Ok("alive"));
    const std::size_t answered = VoltageAnswers(from);
    std::this_thread::sleep_for(2500ms);
    const std::optional<std::string> text = files.Read("live.csv");
    ASSERT_TRUE(text.has_value());
    const std::vector<std::string> lines = Lines(*text);
    ASSERT_GE(lines.size(), 4u) << *text;
    EXPECT_EQ(lines[0], "time,voltage [mV],value,ratio [%]");
    EXPECT_EQ(lines.size() - 1, answered) << "a record per answered poll, none after the stop:\n" << *text;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> row = Fields(lines[i]);
        ASSERT_EQ(row.size(), 4u) << lines[i];
        EXPECT_EQ(row[0].size(), 29u) << "milliseconds and offset: " << row[0];
        EXPECT_EQ(row[1], "42.5");
        EXPECT_FALSE(row[2].empty());
        EXPECT_FALSE(row[3].empty());
    }
}

TEST_F(SessionRecordsTest, WriteErrorStopsTheRecordingWithOneMessage) {
    // Every write to /dev/full fails with "no space left on the device".
    std::filesystem::create_symlink("/dev/full", files.LinuxPath("full.csv"));
    Connect();
    ASSERT_TRUE(Ok(std::string("click ") + MainField::ReadCheck));
    ASSERT_TRUE(Ok(std::string("command ") + RecordCommand));
    ASSERT_TRUE(Ok("dialog Save As"));
    ASSERT_TRUE(Ok("filename " + files.WinePath("full.csv")));
    // Wine's dialog takes a link to a device for a new file: no question.
    ASSERT_TRUE(Ok("postclick id:1"));
    ASSERT_TRUE(Ok("gone Save As"));
    ASSERT_TRUE(UseMainWindow());
    ASSERT_TRUE(Ok("box Record live values"));
    const std::string message = Ask("text id:65535");
    EXPECT_EQ(message.rfind(files.WinePath("full.csv") + ": writing stopped: ", 0), 0u) << message;
    const std::size_t from = device.Trace().size();
    ASSERT_TRUE(WaitForVoltageAnswers(from, 2)) << "the polls go on under the message";
    ASSERT_TRUE(Ok("dismiss"));
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(Ask("count Record live values"), "0") << "one message only";
    ASSERT_TRUE(Ok("alive"));
}

}  // namespace
