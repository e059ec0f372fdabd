// The service history vq8ctl keeps and shows: the visit of each connect,
// the writes with the value before and the echo, the calibration and its
// certificate, each action's events in one commit, --no-history, a history
// file that cannot be used, and the refusals of history and certificate.
#include "history/history_schema.h"
#include "history/sqlite_history_store.h"
#include "tests/cli/simulated_transmitter.h"
#include "tests/support/param_name.h"
#include "tests/support/wal_commits.h"

#include <nlohmann/json.hpp>

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string Bytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class HistoryCommands : public testing::Test {
protected:
    void SetUp() override {
        // A folder of this process's own: two checkouts may run the same case at once.
        std::string pattern = (fs::path(testing::TempDir()) /
                               (std::string("vq8ctl-history-") +
                                testing::UnitTest::GetInstance()->current_test_info()->name() + "-XXXXXX"))
                                  .string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        history = (folder / "history.sqlite").string();
    }

    // vq8ctl at the transmitter with this test's history.
    CtlResult At(const SimulatedTransmitter& transmitter, std::vector<std::string> arguments,
                 const std::string& input = "") const {
        arguments.push_back("--history");
        arguments.push_back(history);
        return transmitter.Run(arguments, input);
    }

    // vq8ctl without a transmitter, with this test's history unless told otherwise.
    CtlResult Run(std::vector<std::string> arguments, bool ownHistory = true) const {
        if (ownHistory) {
            arguments.push_back("--history");
            arguments.push_back(history);
        }
        CtlProcess ctl(arguments);
        ctl.CloseInput();
        const std::optional<int> code = ctl.WaitForExit();
        return {code, ctl.Out(), ctl.Err()};
    }

    nlohmann::json Exported() const {
        const CtlResult exported = Run({"history", "--json"});
        EXPECT_EQ(exported.exitCode, 0) << exported.err;
        return nlohmann::json::parse(exported.out);
    }

    // The one transmitter of the export with that serial number.
    static nlohmann::json TransmitterIn(const nlohmann::json& root, std::int32_t serial) {
        for (const nlohmann::json& transmitter : root["transmitters"]) {
            if (transmitter["serialNumber"] == serial) return transmitter;
        }
        return nullptr;
    }

    // Makes the history file and holds a connection of the test's own on it,
    // so that vq8ctl's end is not the file's last, which would fold the log
    // into the file: CommittedEvents reads the log after it.
    void HoldTheLog() {
        {
            SqliteHistoryStore made;
            ASSERT_TRUE(made.Open(history).ok);
        }
        ASSERT_EQ(sqlite3_open_v2(history.c_str(), &held, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(held, "SELECT count(*) FROM event_log", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    // The rows of event_log after each commit since HoldTheLog, in order.
    std::vector<std::int64_t> CommittedEvents() const {
        std::vector<std::int64_t> events;
        for (const std::optional<std::int64_t>& count :
             NumberAfterEachCommit(history, folder / "state", "SELECT count(*) FROM event_log")) {
            events.push_back(count.value_or(-1));
        }
        return events;
    }
    void TearDown() override {
        sqlite3_close_v2(held);
        fs::remove_all(folder);
    }

    fs::path folder;
    std::string history;
    sqlite3* held{};
};

TEST_F(HistoryCommands, AReadIsOneVisitWithTheValuesItReadAndHistoryListsIt) {
    SimulatedTransmitter transmitter({"--set", "serial=4711", "--set", "probe=0", "--set", "offset=1.25"});
    const CtlResult read = At(transmitter, {"read"});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    EXPECT_EQ(read.err, "");
    const CtlResult listed = Run({"history"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    const std::vector<std::string> lines = Lines(listed.out);
    ASSERT_EQ(lines.size(), 2u) << listed.out;
    EXPECT_EQ(lines[0], "serial  identity  probe  last visit        last calibration  age [days]  visits");
    EXPECT_EQ(lines[1].substr(0, 23), "4711    VQ8       pH   ") << lines[1];
    EXPECT_EQ(lines[1].substr(lines[1].size() - 1), "1") << lines[1];

    const nlohmann::json kept = TransmitterIn(Exported(), 4711);
    ASSERT_EQ(kept["visits"].size(), 1u) << kept.dump();
    const nlohmann::json& visit = kept["visits"][0];
    EXPECT_EQ(visit["port"], transmitter.Path());
    EXPECT_EQ(visit["offset"], 1.25);
    EXPECT_EQ(visit["firmware"], "1.03");
    EXPECT_TRUE(kept["writes"].empty());

    const CtlResult events = Run({"history", "4711"});
    ASSERT_EQ(events.exitCode, 0) << events.err;
    ASSERT_EQ(Lines(events.out).size(), 1u) << events.out;
    EXPECT_NE(events.out.find("  visit  pH, damping 0, offset 1.25, "), std::string::npos) << events.out;
    EXPECT_NE(events.out.find(transmitter.Path()), std::string::npos) << events.out;
}

TEST_F(HistoryCommands, SetAndLoadKeepEachWriteWithTheValueBeforeTheEchoAndTheCommand) {
    SimulatedTransmitter reference({"--set", "serial=111", "--set", "damping=9", "--set", "offset=2.5"});
    const std::string file = (folder / "reference.json").string();
    ASSERT_EQ(reference.Run({"save", file, "--no-history"}).exitCode, 0);

    SimulatedTransmitter target({"--set", "serial=222", "--set", "offset=0.25"});
    ASSERT_EQ(At(target, {"set", "slope", "-58.5"}).exitCode, 0);
    ASSERT_EQ(At(target, {"load", file, "--yes"}).exitCode, 0);
    const nlohmann::json kept = TransmitterIn(Exported(), 222);
    ASSERT_EQ(kept["visits"].size(), 2u) << kept.dump();
    const nlohmann::json& writes = kept["writes"];
    ASSERT_EQ(writes.size(), 4u) << writes.dump();
    const struct {
        const char* value;
        const char* before;
        const char* echo;
        const char* startedBy;
    } expected[] = {
        // newest first; the file's slope undoes the set
        {"slope", "-58.5", "-59.16", "vq8ctl load"},
        {"offset", "0.25", "2.5", "vq8ctl load"},
        {"damping", "0", "9", "vq8ctl load"},
        {"slope", "-59.16", "-58.5", "vq8ctl set"},
    };
    for (std::size_t index = 0; index < 4; ++index) {
        EXPECT_EQ(writes[index]["value"], expected[index].value) << index;
        EXPECT_EQ(writes[index]["asked"], expected[index].echo) << index;
        EXPECT_EQ(writes[index]["before"], expected[index].before) << index;
        EXPECT_EQ(writes[index]["echo"], expected[index].echo) << index;
        EXPECT_EQ(writes[index]["confirmed"], true) << index;
        EXPECT_EQ(writes[index]["startedBy"], expected[index].startedBy) << index;
    }
    // set read what it writes before it, for the history.
    const nlohmann::json& setVisit = kept["visits"][1];
    EXPECT_EQ(setVisit["slope"].dump(), "-59.16");
    EXPECT_TRUE(setVisit["offset"].is_null());
}

TEST_F(HistoryCommands, AProbeChangeKeepsTheTypeAndEachDefaultWithTheValueBefore) {
    SimulatedTransmitter transmitter({"--set", "serial=444", "--set", "probe=0", "--set", "date=2025-11-04"});
    ASSERT_EQ(At(transmitter, {"probe", "Redox"}).exitCode, 0);
    const nlohmann::json kept = TransmitterIn(Exported(), 444);
    std::vector<std::string> writes;
    for (const nlohmann::json& write : kept["writes"]) {
        EXPECT_EQ(write["startedBy"], "vq8ctl probe");
        writes.push_back(write["value"].get<std::string>() + " " + write["before"].get<std::string>() + " -> " +
                         write["echo"].get<std::string>());
    }
    const std::vector<std::string> expected = {"calibration date 2025-11-04 -> 0000-00-00", "max 14 -> 1000",
                                               "min 0 -> -1000", "slope -59.16 -> 1", "offset 0 -> 0",
                                               "probe type pH -> Redox"};
    EXPECT_EQ(writes, expected);
}

TEST_F(HistoryCommands, AWriteTheTransmitterRefusedIsKeptUnconfirmedWithItsFailure) {
    SimulatedTransmitter nak({"--set", "serial=333", "--fault", "nak@slope"});
    const CtlResult refused = At(nak, {"set", "slope", "-58"});
    EXPECT_EQ(refused.exitCode, 1);
    const nlohmann::json write = TransmitterIn(Exported(), 333)["writes"][0];
    EXPECT_EQ(write["confirmed"], false);
    EXPECT_TRUE(write["echo"].is_null());
    EXPECT_EQ(write["asked"], "-58");
    EXPECT_FALSE(write["failure"].is_null());
}

TEST_F(HistoryCommands, ACalibrationIsKeptWithItsWritesAndMakesACertificate) {
    SimulatedTransmitter transmitter({"--set", "serial=555", "--set", "damping=5", "--set", "voltage=12"});
    HoldTheLog();
    const CtlResult calibrated = At(transmitter, {"calibrate", "--standard", "7", "--yes"}, "\n");
    ASSERT_EQ(calibrated.exitCode, 0) << calibrated.err;
    // The visit and the damping held, the OK's three writes and record in one commit, the damping set back.
    EXPECT_EQ(CommittedEvents(), (std::vector<std::int64_t>{1, 2, 6, 7}));
    const nlohmann::json kept = TransmitterIn(Exported(), 555);
    ASSERT_EQ(kept["calibrations"].size(), 1u) << kept.dump();
    EXPECT_EQ(kept["calibrations"][0]["singlePoint"], true);
    EXPECT_EQ(kept["calibrations"][0]["asLeft"]["slope"], -58);
    ASSERT_EQ(kept["visits"].size(), 1u);
    EXPECT_EQ(kept["visits"][0]["damping"], 5);
    std::vector<std::string> writes;
    for (const nlohmann::json& write : kept["writes"]) {
        EXPECT_EQ(write["startedBy"], "vq8ctl calibrate");
        writes.push_back(write["value"].get<std::string>() + " " + write["before"].get<std::string>() + " -> " +
                         write["echo"].get<std::string>());
    }
    // Newest first: the damping set back, the calibration's three values, the damping held at 0.
    ASSERT_EQ(writes.size(), 5u);
    EXPECT_EQ(writes[0], "damping 0 -> 5");
    EXPECT_EQ(writes[1].substr(0, 17), "calibration date ");
    EXPECT_EQ(writes[2], "slope -59.16 -> -58");
    EXPECT_EQ(writes[3].substr(0, 7), "offset ");
    EXPECT_EQ(writes[4], "damping 5 -> 0");

    const std::string certificate = (folder / "certificate.html").string();
    std::ofstream(certificate) << "an older file";
    const CtlResult written =
        Run({"certificate", "555", "--output", certificate, "--technician", "A. Tester", "--lot", "LOT-7"});
    ASSERT_EQ(written.exitCode, 0) << written.err;
    EXPECT_EQ(written.out, "");
    const std::string html = Bytes(certificate);
    EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u) << html.substr(0, 40);
    EXPECT_NE(html.find("A. Tester"), std::string::npos);
    EXPECT_NE(html.find("LOT-7"), std::string::npos);
    EXPECT_NE(html.find("555"), std::string::npos);
    const CtlResult printed = Run({"certificate", "555", "--output", "-", "--technician", "A. Tester", "--lot", "LOT-7"});
    ASSERT_EQ(printed.exitCode, 0) << printed.err;
    EXPECT_EQ(printed.out, html);
    EXPECT_EQ(fs::directory_iterator(folder) == fs::directory_iterator(), false);
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        EXPECT_EQ(entry.path().string().find("vq8ctl-new"), std::string::npos) << entry.path();
    }
}

// A command and what its run commits: the rows of event_log after each
// commit, in order.
struct CommittedRun {
    const char* name;
    std::vector<std::string> arguments;  // FILE: the test's reference file
    std::vector<std::int64_t> events;
};

class HistoryCommits : public HistoryCommands, public testing::WithParamInterface<CommittedRun> {};

TEST_P(HistoryCommits, KeepEachActionsEventsInOneCommit) {
    SimulatedTransmitter reference({"--set", "serial=222", "--set", "damping=9", "--set", "offset=2.5"});
    const std::string file = (folder / "reference.json").string();
    ASSERT_EQ(reference.Run({"save", file, "--no-history"}).exitCode, 0);
    HoldTheLog();
    SimulatedTransmitter transmitter({"--set", "serial=222"});
    std::vector<std::string> arguments = GetParam().arguments;
    for (std::string& argument : arguments) {
        if (argument == "FILE") argument = file;
    }
    const CtlResult result = At(transmitter, arguments);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(CommittedEvents(), GetParam().events);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, HistoryCommits,
    testing::Values(
        // The visit, before the question; then the two values that differ, damping and offset.
        CommittedRun{"Load", {"load", "FILE", "--yes"}, {1, 3}},
        // The visit, the type and its five defaults, after the writes.
        CommittedRun{"Probe", {"probe", "Redox"}, {7}},
        // The visit and the write, after the write.
        CommittedRun{"Set", {"set", "offset", "1.5"}, {2}}),
    ByName());

TEST_F(HistoryCommands, NoHistoryKeepsNothing) {
    SimulatedTransmitter transmitter({"--set", "serial=666"});
    const fs::path defaultFile = fs::path(ScratchDataHome()) / "vq8config" / "history.sqlite";
    const auto visits = [&defaultFile]() -> std::size_t {
        SqliteHistoryStore store;
        if (!store.OpenForReading(defaultFile.string()).ok) return 0;
        return store.Visits(666).size();
    };
    const std::size_t before = visits();
    const CtlResult read = transmitter.Run({"read", "--no-history"});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    EXPECT_EQ(read.err, "");
    EXPECT_EQ(transmitter.Run({"set", "offset", "1", "--no-history"}).exitCode, 0);
    EXPECT_EQ(visits(), before);
    // Without --no-history the same command keeps its visit in the (scratch) default file.
    ASSERT_EQ(transmitter.Run({"read"}).exitCode, 0);
    EXPECT_EQ(visits(), before + 1);
}

TEST_F(HistoryCommands, AFileThatIsNoHistoryIsToldOnceAndChangesNothingElse) {
    std::mt19937 random(11);
    std::string noise(8192, '\0');
    for (char& c : noise) c = static_cast<char>(random() & 0xFF);
    std::ofstream(history, std::ios::binary) << noise;
    SimulatedTransmitter transmitter({"--set", "serial=777"});
    const struct {
        std::vector<std::string> arguments;
    } commands[] = {{{"read"}}, {{"set", "offset", "1.5"}}, {{"probe", "Redox"}}};
    for (const auto& command : commands) {
        std::vector<std::string> without = command.arguments;
        without.push_back("--no-history");
        const CtlResult reference = transmitter.Run(without);
        const CtlResult result = At(transmitter, command.arguments);
        EXPECT_EQ(result.exitCode, reference.exitCode) << command.arguments[0];
        EXPECT_EQ(result.out, reference.out) << command.arguments[0];
        EXPECT_EQ(result.err, reference.err + "vq8ctl: history: " + history +
                                  ": the file is not a history database; the file is left as it is and nothing is kept\n")
            << command.arguments[0];
    }
    EXPECT_EQ(Bytes(history), noise);
    const CtlResult shown = Run({"history"});
    EXPECT_EQ(shown.exitCode, 2);
    EXPECT_EQ(shown.err, "vq8ctl: history: " + history + ": the file is not a history database\n");
    EXPECT_EQ(Bytes(history), noise);
}

// A history made in the test: 4711 with two two-point pH calibrations a year apart, 4712 visited only.
class MadeHistory : public HistoryCommands {
protected:
    void SetUp() override {
        HistoryCommands::SetUp();
        SqliteHistoryStore store;
        ASSERT_TRUE(store.Open(history).ok);
        for (const auto& [serial, time] : {std::pair<std::int32_t, const char*>{4711, "2025-12-01T09:00:00Z"},
                                           {4712, "2026-12-01T09:00:00Z"}}) {
            VisitEvent visit;
            visit.place = {time, 60, "tech1", "LAPTOP-7", "COM5", {}};
            visit.serialNumber = serial;
            visit.identity = "VQ8";
            visit.probeType = 0;
            ASSERT_TRUE(store.AddVisit(visit).ok);
        }
        for (const auto& [time, percent] : {std::pair<const char*, double>{"2025-12-01T10:00:00+01:00", 99.0},
                                            {"2026-12-01T10:00:00+01:00", 96.0}}) {
            CalibrationRecord record;
            record.time = time;
            record.identity = "VQ8";
            record.serialNumber = 4711;
            record.firmware = 0x0103;
            record.points[0] = {true, 7.0f, 12.0f, true, 0.1, 0.02, true, ""};
            record.points[1] = {true, 4.0f, 186.0f, true, 0.1, 0.02, true, ""};
            record.offsetLeft = record.slopeLeft = record.dateLeft = true;
            record.leftSlope = -58.0f;
            record.leftDate = 0x20261201;
            record.graded = true;
            record.slopePercent = percent;
            record.quality = "good";
            ASSERT_TRUE(store.AddCalibration({{std::string(time, 10) + "T09:00:00Z", 60, "tech1", "LAPTOP-7", "COM5", {}},
                                              record})
                            .ok);
        }
    }
};

TEST_F(MadeHistory, OneTransmittersEventsNewestFirstWithTheAgeingOfItsSlope) {
    const CtlResult events = Run({"history", "4711"});
    ASSERT_EQ(events.exitCode, 0) << events.err;
    const std::vector<std::string> lines = Lines(events.out);
    ASSERT_EQ(lines.size(), 4u) << events.out;
    EXPECT_EQ(lines[0].rfind("2026-12-01 10:00  calibration  two-point pH, ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("2025-12-01 10:00  calibration  ", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind("2025-12-01 10:00  visit        pH", 0), 0u) << lines[2];
    EXPECT_EQ(lines[3].rfind("Slope falls 3.0 % a year", 0), 0u) << lines[3];
    const CtlResult csv = Run({"history", "4711", "--csv"});
    ASSERT_EQ(csv.exitCode, 0);
    EXPECT_EQ(Lines(csv.out).size(), 4u) << csv.out;
}

TEST_F(MadeHistory, ANewerSchemaIsReadAndLeftAsItIs) {
    sqlite3* raw = nullptr;
    sqlite3_open(history.c_str(), &raw);
    const std::string set = "PRAGMA user_version=" + std::to_string(HistorySchemaVersion + 1);
    ASSERT_EQ(sqlite3_exec(raw, set.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
    const std::string before = Bytes(history);
    const CtlResult listed = Run({"history"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_EQ(Lines(listed.out).size(), 3u) << listed.out;
    EXPECT_EQ(Run({"certificate", "4711", "--output", (folder / "c.html").string()}).exitCode, 0);
    EXPECT_EQ(Bytes(history), before);
}

TEST_F(MadeHistory, RefusalsSayWhyWriteNothingAndExitTwo) {
    const std::string output = (folder / "refused.html").string();
    const struct {
        std::vector<std::string> arguments;
        bool ownHistory;
        std::string message;
    } cases[] = {
        {{"history", "4713"}, true, "no transmitter with serial number 4713"},
        {{"history", "47x1"}, true, "\"47x1\" is no serial number"},
        {{"history", "4711", "4712"}, true, "one SERIAL at most"},
        {{"history", "--csv", "--json"}, true, "not both"},
        {{"history", "--history", (fs::path(history).parent_path() / "missing.sqlite").string()}, false,
         "there is no history file"},
        {{"history", "--no-history"}, false, "no history to read"},
        {{"read", "--history", history, "--no-history"}, false, "exclude each other"},
        {{"certificate", "--output", output}, true, "needs a SERIAL"},
        {{"certificate", "4711"}, true, "needs --output"},
        {{"certificate", "4711", "--output", output, "--calibration", "0"}, true, "not a whole number above 0"},
        {{"certificate", "4711", "--output", output, "--calibration", "3"}, true, "has 2 calibrations"},
        {{"certificate", "4712", "--output", output}, true, "has no calibration"},
        {{"certificate", "4713", "--output", output}, true, "no transmitter with serial number 4713"},
    };
    for (const auto& refused : cases) {
        const CtlResult result = Run(refused.arguments, refused.ownHistory);
        EXPECT_EQ(result.exitCode, 2) << refused.message;
        EXPECT_NE(result.err.find(refused.message), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "") << refused.message;
        EXPECT_FALSE(fs::exists(output)) << refused.message;
    }
    EXPECT_FALSE(fs::exists(fs::path(history).parent_path() / "missing.sqlite"));
    const CtlResult second = Run({"certificate", "4711", "--output", "-", "--calibration", "2"});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_NE(second.out.find("2025-12-01T10:00:00+01:00"), std::string::npos);
}

}  // namespace
