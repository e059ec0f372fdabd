#include "session/transmitter_session.h"

#include "history/history_location.h"
#include "link/transmitter_commands.h"

#include <algorithm>
#include <utility>

namespace {

// The view of a session that nothing shows.
class NoView final : public SessionView {};

NoView& Unseen() {
    static NoView none;
    return none;
}

// A batch of reads shows each value while the next request's answer is on
// the line (TransmitterLink::Defer); whatever is left shows when the batch
// ends, however it ends.
class ShownByTheEnd {
public:
    explicit ShownByTheEnd(TransmitterLink& batchLink) : link(batchLink) {}
    ~ShownByTheEnd() { link.RunDeferred(); }
    ShownByTheEnd(const ShownByTheEnd&) = delete;
    ShownByTheEnd& operator=(const ShownByTheEnd&) = delete;

private:
    TransmitterLink& link;
};

constexpr LiveValue EachLiveValue[] = {LiveValue::Voltage, LiveValue::Value, LiveValue::Ratio};

// A field is stale after a read that failed, until one answers; true when that changed.
bool Restaled(bool& stale, bool answered) {
    if (answered == !stale) return false;
    stale = !answered;
    return true;
}

std::uint8_t CodeOf(Command command) {
    return static_cast<std::uint8_t>(command);
}

}  // namespace

const ConnectPlan& WholeConnect() {
    // Made on first use: ConnectReads is another file's.
    static const ConnectPlan plan{ConnectReads, true, true};
    return plan;
}

const ConnectPlan& IdentityOnly() {
    static const ConnectPlan plan{{}, false, false};
    return plan;
}

TransmitterSession::TransmitterSession(const SessionClock& sessionClock) : clock(sessionClock), view(&Unseen()) {}

void TransmitterSession::SetView(SessionView* sessionView) {
    view = sessionView != nullptr ? sessionView : &Unseen();
}

void TransmitterSession::SetHistory(HistorySink* sink) {
    history = sink;
}

void TransmitterSession::SetDemonstrationPorts(std::function<bool(const std::string& port)> isDemonstration) {
    demonstrationPort = std::move(isDemonstration);
    status.demonstration = demonstrationPort && demonstrationPort(status.port);
}

EventPlace TransmitterSession::PlaceNow() const {
    EventPlace place = EventPlaceNow(status.port);
    place.demonstration = status.demonstration;
    return place;
}

std::string TransmitterSession::KnownText(WritableValue value) const {
    return known.count(value) != 0 ? WritableValueText(value, confirmed) : std::string();
}

ConnectReport TransmitterSession::Connect(const std::string& port, const ConnectPlan& plan) {
    status.phase = LinkPhase::Connecting;
    view->ConnectionChanged();
    status.port = port;
    status.demonstration = demonstrationPort && demonstrationPort(port);
    status.counting = true;
    status.swapNoticed = false;
    link.ResetCounts();
    answersSeen = 0;
    // What an earlier device confirmed is no value of this one.
    known.clear();
    historySerial.reset();
    failedPolls = 0;
    lastPlan = plan;
    // "Connecting to …" is shown while the identity's answer is on the
    // line: the connect holds the front end until it ends.
    view->StatusChanged(true);
    link.Defer([this] { view->PaintStatus(); });
    ConnectReport report;
    report.connection = ConnectTransmitter(link, port);
    if (report.connection.outcome == ConnectOutcome::Connected) {
        {
            const ShownByTheEnd shown(link);
            report.device.identity = report.connection.identity;
            link.Defer([this, device = report.device] { view->ShowValue(ConfigurationValue::Identity, device); });
            recordStart = CalibrationRecord{};
            recordStart.identity = report.connection.identity;
            status.phase = LinkPhase::Connected;
            status.identity = report.connection.identity;
            view->ConnectionChanged();
            if (status.reading) view->PollingChanged(true);
            ReadValuesOf(plan, report);
        }
        TakeInExchanges();
        return report;
    }
    if (report.connection.outcome == ConnectOutcome::Incompatible) view->Incompatible(report.connection.identity);
    // Nothing was sent where the port did not open.
    link.RunDeferred();
    for (const ConfigurationValue value :
         {ConfigurationValue::Identity, ConfigurationValue::Firmware, ConfigurationValue::SerialNumber}) {
        view->ClearValue(value);
    }
    status.phase = LinkPhase::NotConnected;
    TakeInExchanges();
    return report;
}

void TransmitterSession::ReadValuesOf(const ConnectPlan& plan, ConnectReport& report) {
    const ShownByTheEnd shown(link);
    MarkRead(ConfigurationValue::Identity, true);
    DeviceConfiguration& device = report.device;
    report.failures = ReadValues(link, plan.reads, device, [this, &device](ConfigurationValue value, bool answered) {
        if (answered) ShowRead(value, device);
        MarkRead(value, answered);
    });
    recordStart.firmware = device.firmware;
    recordStart.serialNumber = device.serialNumber;
    status.serialNumber = device.serialNumber;
    // The visit's time is the reads', before the poll.
    std::optional<VisitEvent> visit;
    if (plan.visit) {
        visit = VisitOfReads(device, plan.reads, report.failures);
        historySerial = visit->serialNumber;
    }
    if (plan.poll) report.live = Poll();
    if (visit && history != nullptr) history->Keep(*visit);
}

void TransmitterSession::ShowRead(ConfigurationValue value, const DeviceConfiguration& device) {
    if (value == ConfigurationValue::Identity) return;
    link.Defer([this, value, device] { view->ShowValue(value, device); });
    WritableValue writable{};
    if (!WritableOf(value, writable)) return;
    CopyMember(writable, device, confirmed);
    known.insert(writable);
}

LiveValues TransmitterSession::Poll() {
    LiveValues live;
    // A closed port sends nothing: the tick tells the ages.
    if (!link.IsOpen()) {
        status.liveFailing = true;
        return live;
    }
    if (PollValues(live) == PollEnd::AnotherTransmitter) {
        ConnectAnother();
        return live;
    }
    TakeInExchanges();
    return live;
}

TransmitterSession::PollEnd TransmitterSession::PollValues(LiveValues& live) {
    const ShownByTheEnd shown(link);
    const RequestWatch voltageWatch(link);
    float voltage = 0.0f;
    if (!GetVoltage(link, voltage)) {
        live.failures.push_back(voltageWatch.Failure(CodeOf(Command::Voltage), false));
        ++failedPolls;
        status.liveFailing = true;
        // Value and ratio follow the voltage's reading: none was taken.
        for (const LiveValue value : EachLiveValue) MarkRead(value, false);
        return PollEnd::Done;
    }
    if (failedPolls >= SilentPolls) {
        // After a silence another transmitter may answer: its values are no
        // reading of the one connected.
        std::int32_t serial = 0;
        if (!SerialNumber(link, serial)) return PollEnd::Done;
        if (serial != status.serialNumber) return PollEnd::AnotherTransmitter;
    }
    failedPolls = 0;
    MarkRead(LiveValue::Voltage, true);
    const double now = clock.Seconds();
    status.liveAnswered = true;
    status.liveFailing = false;
    status.lastLiveAnswerAt = now;
    live.voltage = voltage;
    link.Defer([this, voltage] { view->ShowLiveValue(LiveValue::Voltage, voltage); });
    const RequestWatch valueWatch(link);
    float value = 0.0f;
    const bool valueRead = GetValue(link, value);
    MarkRead(LiveValue::Value, valueRead);
    if (valueRead) {
        live.value = value;
        link.Defer([this, value] { view->ShowLiveValue(LiveValue::Value, value); });
    } else {
        live.failures.push_back(valueWatch.Failure(CodeOf(Command::Value), false));
    }
    const RequestWatch ratioWatch(link);
    float ratio = 0.0f;
    const bool ratioRead = GetRatio(link, ratio);
    MarkRead(LiveValue::Ratio, ratioRead);
    if (ratioRead) {
        live.ratioPercent = RatioPercent(ratio);
        view->ShowLiveValue(LiveValue::Ratio, *live.ratioPercent);
    } else {
        live.failures.push_back(ratioWatch.Failure(CodeOf(Command::Ratio), false));
    }
    view->LiveValuesRead(now, live);
    return PollEnd::Done;
}

void TransmitterSession::SetReading(bool on) {
    if (on == status.reading) return;
    status.reading = on;
    if (!on) {
        view->PollingChanged(false);
        view->StatusChanged(true);
        return;
    }
    status.readingSince = clock.Seconds();
    status.liveAnswered = false;
    status.liveFailing = false;
    // A lost port is polled again once it is taken up.
    if (status.phase != LinkPhase::Removed) view->PollingChanged(true);
    Poll();
}

void TransmitterSession::TakeInExchanges(bool ages) {
    if (Connected() && link.PortLost()) {
        // The link closed the port: nothing more is sent until it is taken up again.
        status.phase = LinkPhase::Removed;
        view->PollingChanged(false);
        view->ConnectionChanged();
    }
    // A connect under way keeps the fields as they were until it ends.
    const bool current = status.phase == LinkPhase::Connecting ? fieldsCurrent : Connected();
    if (current != fieldsCurrent) {
        fieldsCurrent = current;
        view->FieldsCurrentChanged();
    }
    const ExchangeCounts& counts = link.Counts();
    // The local time only when an answer came: the time zone's lookup is not free.
    const TimeStamp now = counts.answered != answersSeen ? clock.LocalTime() : TimeStamp{};
    ObserveExchanges(status, counts, answersSeen, now);
    answersSeen = counts.answered;
    view->StatusChanged(ages);
}

bool TransmitterSession::Tick() {
    TakeInExchanges(true);
    const bool lost = status.phase == LinkPhase::Removed;
    const bool silent = status.phase == LinkPhase::NoAnswer && !status.reading;
    const double now = clock.Seconds();
    if ((!lost && !silent) || now - lastTakeUp < TakeUpPeriodSeconds) return false;
    lastTakeUp = now;
    return true;
}

void TransmitterSession::TakeUp(bool held) {
    takeUpPending = false;
    if (status.phase != LinkPhase::Removed && status.phase != LinkPhase::NoAnswer) return;
    if (held || calibrating || searching) {
        takeUpPending = true;
        return;
    }
    // Opened afresh: behind the same name there may be a new device.
    if (!link.Open(status.port.c_str())) {
        TakeInExchanges();
        return;
    }
    const std::optional<std::string> identity = Identity(link);
    std::int32_t serial = 0;
    const bool answered = IsCompatibleIdentity(identity) && SerialNumber(link, serial);
    if (!answered) {
        // Nothing sent to a port that answers nothing while it was lost.
        if (status.phase == LinkPhase::Removed) link.Close();
        TakeInExchanges();
        return;
    }
    if (*identity != status.identity || serial != status.serialNumber) {
        ConnectAnother();
        return;
    }
    // The same transmitter: its configuration fields stay, "Read" goes on.
    status.phase = LinkPhase::Connected;
    failedPolls = 0;
    view->ConnectionChanged();
    TakeInExchanges();
    if (!status.reading) return;
    view->PollingChanged(true);
    Poll();
}

void TransmitterSession::ConnectAnother() {
    const std::string port = status.port;
    view->PortChosenAgain(port);
    Connect(port, lastPlan);
    if (!Connected()) return;
    status.swapNoticed = true;
    status.swapNoticedAt = clock.Seconds();
    view->StatusChanged(true);
}

void TransmitterSession::DropUnlistedPort() {
    link.DropUnlistedPort();
    TakeInExchanges();
}

WriteOutcome TransmitterSession::Write(WritableValue value, const DeviceConfiguration& wanted,
                                       DeviceConfiguration& echoed, const char* startedBy) {
    const WriteOutcome outcome = WriteValue(link, value, wanted, echoed);
    if (outcome.confirmed) {
        KeepWrite({value, &wanted, {}, true, &echoed, {}}, startedBy);
        Confirm(value, echoed);
        TakeInExchanges();
        return outcome;
    }
    KeepWrite({value, &wanted, {}, false, nullptr, WriteFailureOf(outcome.failure)}, startedBy);
    TakeInExchanges();
    // The field goes back to what the device holds, as far as the session knows.
    PutBack(value);
    return outcome;
}

void TransmitterSession::Confirm(WritableValue value, const DeviceConfiguration& echoed) {
    view->ShowValue(ValueOf(value), echoed);
    CopyMember(value, echoed, confirmed);
    known.insert(value);
    MarkRead(ValueOf(value), true);
}

void TransmitterSession::PutBack(WritableValue value) {
    if (known.count(value) != 0) {
        view->ShowValue(ValueOf(value), confirmed);
    } else {
        view->ClearValue(ValueOf(value));
    }
}

void TransmitterSession::KeepWrite(const WriteFacts& facts, const char* startedBy) {
    if (history == nullptr) return;
    WriteFacts kept = facts;
    if (kept.before.empty()) kept.before = KnownText(facts.value);
    history->Keep(WriteOf(PlaceNow(), historySerial, kept, startedBy));
}

VisitEvent TransmitterSession::VisitOfReads(const DeviceConfiguration& device, const std::vector<ConfigurationValue>& read,
                                       const std::vector<ValueReadFailure>& failures) const {
    // A value that was not asked for is kept as one that was not read.
    std::vector<ValueReadFailure> notRead = failures;
    for (const ConfigurationValue value : SaveReads) {
        if (value == ConfigurationValue::Identity) continue;
        if (std::find(read.begin(), read.end(), value) == read.end()) notRead.push_back({value, {}});
    }
    return ::VisitOf(PlaceNow(), device, notRead);
}

void TransmitterSession::KeepVisit(const DeviceConfiguration& device, const std::vector<ConfigurationValue>& read,
                                   const std::vector<ValueReadFailure>& failures) {
    const VisitEvent visit = VisitOfReads(device, read, failures);
    historySerial = visit.serialNumber;
    if (history != nullptr) history->Keep(visit);
}

void TransmitterSession::KeepCalibration(CalibrationRecord record) {
    record.identity = recordStart.identity;
    record.serialNumber = recordStart.serialNumber;
    record.firmware = recordStart.firmware;
    record.demonstration = status.demonstration;
    if (history != nullptr) history->Keep(CalibrationEvent{PlaceNow(), record});
    calibrationRecords.push_back(std::move(record));
}

DampingHold TransmitterSession::BeginCalibration() {
    calibrating = true;
    const std::uint32_t failedBefore = link.Counts().failed;
    const DampingHold hold = HoldDampingAtZero(link);
    if (hold.read && hold.saved != 0) {
        DeviceConfiguration wanted;
        DeviceConfiguration echoed;
        WriteFacts facts{WritableValue::Damping, &wanted, std::to_string(hold.saved), hold.zeroed, &echoed, {}};
        if (!hold.zeroed) facts.failure = FailureSince(failedBefore);
        KeepWrite(facts, WriteSource::CalibrationDamping);
    }
    // The damping shown stays the one that the calibration's end restores.
    if (hold.read) {
        confirmed.damping = hold.zeroed ? 0 : hold.saved;
        known.insert(WritableValue::Damping);
    }
    return hold;
}

std::optional<WriteFailure> TransmitterSession::EndCalibration(const DampingHold& hold) {
    const std::uint32_t failedBefore = link.Counts().failed;
    std::uint8_t echo = 0;
    const bool restored = RestoreDamping(link, hold, echo);
    DeviceConfiguration echoed;
    echoed.damping = echo;
    if (hold.saved != 0) {
        DeviceConfiguration wanted;
        wanted.damping = hold.saved;
        WriteFacts facts{WritableValue::Damping, &wanted, hold.zeroed ? "0" : std::string(), restored, &echoed, {}};
        if (!restored) facts.failure = FailureSince(failedBefore);
        KeepWrite(facts, WriteSource::CalibrationEnd);
    }
    if (restored && hold.saved != 0) Confirm(WritableValue::Damping, echoed);
    calibrating = false;
    TakeInExchanges();
    if (restored) return std::nullopt;
    PutBack(WritableValue::Damping);
    return FailureSince(failedBefore);
}

void TransmitterSession::BeginSearch() {
    searching = true;
    // The port in use is tried like any other.
    link.Close();
    status.phase = LinkPhase::NotConnected;
    view->ConnectionChanged();
    view->StatusChanged(true);
    view->PaintStatus();
}

WriteFailure TransmitterSession::FailureSince(std::uint32_t failedBefore) const {
    if (link.Counts().failed != failedBefore) return WriteFailureOf(link.Counts().lastFailure);
    // Nothing went out.
    return link.PortLost() ? WriteFailure::PortLost : WriteFailure::NotConnected;
}

void TransmitterSession::MarkRead(ConfigurationValue value, bool answered) {
    if (Restaled(staleValues[static_cast<std::size_t>(value)], answered)) view->StaleChanged(value);
}

void TransmitterSession::MarkRead(LiveValue value, bool answered) {
    if (Restaled(staleLive[static_cast<std::size_t>(value)], answered)) view->StaleChanged(value);
}
