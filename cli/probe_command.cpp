#include "cli/commands.h"
#include "cli/exit_code.h"
#include "cli/output.h"
#include "cli/session.h"
#include "cli/writable_names.h"
#include "core/probe_change.h"
#include "core/probe_defaults.h"
#include "core/value_text.h"
#include "language/translation.h"
#include "link/transmitter_commands.h"

#include "core/unconfirmed_write.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace {

bool SameLetters(const std::string& a, const char* b) {
    const std::string other = b;
    if (a.size() != other.size()) return false;
    for (std::size_t index = 0; index < a.size(); ++index) {
        if (std::tolower(static_cast<unsigned char>(a[index])) != std::tolower(static_cast<unsigned char>(other[index]))) {
            return false;
        }
    }
    return true;
}

// What a probe change writes, in its order, and what is read before it
// for the history besides the type.
const WritableValue ProbeWrites[] = {WritableValue::ProbeType, WritableValue::Offset, WritableValue::Slope,
                                     WritableValue::Min,       WritableValue::Max,    WritableValue::CalibrationDate};
const std::vector<ConfigurationValue> BeforeReads = {ConfigurationValue::SerialNumber, ConfigurationValue::CalibrationDate,
                                                     ConfigurationValue::Offset,       ConfigurationValue::Slope,
                                                     ConfigurationValue::Min,          ConfigurationValue::Max};

// The probe type code of a name, in any case: "pH", "redox", ...
std::optional<std::uint8_t> ProbeTypeOf(const std::string& name) {
    for (std::size_t code = 0; code < ProbeTypeNames.size(); ++code) {
        if (SameLetters(name, ProbeTypeNames[code])) return static_cast<std::uint8_t>(code);
    }
    return std::nullopt;
}

}  // namespace

int RunProbe(const CommandLine& line) {
    if (line.words.size() != 1) {
        // TRANSLATORS: the types are typed as they are.
        PrintMessage(Tr("probe needs a TYPE: pH, Redox, Chlorine or Oxygen (see vq8ctl probe --help)"));
        return ExitUsage;
    }
    const std::optional<std::uint8_t> type = ProbeTypeOf(line.words[0]);
    const ProbeDefaults* defaults = type ? ProbeDefaultsOf(*type) : nullptr;
    if (defaults == nullptr) {
        PrintMessage(Formatted(Tr("\"%s\" is no probe type: pH, Redox, Chlorine or Oxygen"), line.words[0].c_str()));
        return ExitUsage;
    }
    Session session(line);
    if (const int connected = session.Connect(); connected != ExitDone) return connected;
    // As the probe dialog: the type is read first, and nothing is written without it.
    std::uint8_t current = 0;
    const RequestWatch watch(session.Link());
    DeviceConfiguration device;
    device.identity = session.Identity();
    if (!GetProbeType(session.Link(), current)) {
        const RequestFailure failure = watch.Failure(static_cast<std::uint8_t>(Command::ProbeType), false);
        session.KeepVisit(device, {ConfigurationValue::ProbeType}, {{ConfigurationValue::ProbeType, failure}});
        // TRANSLATORS: %s is how a request failed: "the probe type request: no answer".
        PrintMessage(Formatted(Tr("%s: nothing was written"), FailureText(failure).c_str()));
        return ExitDeviceFailed;
    }
    device.probeType = current;
    // For the history: whose values they are and what each was before.
    const std::vector<ValueReadFailure> failed = ReadValues(session.Link(), BeforeReads, device);
    std::vector<ConfigurationValue> reads = BeforeReads;
    reads.push_back(ConfigurationValue::ProbeType);
    ProbeChange change;
    {
        // The visit, the type and its defaults in one commit, after the
        // writes and before their echoes are shown.
        const CommandHistory::Action action = session.HistoryAction();
        session.KeepVisit(device, reads, failed);
        change = ChangeProbeType(session.Link(), *type, *defaults);
        for (const WritableValue written : ProbeWrites) {
            const bool confirmed =
                std::find(change.confirmed.begin(), change.confirmed.end(), written) != change.confirmed.end();
            const bool before = std::none_of(failed.begin(), failed.end(), [written](const ValueReadFailure& f) {
                return f.value == ValueOf(written);
            });
            WriteFacts facts{written, &change.wanted, before ? WritableValueText(written, device) : std::string(),
                             confirmed, &change.echoed, {}};
            for (const ValueWriteFailure& failure : change.failures) {
                if (failure.value == written) facts.failure = WriteFailureOf(failure.failure);
            }
            session.KeepWrite(facts);
        }
    }
    std::string echoes;
    for (const WritableValue value : change.confirmed) echoes += EchoText(value, change.echoed) + "\n";
    PrintResult(echoes);
    if (change.Complete()) return ExitDone;
    PrintMessage(Tr("The probe parameters were not completely written to the transmitter."));
    for (const ValueWriteFailure& failure : change.failures) PrintMessage(FailureText(failure.failure));
    return ExitDeviceFailed;
}
