// vq8ctl and the plant's calibration policy: policy show, changes, set,
// load and save with their refusals, history --due and its exit codes,
// calibrate's verdict (exit code 4 for a written result that fails, the
// question naming the limit, no request more on the line), and the
// certificate's number, organisation and expired standard.
#include "core/calibration.h"
#include "core/calibration_verdict.h"
#include "core/local_time.h"
#include "core/probe_ageing.h"
#include "history/history_location.h"
#include "history/policy_history.h"
#include "history/sqlite_history_store.h"
#include "tests/cli/simulated_transmitter.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string Bytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

const std::string Png = std::string("\x89PNG\r\n\x1a\n", 8) + "a tiny picture";

class PolicyCommands : public testing::Test {
protected:
    void SetUp() override {
        folder = fs::path(testing::TempDir()) /
                 (std::string("vq8ctl-policy-") + testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        history = (folder / "history.sqlite").string();
    }
    void TearDown() override { fs::remove_all(folder); }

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

    std::size_t Changes() const {
        SqliteHistoryStore store;
        if (!store.OpenForReading(history).ok) return 0;
        return store.PolicyChanges().size();
    }

    fs::path folder;
    std::string history;
};

TEST_F(PolicyCommands, SetShowChangesSaveAndLoadKeepEachChangeWithItsReason) {
    const CtlResult defaults = Run({"policy", "show"});
    ASSERT_EQ(defaults.exitCode, 0) << defaults.err;
    EXPECT_NE(defaults.out.find("ph.slope-min                 90.0 %\n"), std::string::npos) << defaults.out;
    EXPECT_NE(defaults.out.find("In force: the tool's defaults"), std::string::npos);
    EXPECT_FALSE(fs::exists(history)) << "show makes no file";

    const std::string logo = (folder / "logo.png").string();
    std::ofstream(logo, std::ios::binary) << Png;
    const CtlResult set = Run({"policy", "set", "ph.slope-min", "95", "ph.interval-days", "365", "organisation.name",
                               "Wasserwerk Nord", "organisation.logo", logo, "--reason", "SOP-12 rev. 3"});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    EXPECT_EQ(set.out, "ph.interval-days none -> 365; ph.slope-min 90.0 -> 95.0; organisation.name  -> Wasserwerk Nord; "
                       "organisation.logo none -> PNG, 22 bytes\n");
    const CtlResult shown = Run({"policy", "show"});
    EXPECT_NE(shown.out.find("ph.interval-days             365 days\n"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find(": SOP-12 rev. 3\n"), std::string::npos) << shown.out;

    const std::string file = (folder / "policy.json").string();
    ASSERT_EQ(Run({"policy", "save", file}).exitCode, 0);
    std::string text = Bytes(file);
    const std::size_t at = text.find("\"oxygen.interval-days\": null");
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, 28, "\"oxygen.interval-days\": 90");
    std::ofstream(file, std::ios::binary) << text;
    const CtlResult loaded = Run({"policy", "load", file, "--reason", "oxygen probes quarterly"});
    ASSERT_EQ(loaded.exitCode, 0) << loaded.err;
    EXPECT_EQ(loaded.out, "oxygen.interval-days none -> 90\n");
    const CtlResult json = Run({"policy", "show", "--json"});
    const nlohmann::json root = nlohmann::json::parse(json.out);
    EXPECT_EQ(root["oxygen.interval-days"], 90);
    EXPECT_EQ(root["organisation.logo"].get<std::string>().rfind("data:image/png;base64,", 0), 0u);

    const CtlResult changes = Run({"policy", "changes"});
    ASSERT_EQ(changes.exitCode, 0) << changes.err;
    const std::vector<std::string> lines = Lines(changes.out);
    ASSERT_EQ(lines.size(), 2u) << changes.out;
    EXPECT_NE(lines[0].find("oxygen probes quarterly: oxygen.interval-days none -> 90"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("SOP-12 rev. 3: ph.interval-days none -> 365"), std::string::npos) << lines[1];
    EXPECT_EQ(Changes(), 2u);
}

TEST_F(PolicyCommands, RefusalsSayWhyChangeNothingAndExitTwo) {
    ASSERT_EQ(Run({"policy", "set", "ph.slope-min", "95", "--reason", "first"}).exitCode, 0);
    const std::string bad = (folder / "bad.json").string();
    std::ofstream(bad) << R"({"format": "VQ8 calibration policy", "formatVersion": 1, "tool": "x"})";
    const std::string notPicture = (folder / "logo.gif").string();
    std::ofstream(notPicture) << "GIF89a";
    const struct {
        std::vector<std::string> arguments;
        bool ownHistory;
        const char* message;
    } cases[] = {
        {{"policy", "set", "ph.slope-min", "96"}, true, "needs --reason TEXT"},
        {{"policy", "set", "ph.slope-min", "96", "--reason", " "}, true, "needs --reason TEXT"},
        {{"policy", "set", "ph.slope-min", "abc", "--reason", "r"}, true, "ph.slope-min: \"abc\" is no number: nothing was changed"},
        {{"policy", "set", "ph.interval-days", "-5", "--reason", "r"}, true, "\"-5\" is negative"},
        {{"policy", "set", "ph.slope-min", "106", "--reason", "r"}, true, "the slope's low limit 106.0 is above its high limit 105.0"},
        {{"policy", "set", "ph.colour", "red", "--reason", "r"}, true, "ph.colour: is no key of the calibration policy"},
        {{"policy", "set", "ph.slope-min", "--reason", "r"}, true, "needs KEY VALUE"},
        {{"policy", "set", "ph.slope-min", "95", "--reason", "again"}, true, "the policy is the one in force already"},
        {{"policy", "set", "organisation.logo", notPicture, "--reason", "r"}, true, "the file is no PNG or JPEG picture"},
        {{"policy", "set", "organisation.logo", (folder / "none.png").string(), "--reason", "r"}, true, "nothing was changed"},
        {{"policy", "load", bad, "--reason", "r"}, true, "key \"ph.interval-days\": is missing: nothing was changed"},
        {{"policy", "load", (folder / "missing.json").string(), "--reason", "r"}, true, "nothing was changed"},
        {{"policy", "set", "ph.slope-min", "96", "--reason", "r", "--no-history"}, false, "no history to keep the policy in"},
        {{"policy", "show", "--reason", "r"}, true, "--reason goes with policy set and policy load"},
        {{"policy", "forget"}, true, "policy needs show, changes, set, load or save"},
    };
    for (const auto& refused : cases) {
        const CtlResult result = Run(refused.arguments, refused.ownHistory);
        EXPECT_EQ(result.exitCode, 2) << refused.message;
        EXPECT_NE(result.err.find(refused.message), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "") << refused.message;
    }
    EXPECT_EQ(Changes(), 1u);
}

// A history made in the test: four pH transmitters calibrated on days of their own.
class DueHistory : public PolicyCommands {
protected:
    void SetUp() override {
        PolicyCommands::SetUp();
        SqliteHistoryStore store;
        ASSERT_TRUE(store.Open(history).ok);
        const TimeStamp now = LocalTimeNow();
        const long today = DaysFromCivil({now.year, now.month, now.day});
        const struct {
            std::int32_t serial;
            long daysAgo;
        } visits[] = {{2001, 10}, {2002, 40}, {2003, 29}, {2004, 5}};
        for (const auto& row : visits) {
            const CalendarDay day = CivilFromDays(today - row.daysAgo);
            VisitEvent visit;
            visit.place = EventPlaceNow("COM5");
            visit.serialNumber = row.serial;
            visit.identity = "VQ8";
            visit.probeType = 0;
            visit.calibrationDate = CalibrationDate(static_cast<std::uint16_t>(day.year),
                                                    static_cast<std::uint16_t>(day.month), static_cast<std::uint16_t>(day.day));
            ASSERT_TRUE(store.AddVisit(visit).ok);
        }
    }
};

TEST_F(DueHistory, HistoryDueListsTheDueMostOverdueFirstAndExitsFourWhenAnyIs) {
    const CtlResult none = Run({"history", "--due"});
    EXPECT_EQ(none.exitCode, 0) << none.err;
    EXPECT_EQ(none.out, "No transmitter is due.\n") << "no interval: nothing is due";
    ASSERT_EQ(Run({"policy", "set", "ph.interval-days", "30", "--reason", "monthly"}).exitCode, 0);
    const CtlResult due = Run({"history", "--due"});
    EXPECT_EQ(due.exitCode, 4) << due.err;
    const std::vector<std::string> lines = Lines(due.out);
    ASSERT_EQ(lines.size(), 2u) << "due in 1 day is not due within 0 days: " << due.out;
    EXPECT_EQ(lines[0].rfind("serial  identity  probe  calibrated  due date    due", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("2002  ", 0), 0u) << lines[1];
    EXPECT_NE(lines[1].find("overdue by 10 days"), std::string::npos) << lines[1];
    const CtlResult within = Run({"history", "--due", "20", "--json"});
    EXPECT_EQ(within.exitCode, 4);
    const nlohmann::json root = nlohmann::json::parse(within.out);
    EXPECT_EQ(root["withinDays"], 20);
    ASSERT_EQ(root["due"].size(), 3u) << within.out;
    EXPECT_EQ(root["due"][0]["serialNumber"], 2002);
    EXPECT_EQ(root["due"][1]["due"], "due in 1 day");
    EXPECT_EQ(root["due"][2]["due"], "due in 20 days");
    EXPECT_EQ(Run({"history", "--due=0", "--csv"}).exitCode, 4);
    for (const std::vector<std::string>& refused : {std::vector<std::string>{"history", "--due=x"},
                                                    {"history", "2001", "--due"}, {"history", "--due", "4000"}}) {
        EXPECT_EQ(Run(refused).exitCode, 2) << refused.back();
    }
}

// vq8ctl calibrate started at a transmitter of its own, its input typed at once.
struct Calibration {
    Calibration(const std::vector<std::string>& options, std::vector<std::string> arguments, const std::string& input)
        : transmitter(options), ctl([&] {
              arguments.push_back("--port");
              arguments.push_back(transmitter.Path());
              return arguments;
          }()) {
        ctl.Write(input);
        ctl.CloseInput();
    }
    CtlResult Result() {
        const std::optional<int> code = ctl.WaitForExit();
        return {code, ctl.Out(), ctl.Err()};
    }
    SimulatedTransmitter transmitter;
    CtlProcess ctl;
};

// Three transmitters alike calibrated side by side: by the tool's defaults,
// which the result passes, and by the plant's limits, which it fails, with
// --yes and without: the same requests on the line.
TEST_F(PolicyCommands, CalibrateJudgesByThePlantsLimitsAndExitsFourWhenTheWrittenResultFails) {
    const std::vector<std::string> options = {"--set", "serial=888", "--set", "voltage=12"};
    const std::string defaults = (folder / "defaults.sqlite").string();
    ASSERT_EQ(Run({"policy", "set", "ph.offset-within", "10", "ph.slope-min", "99", "--reason", "tighter"}).exitCode, 0);
    Calibration passing(options, {"calibrate", "--standard", "7", "--yes", "--json", "--history", defaults}, "\n");
    Calibration failing(options, {"calibrate", "--standard", "7", "--yes", "--json", "--history", history}, "\n");
    Calibration asked(options, {"calibrate", "--standard", "7", "--history", history}, "\nn\n");

    const CtlResult passed = passing.Result();
    ASSERT_EQ(passed.exitCode, 0) << passed.err;
    EXPECT_NE(passed.err.find("Verdict: Passes the plant's limits (slope 90.0 to 105.0 %, offset within 25.0 mV)\n"),
              std::string::npos)
        << passed.err;
    EXPECT_NE(passed.err.find("As found: Passes the plant's limits"), std::string::npos) << passed.err;
    const nlohmann::json record = nlohmann::json::parse(passed.out)["records"][0];
    EXPECT_EQ(record["verdict"]["asLeft"]["passes"], true);
    EXPECT_EQ(record["policy"]["id"], nullptr);

    const CtlResult failed = failing.Result();
    EXPECT_EQ(failed.exitCode, 4) << failed.err;
    EXPECT_NE(failed.err.find("Verdict: Fails: slope 98.0 % is below 99.0 %; offset 12.0 mV is more than 10.0 mV from 0\n"),
              std::string::npos)
        << failed.err;
    EXPECT_NE(failed.out.find("\"text\": \"Fails: slope 98.0 % is below 99.0 %"), std::string::npos) << failed.out;
    EXPECT_NE(nlohmann::json::parse(failed.out)["records"][0]["policy"]["id"], nullptr);
    EXPECT_EQ(SimulatedTransmitter::Requests(failing.transmitter.Trace()),
              SimulatedTransmitter::Requests(passing.transmitter.Trace()))
        << "the policy asks nothing of the line";

    // Without --yes the question names the limit; no, and nothing is written.
    const CtlResult declined = asked.Result();
    EXPECT_EQ(declined.exitCode, 0) << declined.err;
    EXPECT_NE(declined.err.find("The result fails the plant's limits: slope 98.0 % is below 99.0 %; offset 12.0 mV is more "
                                "than 10.0 mV from 0. Write it to the transmitter all the same? [y/N]"),
              std::string::npos)
        << declined.err;
    for (const std::string& write : SimulatedTransmitter::Writes(asked.transmitter.Trace())) {
        EXPECT_EQ(write.rfind("damping", 0), 0u) << write;
    }
}

TEST_F(PolicyCommands, TheCertificateHasItsNumberTheOrganisationAndAnExpiredStandard) {
    SqliteHistoryStore store;
    ASSERT_TRUE(store.Open(history).ok);
    VisitEvent visit;
    visit.place = EventPlaceNow("COM5");
    visit.serialNumber = 4711;
    ASSERT_TRUE(store.AddVisit(visit).ok);
    CalibrationEvent calibration;
    calibration.place = EventPlaceNow("COM5");
    calibration.place.eventId = "3f2504e0-4f89-41d3-9a0c-0305e82c3301";
    calibration.record.time = "2026-12-21T10:00:00+01:00";
    calibration.record.serialNumber = 4711;
    calibration.record.singlePoint = true;
    calibration.record.points[0] = {true, 7.0f, 3.0f, true, 0.1, 0.02, true, "", 4.5};
    calibration.record.offsetLeft = calibration.record.slopeLeft = calibration.record.dateLeft = true;
    calibration.record.leftSlope = -58.0f;
    calibration.record.leftDate = 0x20261221u;
    PolicyInForce inForce;
    inForce.policy.probes[0].intervalDays = 180;
    JudgeRecord(calibration.record, inForce);
    ASSERT_TRUE(store.AddCalibration(calibration).ok);
    store.Close();
    ASSERT_EQ(Run({"policy", "set", "organisation.name", "Wasserwerk <Nord>", "organisation.address",
                   "Werkstr. 1\n12345 Ort", "--reason", "issuer"})
                  .exitCode,
              0);
    const CtlResult written =
        Run({"certificate", "4711", "--output", "-", "--lot", "B-77", "--expiry", "2026-12-20"});
    ASSERT_EQ(written.exitCode, 0) << written.err;
    for (const char* part : {"No. 7WJG9-R2FH", "Wasserwerk &lt;Nord&gt;", "Werkstr. 1\n12345 Ort",
                             "2026-12-20 (expired)", "Standard 1 (lot B-77) had expired on 2026-12-20, before the calibration.",
                             "2027-06-19 (every 180 days)", "Signature of the reviewer"}) {
        EXPECT_NE(written.out.find(part), std::string::npos) << part;
    }
    const CtlResult refused = Run({"certificate", "4711", "--output", "-", "--expiry", "2026-02-30"});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.err.find("--expiry \"2026-02-30\" is no date such as 2027-01-31: nothing was written"),
              std::string::npos)
        << refused.err;
    EXPECT_EQ(Run({"certificate", "4711", "--output", "-", "--expiry2", "2027-01-01"}).exitCode, 2) << "one point";
}

}  // namespace
