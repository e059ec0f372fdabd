#pragma once

#include "core/calibration_record.h"
#include "core/configuration_difference.h"
#include "core/configuration_file.h"
#include "core/configuration_values.h"
#include "core/damping_hold.h"
#include "core/live_values.h"
#include "core/transmitter_connection.h"
#include "core/unconfirmed_write.h"
#include "core/value_writes.h"
#include "history/history_recording.h"
#include "link/transmitter_link.h"
#include "session/connection_status.h"
#include "session/session_values.h"
#include "session/history_sink.h"
#include "session/session_clock.h"
#include "session/session_view.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

// What a connect reads after the identity, and what follows the reads.
struct ConnectPlan {
    std::vector<ConfigurationValue> reads;
    bool poll{};   // one poll after the reads
    bool visit{};  // the visit kept in the history (the values not in `reads` as not read)
};

// The window's connect, and vq8ctl read's: every value, one poll, the visit.
const ConnectPlan& WholeConnect();
// The identity alone; the command reads and keeps its visit itself.
const ConnectPlan& IdentityOnly();

// What a connect came to: the connect itself, the values read, their
// failures and the poll's values.
struct ConnectReport {
    Connection connection;
    DeviceConfiguration device;
    std::vector<ValueReadFailure> failures;
    LiveValues live;
};

// The session with the transmitter on one port, which both front ends drive
// and show: the connection's phase and the status texts' state, the device's
// identity and serial number, the values it last confirmed (read or
// echoed), which fields are stale, the failed polls in a row, when a lost or
// silent port is tried again and whether another transmitter answers there,
// a write the device did not confirm put back, the history events of its
// connects and writes, and the calibrations of the run. It owns the link,
// reads its clock, and tells its view what changed (SessionView); the front
// end keeps its controls, messages and timers.
class TransmitterSession {
public:
    explicit TransmitterSession(const SessionClock& sessionClock = SystemClock());
    TransmitterSession(const TransmitterSession&) = delete;
    TransmitterSession& operator=(const TransmitterSession&) = delete;

    // Null: none.
    void SetView(SessionView* sessionView);
    void SetHistory(HistorySink* sink);
    // Which port names are a demonstration transmitter's (the front end's
    // demo/): its history events and calibration records are marked as a
    // demonstration's, and the status bar calls it "Demo". None without.
    void SetDemonstrationPorts(std::function<bool(const std::string& port)> isDemonstration);

    TransmitterLink& Link() { return link; }
    const TransmitterLink& Link() const { return link; }

    // The state.
    const ConnectionStatus& Status() const { return status; }
    StatusTexts Texts() const { return StatusBarTexts(status, clock.Seconds()); }
    const std::string& Port() const { return status.port; }
    // The port chosen last is a demonstration transmitter's.
    bool Demonstration() const { return status.demonstration; }
    // Who, where and when an event at the port chosen happens now, marked
    // when it is a demonstration's.
    EventPlace PlaceNow() const;
    // A compatible transmitter answered on the open port (perhaps not its last exchange).
    bool Connected() const { return status.phase == LinkPhase::Connected || status.phase == LinkPhase::NoAnswer; }
    bool Lost() const { return status.phase == LinkPhase::Removed; }
    // The value's last read failed; its field shows the last value until one answers again.
    bool Stale(ConfigurationValue value) const { return staleValues[static_cast<std::size_t>(value)]; }
    bool Stale(LiveValue value) const { return staleLive[static_cast<std::size_t>(value)]; }
    // The fields show the connected device (not before the first connect,
    // after a failed one, after the port was lost).
    bool FieldsCurrent() const { return fieldsCurrent; }
    // The value's text as the device last confirmed it (read or echoed), empty when not known.
    std::string KnownText(WritableValue value) const;
    // The serial number that the history's events of this transmitter go under.
    const std::optional<std::int32_t>& HistorySerial() const { return historySerial; }
    const std::vector<CalibrationRecord>& CalibrationRecords() const { return calibrationRecords; }
    // A calibration or a search runs: no poll, no take-up.
    bool Busy() const { return calibrating || searching; }
    // A take-up was held off (TakeUp) and waits for the front end.
    bool TakeUpPending() const { return takeUpPending; }

    // Opens `port`, asks the identity and, for a compatible transmitter,
    // reads the plan's values, each shown while the next request's answer is
    // on the line.
    ConnectReport Connect(const std::string& port, const ConnectPlan& plan = WholeConnect());
    // One poll: voltage, then value and ratio. After SilentPolls failed
    // polls, an answer is first checked for another transmitter, which is
    // then connected as for a new choice.
    LiveValues Poll();
    // "Read" ticked or unticked: a tick polls at once.
    void SetReading(bool on);
    // Takes in what the link's transactions came to since the last call (the
    // front end's own uses of the link count too) and whether the port's
    // device was lost; the status ages move on only with `ages`.
    void TakeInExchanges(bool ages = false);
    // The once-a-second tick: takes in the exchanges, ages and all; true
    // when a lost port, or a silent one that no poll tries, is to be tried
    // again now (TakeUp), once each TakeUpPeriodSeconds.
    bool Tick();
    // Tries the port of a lost or silent link again: opens it afresh, asks
    // the identity and serial number; the same transmitter goes on as it
    // was, another one is connected as for a new choice. `held` (a dialog
    // of the front end is open), a calibration or a search keeps it pending.
    void TakeUp(bool held);
    // The port in use left the system's list: closed as lost.
    void DropUnlistedPort();

    // Writes the member of `wanted` that `value` names and keeps the write
    // in the history; a confirmed echo (in `echoed`) is shown and kept, an
    // unconfirmed write puts the field back to the value last confirmed.
    WriteOutcome Write(WritableValue value, const DeviceConfiguration& wanted, DeviceConfiguration& echoed,
                       const char* startedBy);
    // The device confirmed `value` (its member of `echoed`) in a write of the front end's own.
    void Confirm(WritableValue value, const DeviceConfiguration& echoed);
    // Keeps a write in the history, with the value before it as the session
    // knows it when `facts` names none.
    void KeepWrite(const WriteFacts& facts, const char* startedBy);
    // Keeps a visit of the connected transmitter: the values of `device`
    // that are in `read` and not in `failures`.
    void KeepVisit(const DeviceConfiguration& device, const std::vector<ConfigurationValue>& read,
                   const std::vector<ValueReadFailure>& failures);
    // Keeps a calibration's record, with the connected device's identity,
    // firmware and serial number put in (and whether it is a
    // demonstration's), in the history and the run's records.
    void KeepCalibration(CalibrationRecord record);

    // A calibration: the damping held at zero while it runs, no polls and no
    // take-ups; its end sets the damping back, the failure when that was not
    // confirmed (the damping then shows the value last confirmed).
    DampingHold BeginCalibration();
    std::optional<WriteFailure> EndCalibration(const DampingHold& hold);
    // A search of the ports: the port in use is closed and tried like any
    // other. The port it tries now, for the status bar (empty between searches).
    void BeginSearch();
    void SearchTries(const std::string& port) { searchedPort = port; }
    const std::string& SearchedPort() const { return searchedPort; }
    void EndSearch() {
        searching = false;
        searchedPort.clear();
    }

    // How often a lost or silent link is tried again, in seconds.
    static constexpr double TakeUpPeriodSeconds = 2.0;
    // Failed polls in a row after which an answer is checked for another transmitter.
    static constexpr int SilentPolls = 3;

private:
    enum class PollEnd { Done, AnotherTransmitter };
    void ReadValuesOf(const ConnectPlan& plan, ConnectReport& report);
    void ShowRead(ConfigurationValue value, const DeviceConfiguration& device);
    PollEnd PollValues(LiveValues& live);
    void ConnectAnother();
    void MarkRead(ConfigurationValue value, bool answered);
    void MarkRead(LiveValue value, bool answered);
    void PutBack(WritableValue value);
    // Why the write after `failedBefore` failed exchanges was not confirmed.
    WriteFailure FailureSince(std::uint32_t failedBefore) const;
    VisitEvent VisitOfReads(const DeviceConfiguration& device, const std::vector<ConfigurationValue>& read,
                       const std::vector<ValueReadFailure>& failures) const;

    const SessionClock& clock;
    SessionView* view;
    HistorySink* history{};
    TransmitterLink link;
    ConnectionStatus status;
    // The answers counted when the exchanges were last taken in.
    std::uint32_t answersSeen{};
    std::array<bool, ConfigurationValueCount> staleValues{};
    std::array<bool, LiveValueCount> staleLive{};
    bool fieldsCurrent{};
    // The values the device last confirmed, those of `known`.
    DeviceConfiguration confirmed;
    std::set<WritableValue> known;
    int failedPolls{};
    double lastTakeUp{};
    bool takeUpPending{};
    bool calibrating{};
    bool searching{};
    std::string searchedPort;
    // The last connect's plan, for a connect to another transmitter.
    ConnectPlan lastPlan;
    // What each calibration record starts from: identity, firmware, serial number.
    CalibrationRecord recordStart{};
    std::vector<CalibrationRecord> calibrationRecords;
    std::optional<std::int32_t> historySerial;
    std::function<bool(const std::string& port)> demonstrationPort;
};
