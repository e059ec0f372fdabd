#include "cli/commands.h"
#include "cli/console.h"
#include "cli/exit_code.h"
#include "cli/history_policy.h"
#include "cli/output.h"
#include "cli/record_appending.h"
#include "cli/session.h"
#include "cli/yes_no_question.h"
#include "core/calibration.h"
#include "core/calibration_quality.h"
#include "core/calibration_recording.h"
#include "core/calibration_verdict.h"
#include "core/damping_hold.h"
#include "core/local_time.h"
#include "core/point_stability.h"
#include "core/real_format.h"
#include "core/real_reading.h"
#include "core/standard_hint.h"
#include "core/unconfirmed_write.h"
#include "core/value_text.h"
#include "history/history_recording.h"
#include "language/translation.h"
#include "link/transmitter_commands.h"

#include "version.h"

#include <chrono>
#include <optional>
#include <vector>

namespace {

constexpr std::int32_t NormalDecimals = 2;

using Clock = std::chrono::steady_clock;

// Where the results go: standard output, or standard error while it carries JSON.
struct Report {
    bool json;
    void Line(const std::string& text) const {
        if (json) {
            PrintReportLine(text);
        } else {
            PrintResult(text + "\n");
        }
    }
};

std::optional<std::vector<float>> Standards(const CommandLine& line) {
    std::vector<float> normals;
    const auto found = line.options.find("--standard");
    if (found == line.options.end() || found->second.empty() || found->second.size() > 2) {
        PrintMessage(Tr("calibrate needs one --standard, or two for a two-point calibration (see vq8ctl calibrate --help)"));
        return std::nullopt;
    }
    for (const std::string& text : found->second) {
        float normal = 0.0f;
        if (!ReadRealFromText(text, normal)) {
            PrintMessage(Formatted(Tr("--standard \"%s\" is not a number"), text.c_str()));
            return std::nullopt;
        }
        normals.push_back(normal);
    }
    return normals;
}

// One calibration at the terminal, from the damping held at zero to the
// damping set back, whatever ends it.
class TerminalCalibration {
public:
    TerminalCalibration(const CommandLine& commandLine, Session& calibrationSession)
        : line(commandLine), session(calibrationSession), link(calibrationSession.Link()), report{commandLine.json} {}

    int Run(const std::vector<float>& normals);

private:
    int Prepare(std::size_t points);
    // Samples point `index` until its mean is taken; false when interrupted.
    bool TakePoint(std::int32_t index);
    int Finish();
    // Sets the damping back; false, with the message said, when it failed.
    bool RestoreDampingSaid();
    // The history of what Prepare read and held, and of the calibration's writes.
    void KeepPreparation(bool typeRead, std::uint8_t type, const RequestFailure& typeFailure, bool firmwareRead,
                         bool serialRead, const RequestFailure& holdFailure);
    void KeepCalibrationWrites(const CalibrationResult& result, std::uint32_t date, const CalibrationEchoes& echoes);
    enum class Interruption { BeforeSampling, WhileSampling, BeforeWriting };
    int EndInterrupted(Interruption when);

    const CommandLine& line;
    Session& session;
    TransmitterLink& link;
    Report report;
    DampingHold hold{};
    CalibrationState calibration{};
    PointSeries series{};
    PointJudgements judgements{};
    DeviceCalibration found{};
    std::uint16_t firmware{};
    std::int32_t serialNumber{};
};

int TerminalCalibration::Run(const std::vector<float>& normals) {
    if (const int prepared = Prepare(normals.size()); prepared != ExitDone) return prepared;
    // Each standard is checked before the probe goes into the first.
    for (std::size_t point = 0; point < normals.size(); ++point) {
        CalibrationState trial = calibration;
        if (trial.StartPoint(static_cast<std::int32_t>(point + 1), normals[point], true) != StartOutcome::Started) {
            // TRANSLATORS: the standard's value, the point (1 or 2) and the probe type ("pH").
            PrintMessage(Formatted(Tr("--standard %s is refused for point %d of a %s probe: nothing was written"),
                                   FormatReal(normals[point], NormalDecimals).c_str(), static_cast<int>(point + 1),
                                   Tr(ProbeTypeName(calibration.ProbeType()))));
            RestoreDampingSaid();
            return ExitUsage;
        }
    }
    for (std::size_t point = 0; point < normals.size(); ++point) {
        const auto index = static_cast<std::int32_t>(point + 1);
        session.ProbeIntoStandard(static_cast<double>(normals[point]));
        // TRANSLATORS: the standard's number (1 or 2) and its value.
        PrintReportLine(Formatted(Tr("Put the probe into standard %d (%s) and press Enter to start sampling."), index,
                                  FormatReal(normals[point], NormalDecimals).c_str()));
        if (!ReadInputLine()) {
            if (Interrupted()) return EndInterrupted(Interruption::BeforeSampling);
            PrintMessage(Tr("standard input ended before the sampling started: nothing was written"));
            RestoreDampingSaid();
            return ExitUsage;
        }
        calibration.StartPoint(index, normals[point], true);
        if (!TakePoint(index)) return EndInterrupted(Interruption::WhileSampling);
    }
    return Finish();
}

int TerminalCalibration::Prepare(std::size_t points) {
    // What the window does: the damping held, then the dialog's reads.
    const RequestWatch holdWatch(link);
    hold = HoldDampingAtZero(link);
    const RequestFailure holdFailure = holdWatch.Failure(static_cast<std::uint8_t>(Command::Damping), hold.read);
    std::uint8_t type = 0;
    const RequestWatch watch(link);
    if (!GetProbeType(link, type)) {
        const RequestFailure failure = watch.Failure(static_cast<std::uint8_t>(Command::ProbeType), false);
        KeepPreparation(false, type, failure, false, false, holdFailure);
        PrintMessage(Formatted(Tr("%s: nothing was written"), FailureText(failure).c_str()));
        RestoreDampingSaid();
        return ExitDeviceFailed;
    }
    calibration.SetProbeType(type);
    float voltage = 0.0f;
    GetVoltage(link, voltage);
    found = ReadDeviceCalibration(link);
    // The record names the transmitter as the window's does: from the connect's reads.
    const bool firmwareRead = FirmwareVersion(link, firmware);
    const bool serialRead = SerialNumber(link, serialNumber);
    KeepPreparation(true, type, {}, firmwareRead, serialRead, holdFailure);
    if (type == ProbeRedox && points == 2) {
        PrintMessage(Tr("a Redox probe is calibrated in one point: give one --standard"));
        RestoreDampingSaid();
        return ExitUsage;
    }
    calibration.SetSinglePoint(points == 1);
    // TRANSLATORS: the probe type ("pH") to calibrate, in one point or two.
    report.Line(Formatted(points == 1 ? Tr("Probe: %s, one point") : Tr("Probe: %s, two points"), Tr(ProbeTypeName(type))));
    return ExitDone;
}

bool TerminalCalibration::TakePoint(std::int32_t index) {
    series.Clear();
    judgements.figures[index - 1].reset();
    judgements.hints[index - 1] = {};
    StatusLine status;
    const Clock::time_point start = Clock::now();
    for (int tick = 1;; ++tick) {
        const auto next = start + std::chrono::milliseconds(CalibrationSamplingPeriodMs * tick);
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now()).count();
        if (!Pause(static_cast<int>(wait > 0 ? wait : 0))) return false;
        float voltage = 0.0f;
        if (!GetVoltage(link, voltage)) continue;
        series.Add(std::chrono::duration<double>(Clock::now() - start).count(), static_cast<double>(voltage));
        const std::optional<CompletedPoint> completed = calibration.AddSample(voltage);
        const std::optional<Stability> stability = JudgeStability(series.Samples(), calibration.ProbeType());
        const std::string figures = stability ? ", " + StabilityText(*stability) : std::string();
        // TRANSLATORS: a point's sampling as it goes: the point, the samples taken of all, the last voltage, then
        // ", Drift ..." when judged.
        status.Show(Formatted(Tr("Point %d: %d/%d samples, %s mV%s"), index, calibration.SampleCount(),
                              CalibrationState::SamplesPerPoint, FormatReal(voltage, VoltageDecimals).c_str(),
                              figures.c_str()));
        if (!completed) continue;
        status.End();
        judgements.figures[index - 1] = stability;
        const CalibrationPoint& point = calibration.Point(index);
        // TRANSLATORS: a point taken: its number, the standard's value and the mean voltage, then ", Drift ...".
        report.Line(Formatted(Tr("Point %d: standard %s, mean %s mV%s"), index, FormatReal(point.normal, NormalDecimals).c_str(),
                              FormatReal(point.voltage, VoltageDecimals).c_str(), figures.c_str()));
        if (calibration.ProbeType() == ProbePh) {
            StandardHint& hint = judgements.hints[index - 1];
            hint = CheckStandard(found, static_cast<double>(point.normal), static_cast<double>(point.voltage));
            const std::string text = HintText(hint, static_cast<double>(point.normal));
            if (!text.empty()) report.Line(text);
        }
        return true;
    }
}

int TerminalCalibration::Finish() {
    if (!calibration.PointsValid()) {
        PrintMessage(Tr("Calibration points error. Nothing was written."));
        RestoreDampingSaid();
        return ExitDeviceFailed;
    }
    const CalibrationResult result = calibration.ComputeCalibration();
    report.Line(ResultText(result, calibration.ProbeType()));
    const std::string quality = QualityText(result, calibration.ProbeType());
    if (!quality.empty()) report.Line(quality);
    if (calibration.ProbeType() == ProbePh && !calibration.SinglePoint() &&
        PointsTooClose(static_cast<double>(calibration.Point(1).normal), static_cast<double>(calibration.Point(2).normal))) {
        report.Line(Tr(PointsTooCloseText));
    }
    // The plant's limits: from the history's file, read only, with no request to the transmitter.
    const CurrentPolicyReading policy = PolicyOfHistory(line);
    // TRANSLATORS: why the history's policy cannot be read.
    if (!policy.problem.empty()) PrintMessage(Formatted(Tr("history: %s; the tool's defaults apply"), policy.problem.c_str()));
    const ProbeRules rules = RulesOf(policy.inForce.policy, calibration.ProbeType());
    const Verdict verdict = JudgeFigures(rules, ResultFigures(calibration, judgements, result));
    // TRANSLATORS: the verdict of the result, and of the calibration as found, against the plant's limits.
    report.Line(Formatted(Tr("Verdict: %s"), VerdictText(verdict, calibration.ProbeType()).c_str()));
    if (found.known) {
        const JudgedFigures asFound{calibration.ProbeType(), found.offset, found.slope, {}};
        report.Line(Formatted(Tr("As found: %s"), VerdictText(JudgeFigures(rules, asFound), calibration.ProbeType()).c_str()));
    }
    if (!line.Has("--yes")) {
        // A failing result is written only when the technician says so, knowing which limit it fails.
        const std::optional<bool> yes = AskYesNo(
            verdict.Passes() ? std::string(Tr("Write this calibration to the transmitter?")) : FailingWriteQuestion(verdict));
        if (!yes) {
            if (Interrupted()) return EndInterrupted(Interruption::BeforeWriting);
            PrintMessage(Tr("no answer to the question (--yes answers it): nothing was written"));
            RestoreDampingSaid();
            return ExitUsage;
        }
        if (!*yes) {
            PrintMessage(Tr("Nothing was written."));
            return RestoreDampingSaid() ? ExitDone : ExitDeviceFailed;
        }
    }
    const TimeStamp now = LocalTimeNow();
    const std::uint32_t date = CalibrationDate(static_cast<std::uint16_t>(now.year),
                                               static_cast<std::uint16_t>(now.month), static_cast<std::uint16_t>(now.day));
    const CalibrationEchoes echoes = WriteCalibration(link, result, date);
    CalibrationRecord record = MakeCalibrationRecord(TimeText(now), calibration, judgements, found, result, echoes);
    record.identity = session.Identity();
    record.serialNumber = serialNumber;
    record.firmware = firmware;
    record.demonstration = session.Device().Demonstration();
    {
        // The three writes and the record in one commit, before the echoes are shown.
        const CommandHistory::Action action = session.HistoryAction();
        KeepCalibrationWrites(result, date, echoes);
        JudgeRecord(record, policy.inForce);
        session.KeepCalibration(record);
    }
    if (echoes.offsetWritten) report.Line("offset = " + FormatReal(echoes.offset, OffsetDecimals));
    if (echoes.slopeWritten) report.Line("slope = " + FormatReal(echoes.slope, SlopeDecimals));
    if (echoes.dateWritten) report.Line("calibration date = " + DateText(echoes.date));
    int code = ExitDone;
    const bool complete = echoes.offsetWritten && echoes.slopeWritten && echoes.dateWritten;
    if (!complete) {
        PrintMessage(Tr("The calibration was not completely written to the transmitter."));
        code = ExitDeviceFailed;
    } else {
        if (result.outOfRange) PrintMessage(Tr(OutOfRangeText));
        // Written, but a rule of the plant is not met.
        if (!record.leftPasses) code = ExitRuleNotMet;
    }
    if (!RestoreDampingSaid()) code = ExitDeviceFailed;
    if (line.json) PrintResult(CalibrationRecordsJson({record}, VQ8_VERSION_TEXT));
    if (const std::optional<std::string> file = line.Value("--record")) {
        if (const std::optional<std::string> error = AppendRecord(*file, record, VQ8_VERSION_TEXT)) {
            PrintMessage(Formatted(Tr("%s: the calibration record could not be written: %s"), file->c_str(), error->c_str()));
            code = code == ExitDone || code == ExitRuleNotMet ? ExitUsage : code;
        }
    }
    return code;
}

void TerminalCalibration::KeepPreparation(bool typeRead, std::uint8_t type, const RequestFailure& typeFailure,
                                          bool firmwareRead, bool serialRead, const RequestFailure& holdFailure) {
    using V = ConfigurationValue;
    DeviceConfiguration device;
    device.identity = session.Identity();
    device.damping = hold.saved;
    device.probeType = type;
    device.offset = found.offset;
    device.slope = found.slope;
    device.calibrationDate = found.date;
    device.firmware = firmware;
    device.serialNumber = serialNumber;
    std::vector<ValueReadFailure> failed;
    if (!hold.read) failed.push_back({V::Damping, holdFailure});
    std::vector<V> reads = {V::Damping, V::ProbeType};
    if (!typeRead) {
        failed.push_back({V::ProbeType, typeFailure});
    } else {
        for (const V value : {V::Offset, V::Slope, V::CalibrationDate, V::Firmware, V::SerialNumber}) reads.push_back(value);
        // The calibration as found is known whole or not at all.
        if (!found.known) {
            for (const V value : {V::Offset, V::Slope, V::CalibrationDate}) failed.push_back({value, {}});
        }
        if (!firmwareRead) failed.push_back({V::Firmware, {}});
        if (!serialRead) failed.push_back({V::SerialNumber, {}});
    }
    session.KeepVisit(device, reads, failed);
    if (!hold.read || hold.saved == 0) return;
    DeviceConfiguration zero;
    WriteFacts facts{WritableValue::Damping, &zero, std::to_string(hold.saved), hold.zeroed, &zero, {}};
    if (!hold.zeroed) facts.failure = WriteFailureOf(holdFailure);
    session.KeepWrite(facts);
}

void TerminalCalibration::KeepCalibrationWrites(const CalibrationResult& result, std::uint32_t date,
                                                const CalibrationEchoes& echoes) {
    DeviceConfiguration wanted;
    wanted.offset = result.offset;
    wanted.slope = result.slope;
    wanted.calibrationDate = date;
    DeviceConfiguration echoed;
    echoed.offset = echoes.offset;
    echoed.slope = echoes.slope;
    echoed.calibrationDate = echoes.date;
    DeviceConfiguration before;
    before.offset = found.offset;
    before.slope = found.slope;
    before.calibrationDate = found.date;
    const struct {
        WritableValue value;
        bool written;
    } writes[] = {{WritableValue::Offset, echoes.offsetWritten},
                  {WritableValue::Slope, echoes.slopeWritten},
                  {WritableValue::CalibrationDate, echoes.dateWritten}};
    for (const auto& write : writes) {
        session.KeepWrite({write.value, &wanted, found.known ? WritableValueText(write.value, before) : std::string(),
                           write.written, &echoed, {}});
    }
}

bool TerminalCalibration::RestoreDampingSaid() {
    const RequestWatch watch(link);
    std::uint8_t echo = 0;
    const bool restored = RestoreDamping(link, hold, echo);
    if (hold.saved != 0) {
        DeviceConfiguration wanted;
        wanted.damping = hold.saved;
        DeviceConfiguration echoed;
        echoed.damping = echo;
        WriteFacts facts{WritableValue::Damping, &wanted, hold.zeroed ? "0" : std::string(), restored, &echoed, {}};
        if (!restored) facts.failure = WriteFailureOf(watch.Failure(static_cast<std::uint8_t>(Command::Damping), true));
        session.KeepWrite(facts);
    }
    if (restored) return true;
    // TRANSLATORS: the damping held at 0 while the calibration sampled, and why it was not set back.
    PrintMessage(Formatted(Tr("the damping was not set back to %d: %s"), static_cast<int>(hold.saved),
                           FailureText(watch.Failure(static_cast<std::uint8_t>(Command::Damping), true)).c_str()));
    return false;
}

int TerminalCalibration::EndInterrupted(Interruption when) {
    PrintReportLine("");
    switch (when) {
    case Interruption::BeforeSampling: PrintMessage(Tr("interrupted before sampling: no calibration was written")); break;
    case Interruption::WhileSampling: PrintMessage(Tr("interrupted while sampling: no calibration was written")); break;
    case Interruption::BeforeWriting: PrintMessage(Tr("interrupted before writing: no calibration was written")); break;
    }
    RestoreDampingSaid();
    return ExitInterrupted;
}

}  // namespace

int RunCalibrate(const CommandLine& line) {
    if (!line.words.empty()) {
        PrintMessage(Tr("calibrate takes no arguments but its options (see vq8ctl calibrate --help)"));
        return ExitUsage;
    }
    const std::optional<std::vector<float>> normals = Standards(line);
    if (!normals) return ExitUsage;
    if (const std::optional<std::string> file = line.Value("--record")) {
        if (const std::optional<std::string> problem = RecordFileProblem(*file)) {
            PrintMessage(Formatted(Tr("%s: %s: nothing was calibrated"), file->c_str(), problem->c_str()));
            return ExitUsage;
        }
    }
    Session session(line);
    if (const int connected = session.Connect(); connected != ExitDone) return connected;
    TerminalCalibration calibration(line, session);
    return calibration.Run(*normals);
}
