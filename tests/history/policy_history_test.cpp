// The plant's calibration policy in the history file, against real SQLite:
// the migration from the schema of before with every event kept, each
// change a new row with its audit trail (append-only, a reason required),
// the change that applies, a calibration's verdict kept, the due state of
// the transmitters and the export's new fields.
#include "core/calibration_verdict.h"
#include "core/certificate_number.h"
#include "history/event_id.h"
#include "history/history_export.h"
#include "history/history_schema.h"
#include "history/policy_history.h"
#include "history/sqlite_history_store.h"
#include "history/transmitter_due.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Fixed ids in the form of random UUIDs, all different, so a test can tell which event it got
// back.
constexpr const char* VisitId = "11111111-1111-4111-8111-111111111111";
constexpr const char* WriteId = "22222222-2222-4222-8222-222222222222";
constexpr const char* CalibrationId = "33333333-3333-4333-8333-333333333333";

// Gives each test an empty folder and the path of a history file that doesn't exist yet; SQLite
// creates it when it is first opened.
class PolicyHistory : public testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder's, so tests run side by side in several processes
        // don't share a file.
        folder = fs::path(testing::TempDir()) /
                 (std::string("vq8-policy-") + testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a run that was broken off may have left; an old file would bring its events
        // and its schema into the test.
        fs::remove_all(folder);
        fs::create_directories(folder);
        path = (folder / "history.sqlite").string();
    }
    // The stores are local to the test bodies and so are destroyed before this runs. On Windows a
    // file still open could not be removed.
    void TearDown() override { fs::remove_all(folder); }

    // The port is set although a policy change has none, so that a test can see it dropped. The id
    // stays empty; tests that need a known one set it themselves.
    static EventPlace Place(const char* time) { return {time, 60, "tech1", "LAPTOP-7", "COM5", {}}; }

    // Runs SQL on a connection of its own, past the store's code, so a refusal comes from the
    // file's schema itself. The result code is returned as it is, for the tests to expect
    // SQLITE_CONSTRAINT.
    int Exec(const std::string& sql) const {
        sqlite3* raw = nullptr;
        sqlite3_open(path.c_str(), &raw);
        const int code = sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr);
        sqlite3_close(raw);
        return code;
    }

    // The policy with `values` set on the defaults.
    static CalibrationPolicy With(const std::vector<std::pair<std::string, std::string>>& values) {
        // Starts from the defaults on each call, so a policy that builds on an earlier one must
        // name the earlier values again. A key or value that is refused fails the test here.
        CalibrationPolicy policy = DefaultPolicy();
        EXPECT_FALSE(SetPolicyValues(policy, values).has_value());
        return policy;
    }

    fs::path folder;
    std::string path;
};

// A file as the tool of before left it (schema 2): a visit, a write and a
// calibration, each with its id and its place in the event log.
TEST_F(PolicyHistory, TheMigrationKeepsEveryEventOfAFileOfTheSchemaBefore) {
    {
        // The file is written with plain SQLite because opening it with the store would bring it
        // to the present schema at once.
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
        // The first two migration steps and user_version=2 make the schema of before. The dates
        // are decimal here, but their hexadecimal digits read as the date: 539365920 is
        // 0x20261220, and 539365889 is 0x20261201. In the same way firmware 259 is 0x0103.
        const std::string before =
            MigrationSql(0, FileDialect) + ";" + MigrationSql(1, FileDialect) + "; PRAGMA user_version=2;" +
            "INSERT INTO visit (at_utc, utc_offset_minutes, user_name, computer, port, serial_number, probe_type,"
            " calibration_date, event_id) VALUES ('2026-12-20T08:00:00Z', 60, 'tech1', 'LAPTOP-7', 'COM5', 100001, 0,"
            " 539365920, '" + VisitId + "');"
            "INSERT INTO write_event (at_utc, utc_offset_minutes, user_name, computer, port, serial_number, value_name,"
            " asked, before_value, echo, confirmed, failure, started_by, event_id) VALUES ('2026-12-20T08:01:00Z', 60,"
            " 'tech1', 'LAPTOP-7', 'COM5', 100001, 'offset', '1.5', '0', '1.5', 1, '', 'Write button', '" + WriteId + "');"
            "INSERT INTO calibration (at_utc, utc_offset_minutes, user_name, computer, port, serial_number, local_time,"
            " identity, firmware, probe_type, single_point, p1_used, p1_normal, p1_voltage, p1_judged, p1_drift, p1_noise,"
            " p1_stable, p1_hint, p2_used, p2_normal, p2_voltage, p2_judged, p2_drift, p2_noise, p2_stable, p2_hint,"
            " found_known, found_offset, found_slope, found_date, offset_left, left_offset, slope_left, left_slope,"
            " date_left, left_date, out_of_range, graded, slope_percent, quality, event_id) VALUES"
            " ('2026-12-20T08:02:00Z', 60, 'tech1', 'LAPTOP-7', 'COM5', 100001, '2026-12-20T09:02:00+01:00', 'VQ8', 259,"
            " 0, 1, 1, 7.0, 12.0, 1, 0.1, 0.02, 1, '', 0, 0, 0, 0, 0, 0, 0, '', 1, 0, -59.16, 539365889, 1, 12.0, 1,"
            " -58.0, 1, 539365920, 0, 1, 98.04, 'good', '" + CalibrationId + "');"
            "INSERT INTO event_log (event_id, kind) VALUES ('" + VisitId + "', 'visit'), ('" + WriteId + "', 'write'),"
            " ('" + CalibrationId + "', 'calibration');"
            "INSERT INTO uploaded (event_id, at_utc) VALUES ('" + VisitId + "', '2026-12-20T08:05:00Z');";
        // sqlite3_exec stops at the first statement that fails, so this one check covers the
        // schema and all the rows.
        ASSERT_EQ(sqlite3_exec(raw, before.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
        // Closed before the store opens the file, so that no second connection is there during the
        // migration.
        sqlite3_close(raw);
    }
    SqliteHistoryStore store;
    const HistoryResult opened = store.Open(path);
    ASSERT_TRUE(opened.ok) << opened.problem;
    // Shows that the remaining steps ran up to the present version; the checks after it show that
    // the rows came through them.
    EXPECT_EQ(store.FileVersion(), HistorySchemaVersion);
    ASSERT_EQ(store.Visits(100001).size(), 1u);
    EXPECT_EQ(store.Visits(100001)[0].place.eventId, VisitId);
    EXPECT_EQ(store.Visits(100001)[0].calibrationDate, 0x20261220u);
    ASSERT_EQ(store.Writes(100001).size(), 1u);
    EXPECT_EQ(store.Writes(100001)[0].place.eventId, WriteId);
    const std::vector<CalibrationEvent> calibrations = store.Calibrations(100001);
    ASSERT_EQ(calibrations.size(), 1u);
    EXPECT_EQ(calibrations[0].place.eventId, CalibrationId);
    EXPECT_EQ(calibrations[0].record.quality, "good");
    // -58.0 has an exact float form, so it can be compared for equality after its way through the
    // database.
    EXPECT_EQ(calibrations[0].record.leftSlope, -58.0f);
    EXPECT_EQ(calibrations[0].record.foundDate, 0x20261201u);
    EXPECT_EQ(calibrations[0].record.leftDate, 0x20261220u);
    // Judged by no policy: kept before the tool knew one.
    EXPECT_FALSE(calibrations[0].record.policyJudged);
    // The old table had no column for this time, so the value must read as missing, not as zero
    // seconds.
    EXPECT_FALSE(calibrations[0].record.points[0].secondsToStable.has_value());
    // The upload's bookkeeping as it was: the visit taken, the others waiting in their order.
    const std::vector<WaitingEvent> waiting = store.WaitingEvents(10);
    // Three events are in the log and one of them is marked as uploaded, which leaves two. Losing
    // either table in the migration would change this count.
    ASSERT_EQ(waiting.size(), 2u);
    EXPECT_EQ(waiting[0].eventId, WriteId);
    EXPECT_EQ(waiting[1].eventId, CalibrationId);
    EXPECT_TRUE(store.PolicyChanges().empty());
    EXPECT_TRUE(CurrentPolicy(store).inForce.policy == DefaultPolicy());
    // The tables must still refuse changes after the migration. Each table named here holds a row
    // by now; on an empty one the statement would touch nothing and could succeed.
    for (const char* sql : {"UPDATE calibration SET quality = 'worn'", "DELETE FROM calibration", "DELETE FROM visit"}) {
        EXPECT_EQ(Exec(sql), SQLITE_CONSTRAINT) << sql;
    }
}

TEST_F(PolicyHistory, EachChangeIsANewRowWithWhoWhenBeforeAfterAndWhy) {
    SqliteHistoryStore store;
    ASSERT_TRUE(store.Open(path).ok);
    // A change hands over the whole policy, not just the new value, so the second one repeats the
    // slope's limit to keep it.
    const CalibrationPolicy first = With({{"ph.slope-min", "95"}});
    const CalibrationPolicy second = With({{"ph.slope-min", "95"}, {"ph.interval-days", "180"}});
    ASSERT_TRUE(ChangePolicy(store, first, "SOP-12 rev. 3", Place("2026-12-21T09:00:00Z")).ok);
    // Both changes have the same time, so the newest can't be found by time alone: the one added
    // later must count.
    ASSERT_TRUE(ChangePolicy(store, second, "audit finding 7", Place("2026-12-21T09:00:00Z")).ok)
        << "a second change in the same second";
    const std::vector<PolicyChangeEvent> changes = store.PolicyChanges();
    ASSERT_EQ(changes.size(), 2u);
    const PolicyChangeEvent newest = *store.NewestPolicyChange();
    EXPECT_EQ(newest.reason, "audit finding 7");
    EXPECT_TRUE(newest.before == first);
    EXPECT_TRUE(newest.after == second);
    EXPECT_EQ(newest.place.user, "tech1");
    EXPECT_EQ(newest.place.computer, "LAPTOP-7");
    // The place handed in had port COM5; the change is kept without it.
    EXPECT_EQ(newest.place.port, "");
    EXPECT_EQ(newest.place.utcTime, "2026-12-21T09:00:00Z");
    // Picked by its reason, so the test doesn't depend on the order in which the list gives two
    // changes of one second.
    const PolicyChangeEvent& oldest = changes[0].reason == "SOP-12 rev. 3" ? changes[0] : changes[1];
    // The first change has no row to replace and starts from the defaults. The second names the
    // first one's id, which makes the changes a chain.
    EXPECT_EQ(oldest.replaces, "");
    EXPECT_TRUE(oldest.before == DefaultPolicy());
    EXPECT_EQ(newest.replaces, oldest.place.eventId);
    const CurrentPolicyReading current = CurrentPolicy(store);
    EXPECT_TRUE(current.inForce.policy == second);
    EXPECT_EQ(current.inForce.rowId, newest.place.eventId);
    EXPECT_EQ(current.inForce.reason, "audit finding 7");
    EXPECT_EQ(current.problem, "");

    // Each row has one ground for refusal: the first two are real changes whose reason is empty or
    // only white space, the third has a reason but changes nothing.
    const struct {
        CalibrationPolicy policy;
        std::string reason;
        const char* problem;
    } refused[] = {
        {With({{"ph.slope-min", "96"}}), "", "a change of the calibration policy needs a reason"},
        {With({{"ph.slope-min", "96"}}), " \t", "a change of the calibration policy needs a reason"},
        {second, "again", "the policy is the one in force already: nothing was changed"},
    };
    for (const auto& row : refused) {
        const HistoryResult result = ChangePolicy(store, row.policy, row.reason, Place("2026-12-21T10:00:00Z"));
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.problem, row.problem);
    }
    CalibrationPolicy lowAboveHigh = second;
    // Written straight into the struct, past SetPolicyValues, so the check that answers is the one
    // in ChangePolicy. 110.0 is above the default high limit of 105.0.
    lowAboveHigh.probes[0].slopeMin = 110.0;
    EXPECT_EQ(ChangePolicy(store, lowAboveHigh, "typo", Place("2026-12-21T10:00:00Z")).problem,
              "ph.slope-min: the slope's low limit 110.0 is above its high limit 105.0");
    // None of the four refused changes has left a row.
    EXPECT_EQ(store.PolicyChanges().size(), 2u);
    for (const char* sql : {"UPDATE calibration_policy SET reason = 'x'", "DELETE FROM calibration_policy"}) {
        EXPECT_EQ(Exec(sql), SQLITE_CONSTRAINT) << sql;
    }
    // Inserted past ChangePolicy, with the reason empty: the table itself must refuse it, so no
    // other program can add a change without saying why.
    EXPECT_EQ(Exec("INSERT INTO calibration_policy (at_utc, utc_offset_minutes, user_name, computer, port, replaces,"
                   " reason, before_policy, after_policy, event_id) VALUES ('t', 0, 'u', 'c', '', '', '', '', '', 'x')"),
              SQLITE_CONSTRAINT)
        << "no row without a reason";
    // Each change waits for the server as an event of its own kind.
    const std::vector<WaitingEvent> waiting = store.WaitingEvents(10);
    ASSERT_EQ(waiting.size(), 2u);
    EXPECT_EQ(waiting[1].kind, "policy");
    // The waiting entry holds only the id and kind to look up by; EventOf fetches the whole event.
    // The two assertions after it come first because the optional and the variant are opened next.
    const std::optional<KeptEvent> kept = store.EventOf(waiting[1]);
    ASSERT_TRUE(kept.has_value());
    ASSERT_TRUE(std::holds_alternative<PolicyChangeEvent>(*kept));
    EXPECT_EQ(std::get<PolicyChangeEvent>(*kept).reason, "audit finding 7");
}

// Two PCs changed the same row: the newer change applies, the other stays in the trail.
TEST_F(PolicyHistory, OfTwoChangesOfOneRowTheNewerApplies) {
    SqliteHistoryStore store;
    ASSERT_TRUE(store.Open(path).ok);
    ASSERT_TRUE(ChangePolicy(store, With({{"ph.slope-min", "95"}}), "first", Place("2026-12-21T09:00:00Z")).ok);
    // The id of the row that both of the other changes will claim to replace.
    const std::string base = store.NewestPolicyChange()->place.eventId;
    // The newer change comes first, so it is also added first. If the row added last applied, the
    // interval would be 30 and not 90.
    const struct {
        const char* time;
        const char* id;
        const char* interval;
    } others[] = {{"2026-12-21T11:00:00Z", "aaaaaaaa-0000-4000-8000-000000000000", "90"},
                  {"2026-12-21T10:00:00Z", "bbbbbbbb-0000-4000-8000-000000000000", "30"}};
    for (const auto& other : others) {
        PolicyChangeEvent change;
        change.place = Place(other.time);
        change.place.port.clear();
        // These changes bring their own ids, as they were made elsewhere, and the store must keep
        // them: the id is compared below.
        change.place.eventId = other.id;
        // Both replace the same row, so following the chain leads to two ends and the time has to
        // decide: 11:00 wins over 10:00.
        change.replaces = base;
        change.reason = "on another PC";
        change.before = With({{"ph.slope-min", "95"}});
        change.after = With({{"ph.slope-min", "95"}, {"ph.interval-days", other.interval}});
        ASSERT_TRUE(store.AddServersPolicyChange(change).ok);
    }
    EXPECT_EQ(CurrentPolicy(store).inForce.rowId, others[0].id);
    EXPECT_EQ(PolicyValueText(CurrentPolicy(store).inForce.policy, "ph.interval-days"), "90");
    // The one waiting is the change made here through ChangePolicy. Sending the other two back
    // would be pointless.
    EXPECT_EQ(store.WaitingCount(), 1u) << "the server's changes are held there already";
    // The newest change is given in a second time with its id unchanged, and the store refuses it.
    EXPECT_FALSE(store.AddServersPolicyChange(*store.NewestPolicyChange()).ok) << "one change, once";
}

TEST_F(PolicyHistory, ARowThatCannotBeReadAppliesTheDefaultsAndSaysWhy) {
    SqliteHistoryStore store;
    ASSERT_TRUE(store.Open(path).ok);
    // The row meets the table's own rules, with a reason and an id, so it gets in; only its
    // content can't be read, as the format is a number where a name is expected.
    ASSERT_EQ(Exec("INSERT INTO calibration_policy (at_utc, utc_offset_minutes, user_name, computer, port, replaces,"
                   " reason, before_policy, after_policy, event_id) VALUES ('2026-12-21T09:00:00Z', 0, 'u', 'c', '', '',"
                   " 'by hand', '{}', '{\"format\": 7}', 'cccccccc-0000-4000-8000-000000000000')"),
              SQLITE_OK);
    // The defaults apply in place of a policy that can't be read, and the problem is reported
    // beside them, so a caller can tell this from a plant that never set a policy.
    const CurrentPolicyReading current = CurrentPolicy(store);
    EXPECT_TRUE(current.inForce.policy == DefaultPolicy());
    EXPECT_EQ(current.problem, "the policy after the change cannot be read: the row: key \"format\": 7 is another "
                               "format than \"VQ8 calibration policy\"");
}

TEST_F(PolicyHistory, ACalibrationKeepsItsVerdictItsRulesAndThePolicysRow) {
    SqliteHistoryStore store;
    ASSERT_TRUE(store.Open(path).ok);
    // Must come before the judgement, which uses the policy in force at that moment.
    ASSERT_TRUE(ChangePolicy(store, With({{"ph.slope-min", "95"}, {"ph.interval-days", "365"}}), "SOP",
                             Place("2026-12-21T09:00:00Z"))
                    .ok);
    CalibrationEvent calibration;
    calibration.place = Place("2026-12-21T09:30:00Z");
    CalibrationRecord& record = calibration.record;
    record.serialNumber = 100001;
    // By position: used, the normal value, its voltage, judged, drift, noise, stable, the hint and
    // the seconds until stable. The second point has no such time, to show that a missing one is
    // kept as missing.
    record.points[0] = {true, 7.0f, 3.0f, true, 0.1, 0.02, true, "", 12.25};
    record.points[1] = {true, 4.01f, 170.0f, true, 0.1, 0.02, true, "", std::nullopt};
    record.foundKnown = true;
    // -58.5 of -59.16 mV is 98.9 %, inside 95 to 105, so the state as found passes while the slope
    // as left fails.
    record.foundSlope = -58.5f;
    record.offsetLeft = record.slopeLeft = record.dateLeft = true;
    record.leftSlope = -55.6f;  // 94.0 %
    record.leftDate = 0x20261221u;
    // Writes the rules, the verdicts and the policy's row into the record itself. It has to run
    // before the record is added, as the table takes no updates and a later judgement could not be
    // entered.
    JudgeRecord(record, CurrentPolicy(store).inForce);
    ASSERT_TRUE(store.AddCalibration(calibration).ok);
    const CalibrationRecord kept = store.Calibrations(100001).at(0).record;
    EXPECT_TRUE(kept.policyJudged);
    // The link to the row that judged it lets a verdict be traced even after the policy has
    // changed again.
    EXPECT_EQ(kept.policyRow, store.NewestPolicyChange()->place.eventId);
    EXPECT_TRUE(kept.rules == record.rules);
    // 12.25 has an exact binary form, so equality holds after storing.
    EXPECT_EQ(kept.points[0].secondsToStable, 12.25);
    EXPECT_FALSE(kept.points[1].secondsToStable.has_value());
    EXPECT_TRUE(kept.foundJudged);
    EXPECT_TRUE(kept.foundPasses);
    EXPECT_EQ(kept.foundVerdict, "Passes the plant's limits (slope 95.0 to 105.0 %, offset within 25.0 mV)");
    EXPECT_FALSE(kept.leftPasses);
    EXPECT_EQ(kept.leftVerdict, "Fails: slope 94.0 % is below 95.0 %");

    // The export holds the verdicts, the limits, the certificate's number and the trail.
    const std::string csv = HistoryCsv(store, store.Transmitters());
    // The line end is part of the text searched for, so these are the last columns; a column added
    // after them fails here.
    EXPECT_NE(csv.find(",certificate,stable 1 [s],stable 2 [s],policy,interval [days],limits,verdict as found,"
                       "verdict as left,replaces,reason,policy changes,demonstration\r\n"),
              std::string::npos)
        << csv.substr(0, 900);
    // The empty field after the kind is the serial number, which a policy change doesn't have, and
    // the one after the computer is the port.
    EXPECT_NE(csv.find("policy,,2026-12-21T09:00:00Z,60,tech1,LAPTOP-7,,"), std::string::npos) << csv;
    EXPECT_NE(csv.find(",SOP,ph.interval-days none -> 365; ph.slope-min 90.0 -> 95.0,\r\n"), std::string::npos) << csv;
    // No transmitters are asked for, yet the policy's changes are in the export: they belong to
    // the plant, not to a transmitter.
    const nlohmann::json root = nlohmann::json::parse(HistoryJson(store, {}, "1.0.0"));
    ASSERT_EQ(root["policyChanges"].size(), 1u);
    const nlohmann::json& change = root["policyChanges"][0];
    EXPECT_EQ(change["reason"], "SOP");
    // The empty id inside the program becomes null in the JSON, so a reader can't take it for an
    // id.
    EXPECT_EQ(change["replaces"], nullptr);
    // The changes are listed with the interval first, so the slope's limit is at index 1. They
    // hold texts, as "90.0", while the policy below holds numbers.
    EXPECT_EQ(change["changes"][1]["key"], "ph.slope-min");
    EXPECT_EQ(change["changes"][1]["before"], "90.0");
    EXPECT_EQ(change["policy"]["ph.interval-days"], 365);
}

TEST_F(PolicyHistory, TheExportOfACalibrationHoldsItsJudgement) {
    SqliteHistoryStore store;
    ASSERT_TRUE(store.Open(path).ok);
    VisitEvent visit;
    visit.place = Place("2026-12-21T09:00:00Z");
    visit.serialNumber = 100001;
    visit.probeType = 0;
    ASSERT_TRUE(store.AddVisit(visit).ok);
    CalibrationEvent calibration;
    calibration.place = Place("2026-12-21T09:30:00Z");
    // An id set beforehand is kept by the store, so the certificate number expected in the export
    // can be worked out from it.
    calibration.place.eventId = CalibrationId;
    calibration.record.serialNumber = 100001;
    calibration.record.points[0] = {true, 7.0f, 3.0f, true, 0.1, 0.02, true, "", 4.5};
    calibration.record.offsetLeft = calibration.record.slopeLeft = true;
    calibration.record.leftSlope = -58.0f;
    // A default PolicyInForce stands for the built-in rules and has no row id, hence the null id
    // below. -58.0 of -59.16 mV is 98.0 %, inside 90 to 105.
    JudgeRecord(calibration.record, PolicyInForce{});
    ASSERT_TRUE(store.AddCalibration(calibration).ok);
    const nlohmann::json root = nlohmann::json::parse(HistoryJson(store, store.Transmitters(), "1.0.0"));
    const nlohmann::json& kept = root["transmitters"][0]["calibrations"][0];
    EXPECT_EQ(kept["certificateNumber"], CertificateNumber(CalibrationId));
    EXPECT_EQ(kept["points"][0]["secondsToStable"], 4.5);
    EXPECT_EQ(kept["policy"]["id"], nullptr) << "the tool's defaults";
    EXPECT_EQ(kept["policy"]["rules"]["slope-min"], 90.0);
    // The state as found was never marked as known, so there is no verdict on it: null, not a
    // failure.
    EXPECT_EQ(kept["verdict"]["asFound"], nullptr);
    EXPECT_EQ(kept["verdict"]["asLeft"]["passes"], true);
    EXPECT_EQ(kept["verdict"]["asLeft"]["text"],
              "Passes the plant's limits (slope 90.0 to 105.0 %, offset within 25.0 mV)");
    EXPECT_TRUE(root["policyChanges"].empty());
}

// The due state of each transmitter: the date of its newest visit, or of a
// confirmed write of the date after it, and the interval of its probe type.
TEST_F(PolicyHistory, EachTransmitterIsDueByItsNewestDateAndItsProbeTypesInterval) {
    SqliteHistoryStore store;
    ASSERT_TRUE(store.Open(path).ok);
    const struct {
        std::int32_t serial;
        std::uint8_t probe;
        std::uint32_t date;
        const char* time;
    } visits[] = {{1001, 0, 0x20261201u, "2026-12-01T09:00:00Z"},  // pH, due 2026-12-31
                  {1002, 0, 0x20261101u, "2026-12-02T09:00:00Z"},  // pH, overdue, but calibrated after:
                  {1003, 3, 0x20250101u, "2026-12-03T09:00:00Z"},  // Oxygen: no interval
                  {1004, 0, 0x20261120u, "2026-12-04T09:00:00Z"}};  // pH, overdue by 1 day
    for (const auto& row : visits) {
        VisitEvent visit;
        visit.place = Place(row.time);
        visit.serialNumber = row.serial;
        visit.probeType = row.probe;
        visit.calibrationDate = row.date;
        ASSERT_TRUE(store.AddVisit(visit).ok);
    }
    // Moves the date of 1002 from 1 November to 2 December. With 30 days it is due on 1 January,
    // 11 days after the 21st; without this write it would be 20 days overdue.
    ASSERT_TRUE(store.AddWrite({Place("2026-12-02T09:05:00Z"), 1002, "calibration date", "2026-12-02", "2026-11-01",
                                "2026-12-02", true, "", "calibration"})
                    .ok);
    // If this write counted, 1004 would be due in 13 days. It stays with 20 November, which makes
    // it due on 20 December, one day ago.
    ASSERT_TRUE(store.AddWrite({Place("2026-12-04T09:05:00Z"), 1004, "calibration date", "2026-12-04", "2026-11-20",
                                "", false, "no answer", "calibration"})
                    .ok)
        << "a write the transmitter did not confirm changes nothing";
    // Its date of 2020 would put it at the head of the list, so its absence there shows that
    // transmitters without a number are left out.
    VisitEvent serialLess;
    serialLess.place = Place("2026-12-05T09:00:00Z");
    serialLess.probeType = 0;
    serialLess.calibrationDate = 0x20200101u;
    ASSERT_TRUE(store.AddVisit(serialLess).ok);
    // The interval is set for pH alone, so the Oxygen transmitter has none, however old its date
    // is.
    const CalibrationPolicy policy = With({{"ph.interval-days", "30"}});
    // The day is handed in rather than read from the clock, so the days left come out the same on
    // every run.
    const std::vector<TransmitterDue> due = DueOfTransmitters(store, policy, {2026, 12, 21});
    std::vector<std::string> listed;
    // The serial number is an optional opened without a check, which relies on the list holding
    // numbered transmitters only.
    for (const TransmitterDue& row : due) listed.push_back(std::to_string(*row.transmitter.serialNumber) + " " + DueText(row.due));
    // Sorted the most overdue first, then by the days left.
    EXPECT_EQ(listed, (std::vector<std::string>{"1004 overdue by 1 day", "1001 due in 10 days", "1002 due in 11 days",
                                                "1003 no interval"}));
}

}  // namespace
