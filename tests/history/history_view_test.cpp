// The service history as the history window shows it: the local times, the
// events in one list newest first and their texts, the details of a visit
// with what differs from the one before, a serial-less transmitter's own
// events, the transmitters' cells and their order, the ageing's slopes.
#include "core/certificate_number.h"
#include "history/history_view.h"

#include "tests/support/param_name.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

namespace {

// The fields are filled by position: UTC time, offset from UTC in minutes, user, computer, port
// and, as empty braces, the event's id. With no id an event has no certificate number until a test
// sets one. The default offset of 60 is why 08:00 UTC is expected as 09:00 throughout.
EventPlace At(const char* utc, int offset = 60, const char* port = "COM5") {
    return {utc, offset, "anna", "BENCH-1", port, {}};
}

// Sets just a few values; the rest, such as damping and slope, stay unread, which the details show
// as "not read". Firmware 0x0103 is expected as "1.03" and probe type 0 as "pH". A serial of
// nullopt makes the visit of a transmitter without a number.
VisitEvent Visit(std::optional<std::int32_t> serial, const char* utc, const char* port = "COM5") {
    VisitEvent visit;
    visit.place = At(utc, 60, port);
    visit.serialNumber = serial;
    visit.identity = "VQ8";
    visit.firmware = 0x0103;
    visit.probeType = 0;
    visit.offset = 1.2f;
    return visit;
}

// A confirmed write with a known value before it, the plainest case: "offset 1.2 -> 1.25 (Write
// button)". The tests change single fields from here to reach the other texts.
WriteEventRecord Write(std::optional<std::int32_t> serial, const char* utc, const char* port = "COM5") {
    WriteEventRecord write;
    write.place = At(utc, 60, port);
    write.serialNumber = serial;
    write.value = "offset";
    write.asked = "1.25";
    write.before = "1.2";
    write.echo = "1.25";
    write.confirmed = true;
    write.startedBy = "Write button";
    return write;
}

CalibrationEvent Calibration(const char* utc, bool singlePoint, bool graded, std::uint8_t probe, double slope) {
    CalibrationEvent event;
    event.place = At(utc);
    event.record.serialNumber = 100001;
    // The record's own time takes the UTC date and a fixed hour, so it doesn't follow the place's
    // offset. An event at 23:30 UTC on 10 June has 10 June here but 11 June by its place, which
    // lets a test tell the two sources of the day apart.
    event.record.time = std::string(utc).substr(0, 10) + "T10:00:00+01:00";
    event.record.probeType = probe;
    event.record.singlePoint = singlePoint;
    event.record.graded = graded;
    event.record.slopePercent = slope;
    event.record.quality = "good";
    // Both values count as written to the transmitter, as after a full calibration.
    event.record.offsetLeft = event.record.slopeLeft = true;
    return event;
}

// A store that answers from lists, as the SQLite store does: each kind
// newest first, by serial number or without one.
class ListedStore : public HistoryStore {
public:
    // The tests fill the lists directly, so nothing is written through the interface: the Add
    // methods keep nothing and return a default result.
    bool Writable() const override { return false; }
    HistoryResult AddVisit(const VisitEvent&) override { return {}; }
    HistoryResult AddWrite(const WriteEventRecord&) override { return {}; }
    HistoryResult AddCalibration(const CalibrationEvent&) override { return {}; }
    HistoryResult AddEvents(const std::vector<KeptEvent>&) override { return {}; }
    HistoryResult AddPolicyChange(const PolicyChangeEvent&) override { return {}; }
    std::vector<TransmitterSummary> Transmitters() override { return {}; }
    std::vector<VisitEvent> Visits(std::optional<std::int32_t> serial) override { return Of(visits, serial); }
    std::vector<WriteEventRecord> Writes(std::optional<std::int32_t> serial) override { return Of(writes, serial); }
    // The serial number is ignored here: the whole list comes back for any transmitter. A test
    // that fills it for several transmitters would have to filter first.
    std::vector<CalibrationEvent> Calibrations(std::optional<std::int32_t>) override { return calibrations; }
    std::vector<PolicyChangeEvent> PolicyChanges() override { return {}; }
    std::optional<PolicyChangeEvent> NewestPolicyChange() override { return std::nullopt; }

    // Fill these newest first. The store hands them out in the order they stand in and doesn't
    // sort.
    std::vector<VisitEvent> visits;
    std::vector<WriteEventRecord> writes;
    std::vector<CalibrationEvent> calibrations;

private:
    // Works for any event with a serialNumber of its own. A calibration has its number inside its
    // record, so it can't go through here.
    template <typename Event>
    static std::vector<Event> Of(const std::vector<Event>& events, std::optional<std::int32_t> serial) {
        std::vector<Event> kept;
        for (const Event& event : events) {
            // Two empty optionals compare equal and an empty one differs from every number. Asking
            // with nullopt therefore gives just the serial-less events, not all of them.
            if (event.serialNumber == serial) kept.push_back(event);
        }
        return kept;
    }
};

// One row: a UTC time, an offset in minutes that is negative to the west, and the local text
// expected.
struct TimeCase {
    const char* name;
    const char* utc;
    int offset;
    const char* local;
};

// GoogleTest finds this by the argument's namespace and prints a failed row by its name instead of
// as raw bytes.
void PrintTo(const TimeCase& row, std::ostream* os) { *os << row.name; }

class LocalTimes : public testing::TestWithParam<TimeCase> {};

TEST_P(LocalTimes, AreTheUtcTimeMovedByItsOffset) {
    EXPECT_EQ(LocalTimeText(At(GetParam().utc, GetParam().offset)), GetParam().local);
}

// The rows cross the borders where plain arithmetic on the hour would fail: 23:30 plus 90 minutes
// is 01:00 in the next year, and 00:10 on 1 March less 60 minutes is 23:10 on 28 February, 2026
// being no leap year. A text that is no time comes back unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, LocalTimes,
                         testing::Values(TimeCase{"East", "2026-12-21T09:31:05Z", 60, "2026-12-21 10:31:05"},
                                         TimeCase{"IntoTheNextYear", "2026-12-31T23:30:00Z", 90, "2027-01-01 01:00:00"},
                                         TimeCase{"WestIntoTheDayBefore", "2026-03-01T00:10:00Z", -60, "2026-02-28 23:10:00"},
                                         TimeCase{"NoTime", "yesterday", 60, "yesterday"}),
                         ByName());

TEST(HistoryLines, AreNewestFirstWithTheirTexts) {
    TransmitterEvents history;
    history.visits = {Visit(100001, "2026-06-10T08:00:00Z"), Visit(100001, "2026-01-10T08:00:00Z")};
    // It shares its second with the newest visit and the calibration, so the time alone can't
    // order the three. Without an echo, the line ends in the failure's text.
    WriteEventRecord failed = Write(100001, "2026-06-10T08:00:00Z");
    failed.confirmed = false;
    failed.echo.clear();
    failed.failure = "no answer";
    WriteEventRecord unknown = Write(100001, "2026-03-01T08:00:00Z");
    // With no value known before, the text turns from "1.2 -> 1.25" into "set to 1.25".
    unknown.before.clear();
    history.writes = {failed, unknown};
    history.calibrations = {Calibration("2026-06-10T08:00:00Z", false, true, 0, 98.4)};
    const std::vector<HistoryLine> lines = HistoryLines(history);
    std::vector<std::string> shown;
    // Time, event and text are joined into one string, so a single comparison checks the order and
    // the wording together.
    for (const HistoryLine& line : lines) shown.push_back(line.time + " " + line.event + ": " + line.what);
    // Within one second: the calibration, its write, then the visit, the order they were kept in.
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "2026-06-10 09:00:00 Calibration: two-point, slope 98.4 % (good)",
                         "2026-06-10 09:00:00 Write: offset 1.2 -> 1.25 (Write button), not confirmed: no answer",
                         "2026-06-10 09:00:00 Visit: connected: VQ8 1.03, pH",
                         "2026-03-01 09:00:00 Write: offset set to 1.25 (Write button)",
                         "2026-01-10 09:00:00 Visit: connected: VQ8 1.03, pH",
                     }));
    EXPECT_EQ(lines[1].index, 0u);
    EXPECT_EQ(lines[4].kind, HistoryEventKind::Visit);
    EXPECT_EQ(lines[4].index, 1u);
    EXPECT_EQ(lines[0].user, "anna");
}

// The policy's changes among a transmitter's events by their time: one
// before the first event, one between two, one at the same second as a
// visit (after it), one after the last.
TEST(HistoryLinesWithPolicy, PutThePolicysChangesAmongTheEventsByTime) {
    TransmitterEvents history;
    history.visits = {Visit(100001, "2026-06-10T08:00:00Z"), Visit(100001, "2026-01-10T08:00:00Z")};
    history.calibrations = {Calibration("2026-03-01T08:00:00Z", false, true, 0, 98.4)};
    // Makes a change with no port, as a policy belongs to no transmitter's connection. The policy
    // before stays at its defaults, hence "none -> 180" for the interval.
    const auto change = [](const char* utc, const char* reason) {
        PolicyChangeEvent made;
        made.place = At(utc, 60, "");
        made.place.user = "tech1";
        made.reason = reason;
        // SetPolicyValues returns a problem if there is one, so no value means the key and its
        // text were taken.
        EXPECT_FALSE(SetPolicyValues(made.after, {{"ph.interval-days", "180"}}).has_value());
        return made;
    };
    // Newest first, like the events. The "#0" to "#3" expected below are positions in this list.
    const std::vector<PolicyChangeEvent> changes = {change("2026-12-01T08:00:00Z", "newest"),
                                                    change("2026-06-10T08:00:00Z", "with the visit"),
                                                    change("2026-02-01T08:00:00Z", "between"),
                                                    change("2025-12-01T08:00:00Z", "oldest")};
    const std::vector<HistoryLine> lines = HistoryLinesWithPolicy(history, changes);
    std::vector<std::string> shown;
    for (const HistoryLine& line : lines) {
        // The index is added for policy lines only, which shows that each one points to its own
        // change after the merge.
        shown.push_back(line.time + " " + line.event + (line.policyChange ? " #" + std::to_string(line.index) : ""));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "2026-12-01 09:00:00 Policy #0",
                         "2026-06-10 09:00:00 Visit",
                         "2026-06-10 09:00:00 Policy #1",
                         "2026-03-01 09:00:00 Calibration",
                         "2026-02-01 09:00:00 Policy #2",
                         "2026-01-10 09:00:00 Visit",
                         "2025-12-01 09:00:00 Policy #3",
                     }));
    EXPECT_EQ(lines[0].what, "ph.interval-days none -> 180 (newest)");
    EXPECT_EQ(lines[0].user, "tech1");
    EXPECT_EQ(lines[0].port, "");
    EXPECT_EQ(lines[3].index, 0u) << "the calibration's own index";
    EXPECT_FALSE(lines[3].policyChange);
    EXPECT_EQ(HistoryLinesWithPolicy({}, changes).size(), 4u) << "with no transmitter, the changes alone";
}

// A calibration judged by the plant's rules says by which limits, with what
// verdict and by which policy row; one with an id names its certificate.
TEST(CalibrationDetails, ShowTheVerdictsTheLimitsThePolicyAndTheCertificate) {
    CalibrationEvent calibration = Calibration("2026-06-10T08:00:00Z", false, true, 0, 93.1);
    // Rendered before any judgement is set, then again below from the same event, so the added
    // lines come from the fields set in between.
    const std::string before = CalibrationDetails(calibration);
    EXPECT_EQ(before.find("Verdict"), std::string::npos) << "kept before the tool knew the rules";
    EXPECT_EQ(before.find("Certificate"), std::string::npos) << "no id, no number";
    CalibrationRecord& record = calibration.record;
    // The limits and the verdict are entered by hand, without JudgeRecord, so this test rests on
    // the details' text alone.
    record.policyJudged = true;
    record.policyRow = "3f2504e0-4f89-41d3-9a0c-0305e82c3301";
    record.rules.slopeMin = 95.0;
    record.rules.slopeMax = 102.0;
    record.rules.offsetWithin = 25.0;
    record.leftPasses = false;
    record.leftVerdict = "Fails: slope 93.1 % is below 95.0 %";
    // The certificate number is derived from this id, so the line can appear only from here on.
    calibration.place.eventId = "7c1f0a52-2d4b-4c8e-9a57-1b2c3d4e5f60";
    const std::string text = CalibrationDetails(calibration);
    EXPECT_NE(text.find("Limits: slope 95.0 to 102.0 %, offset within 25.0 mV\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Verdict as left: Fails: slope 93.1 % is below 95.0 %\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Verdict as found"), std::string::npos) << "as found was not read";
    EXPECT_NE(text.find("Policy: 3f2504e0-4f89-41d3-9a0c-0305e82c3301\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Certificate: " + CertificateNumber(calibration.place.eventId) + "\r\n"), std::string::npos)
        << text;
    // An empty row id stands for a judgement by the built-in rules, with no policy row behind it.
    record.policyRow.clear();
    EXPECT_NE(CalibrationDetails(calibration).find("Policy: the tool's defaults\r\n"), std::string::npos);
}

TEST(VisitDetails, ShowEveryValueAndWhatDiffersFromTheVisitBefore) {
    const VisitEvent before = Visit(100001, "2026-01-10T08:00:00Z");
    VisitEvent visit = Visit(100001, "2026-06-10T08:00:00Z");
    // One value changed and one read for the first time: the two kinds of difference the end of
    // the text must list.
    visit.offset = 1.25f;
    visit.damping = 5;
    const std::string text = VisitDetails(visit, &before);
    // The whole text is compared, so the order of the fields, the three decimals and the CRLF line
    // ends are all fixed here. The time differs between the visits as well but is not listed as a
    // difference.
    EXPECT_EQ(text,
              "Visit 2026-06-10 09:00:00\r\n"
              "Converter: VQ8\r\nFirmware: 1.03\r\nSerial number: 100001\r\nOutput: not read\r\nProbe: pH\r\n"
              "Calibration: not read\r\nDamping: 5\r\nOffset: 1.250\r\nSlope: not read\r\nDepth: not read\r\n"
              "Min: not read\r\nMax: not read\r\n\r\n"
              "Differs from the visit before (2026-01-10 09:00:00):\r\nDamping: not read -> 5\r\nOffset: 1.200 -> 1.250\r\n");
    // A visit compared with itself has no differences; a null pointer means there is no earlier
    // visit to compare with.
    EXPECT_NE(VisitDetails(before, &before).find("Nothing differs from the visit before"), std::string::npos);
    EXPECT_NE(VisitDetails(before, nullptr).find("The first visit of this transmitter."), std::string::npos);
}

// A transmitter without a serial number is its visit and the serial-less
// events at its computer and port from then on, before the next such visit there.
TEST(HistoryOf, TiesASerialLessVisitToItsOwnEvents) {
    ListedStore store;
    // The visit meant is the one at 10:00 on COM5. The next serial-less visit at that port, at
    // 12:00, ends its time; the others are at another port or have a serial number.
    store.visits = {Visit(std::nullopt, "2026-02-01T12:00:00Z"), Visit(std::nullopt, "2026-02-01T11:00:00Z", "COM7"),
                    Visit(std::nullopt, "2026-02-01T10:00:00Z"), Visit(100001, "2026-02-01T10:30:00Z")};
    // Each write but one falls out for its own reason: 12:01 is after the next visit, 11:01 is at
    // COM7 and 09:59 is before the visit. Only 10:01 is left.
    store.writes = {Write(std::nullopt, "2026-02-01T12:01:00Z"), Write(std::nullopt, "2026-02-01T11:01:00Z", "COM7"),
                    Write(std::nullopt, "2026-02-01T10:01:00Z"), Write(std::nullopt, "2026-02-01T09:59:00Z")};
    TransmitterSummary transmitter;
    // Without a number, the time of the last visit is what tells which visit is meant.
    transmitter.lastVisitUtc = "2026-02-01T10:00:00Z";
    const TransmitterEvents history = HistoryOf(store, transmitter);
    ASSERT_EQ(history.visits.size(), 1u);
    EXPECT_EQ(history.visits[0].place.utcTime, "2026-02-01T10:00:00Z");
    ASSERT_EQ(history.writes.size(), 1u) << "not the one before it, at another port or after the next visit";
    EXPECT_EQ(history.writes[0].place.utcTime, "2026-02-01T10:01:00Z");
    // With a number the serial number decides instead, and the one visit of 100001 is found
    // although its time isn't lastVisitUtc.
    transmitter.serialNumber = 100001;
    EXPECT_EQ(HistoryOf(store, transmitter).visits.size(), 1u);
}

TEST(TransmitterCells, NameTheTransmitterAndTheAgeOfItsLastCalibration) {
    TransmitterSummary transmitter;
    transmitter.serialNumber = 100001;
    transmitter.identity = "VQ8";
    transmitter.probeType = 1;
    transmitter.lastVisitUtc = "2026-12-20T08:00:00Z";
    // One second before midnight shows two rules: the time is cut to 23:59, not rounded up, and
    // the age counts calendar days, 21 less 1 being 20, where whole days elapsed by the start of
    // the 21st would be 19.
    transmitter.lastCalibrationUtc = "2026-12-01T23:59:59Z";
    transmitter.visits = 4;
    EXPECT_EQ(TransmitterCells(transmitter, {2026, 12, 21}),
              (std::vector<std::string>{"100001", "VQ8", "Redox", "2026-12-20 08:00 UTC", "2026-12-01 23:59 UTC", "20",
                                        "4"}));
    // What isn't known gives an empty cell, the age included, so the row keeps its seven columns.
    TransmitterSummary alone;
    alone.lastVisitUtc = "2026-12-20T08:00:00Z";
    alone.visits = 1;
    EXPECT_EQ(TransmitterCells(alone, {2026, 12, 21}),
              (std::vector<std::string>{"", "", "", "2026-12-20 08:00 UTC", "", "", "1"}));
    TransmitterSummary demo = transmitter;
    demo.serialNumber = 900001;
    demo.demonstration = true;
    EXPECT_EQ(TransmitterCells(demo, {2026, 12, 21}).at(1), "VQ8 (demo)") << "told from a real one of its number";
}

struct OrderCase {
    const char* name;
    const char* a;
    const char* b;
    bool numeric;
    bool before;
};

void PrintTo(const OrderCase& row, std::ostream* os) { *os << row.name; }

class CellOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(CellOrder, NumbersByValueTextsAsTextsEmptyLast) {
    EXPECT_EQ(CellBefore(GetParam().a, GetParam().b, GetParam().numeric), GetParam().before);
}

// As text "9" comes after "10", since the first characters decide; as numbers it comes before.
// Times written year first sort rightly as text. Two empty cells are neither before the other,
// which a sort needs from its comparison.
INSTANTIATE_TEST_SUITE_P(Cases, CellOrder,
                         testing::Values(OrderCase{"NumbersByValue", "9", "10", true, true},
                                         OrderCase{"TextsAsTexts", "9", "10", false, false},
                                         OrderCase{"NegativeNumbers", "-1", "0", true, true},
                                         OrderCase{"TimesAsTexts", "2026-01-02 09:00", "2026-01-10 08:00", false, true},
                                         OrderCase{"EmptyAfterANumber", "", "1", true, false},
                                         OrderCase{"ANumberBeforeEmpty", "1", "", true, true},
                                         OrderCase{"EmptyNotBeforeEmpty", "", "", false, false}),
                         ByName());

TEST(AgeingSlopes, AreTheTwoPointPhCalibrationsByLocalDayOldestFirst) {
    // Given newest first as a store does, so the result must be turned round. 23:30 UTC plus 60
    // minutes is 00:30 on 11 June, the day expected for the last slope.
    const std::vector<CalibrationEvent> calibrations = {
        Calibration("2026-06-10T23:30:00Z", false, true, 0, 96.0),  // 11 June in local time
        Calibration("2026-05-01T08:00:00Z", true, true, 0, 97.5),   // single-point
        Calibration("2026-04-01T08:00:00Z", false, false, 1, 0.0),  // Redox
        Calibration("2026-01-10T08:00:00Z", false, true, 0, 98.0),
    };
    const std::vector<SlopeOnDay> slopes = AgeingSlopes(calibrations);
    ASSERT_EQ(slopes.size(), 2u);
    EXPECT_EQ(slopes[0].day.month, 1);
    // An exact comparison is right here: the percentage is passed on without any arithmetic.
    EXPECT_EQ(slopes[0].slopePercent, 98.0);
    EXPECT_EQ(slopes[1].day.day, 11);
    EXPECT_EQ(slopes[1].slopePercent, 96.0);
}

TEST(CertificateFileName, NamesTheSerialNumberAndTheDay) {
    CalibrationRecord record;
    record.serialNumber = 100001;
    // Only the date part goes into the name; the time and its colons, which Windows doesn't allow
    // in file names, stay out.
    record.time = "2026-12-21T10:31:05+01:00";
    EXPECT_EQ(CertificateFileName(record), "VQ8 certificate 100001 2026-12-21.html");
}

TEST(PolicyChanges, AreShownWithWhatChangedAndWhy) {
    PolicyChangeEvent change;
    change.place = {"2026-12-21T09:31:05Z", 60, "tech1", "LAPTOP-7", "", "3f2504e0-4f89-41d3-9a0c-0305e82c3301"};
    change.reason = "SOP-12 rev. 3";
    // The slope's limit is set first, yet both texts below list the interval first: the order
    // doesn't follow the one the values were given in. The 90.0 before is the default, as
    // change.before is left alone.
    ASSERT_FALSE(SetPolicyValues(change.after, {{"ph.slope-min", "95"}, {"ph.interval-days", "180"}}).has_value());
    EXPECT_EQ(PolicyChangeWhat(change), "ph.interval-days none -> 180; ph.slope-min 90.0 -> 95.0 (SOP-12 rev. 3)");
    EXPECT_EQ(PolicyChangeDetails(change),
              "Time: 2026-12-21 10:31:05\r\nUser: tech1\r\nComputer: LAPTOP-7\r\nReason: SOP-12 rev. 3\r\n"
              "ph.interval-days: none -> 180\r\nph.slope-min: 90.0 -> 95.0\r\n");
    // A problem takes the place of the list of changes, while the reason is still shown.
    change.problem = "the policy after the change cannot be read: the row: line 1: the file is empty";
    EXPECT_EQ(PolicyChangeWhat(change), change.problem + " (SOP-12 rev. 3)");
}

TEST(PolicyChanges, ACertificateIsFoundByItsNumberAsTyped) {
    CalibrationEvent calibration;
    calibration.place.eventId = "3f2504e0-4f89-41d3-9a0c-0305e82c3301";
    const std::string number = CertificateNumber(calibration.place.eventId);
    EXPECT_TRUE(IsCertificateOf(number, calibration));
    std::string typed = number;
    // tolower is defined only for values of unsigned char and EOF, so a plain char, which may be
    // negative, is converted first.
    for (char& c : typed) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_TRUE(IsCertificateOf(typed, calibration));
    // This has the look of a number but belongs to another certificate; the empty text below must
    // not match either.
    EXPECT_FALSE(IsCertificateOf("00000-00000", calibration));
    EXPECT_FALSE(IsCertificateOf("", calibration));
    // The number was taken from the id before it is cleared, so the text typed is still a real one
    // and only the event has changed.
    calibration.place.eventId.clear();
    EXPECT_FALSE(IsCertificateOf(number, calibration)) << "a calibration without an id has no certificate number";
}

}  // namespace
