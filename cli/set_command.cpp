#include "cli/commands.h"
#include "cli/exit_code.h"
#include "cli/output.h"
#include "cli/session.h"
#include "cli/writable_names.h"
#include "core/configuration_file.h"
#include "core/real_reading.h"
#include "core/configuration_values.h"
#include "core/value_writes.h"
#include "language/translation.h"

#include <optional>

namespace {

// The damping list offers 0 to 30.
std::optional<std::uint8_t> DampingOf(const std::string& text) {
    if (text.empty() || text.size() > 2) return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > MaxDamping) return std::nullopt;
    return static_cast<std::uint8_t>(value);
}

// Puts the text into `wanted`, as the window's field or list would take it.
bool TakeValue(WritableValue value, const std::string& text, DeviceConfiguration& wanted) {
    if (value == WritableValue::Damping) {
        const std::optional<std::uint8_t> damping = DampingOf(text);
        if (damping) wanted.damping = *damping;
        return damping.has_value();
    }
    const std::optional<float> real = RealToWrite(text);
    if (!real) return false;
    switch (value) {
    case WritableValue::Offset: wanted.offset = *real; break;
    case WritableValue::Slope: wanted.slope = *real; break;
    case WritableValue::Depth: wanted.depth = *real; break;
    case WritableValue::Min: wanted.min = *real; break;
    case WritableValue::Max: wanted.max = *real; break;
    case WritableValue::ProbeType:
    case WritableValue::Damping:
    case WritableValue::CalibrationDate: return false;
    }
    return true;
}

}  // namespace

int RunSet(const CommandLine& line) {
    if (line.words.size() != 2) {
        PrintMessage(Tr("set needs a NAME and a VALUE (see vq8ctl set --help)"));
        return ExitUsage;
    }
    const std::string& name = line.words[0];
    const std::string& text = line.words[1];
    const std::optional<WritableValue> value = SettableOfName(name);
    if (!value) {
        // TRANSLATORS: %s is the NAME typed; the names after the colon are typed as they are.
        PrintMessage(Formatted(Tr("\"%s\" is no value that set writes: damping, offset, slope, depth, min or max"),
                               name.c_str()));
        return ExitUsage;
    }
    DeviceConfiguration wanted;
    if (!TakeValue(*value, text, wanted)) {
        PrintMessage(*value == WritableValue::Damping
                         // TRANSLATORS: the value as typed; "damping" and %s before it are the NAME typed, as they are.
                         ? Formatted(Tr("damping \"%s\" is not a whole number from 0 to 30: nothing was written"),
                                     text.c_str())
                         : Formatted(Tr("%s \"%s\" is not a number: nothing was written"), name.c_str(), text.c_str()));
        return ExitUsage;
    }
    Session session(line);
    // For the history: whose value it is and what it was before (the write's own when read).
    const ConnectPlan reads{{ConfigurationValue::SerialNumber, ValueOf(*value)}, false, true};
    DeviceConfiguration echoed;
    WriteOutcome outcome;
    {
        // The visit and the write in one commit after the write (the disk never
        // stands between the reads and it), before the echo is shown.
        const CommandHistory::Action action = session.HistoryAction();
        if (const int connected = session.Connect(reads); connected != ExitDone) return connected;
        outcome = session.Device().Write(*value, wanted, echoed, session.StartedBy());
    }
    if (!outcome.confirmed) {
        // TRANSLATORS: %s is the NAME typed ("offset"), then why: "the set offset request: NAK".
        PrintMessage(Formatted(Tr("%s was not written: %s"), name.c_str(), FailureText(outcome.failure).c_str()));
        return ExitDeviceFailed;
    }
    PrintResult(EchoText(*value, echoed) + "\n");
    if (EchoMatches(*value, wanted, echoed)) return ExitDone;
    std::string asked = ShownText(ValueOf(*value), wanted);
    std::string got = ShownText(ValueOf(*value), echoed);
    if (asked == got) {
        // Apart in digits the field does not show.
        asked = ExactText(*value, wanted);
        got = ExactText(*value, echoed);
    }
    // TRANSLATORS: the NAME typed, the value the transmitter took and the value asked.
    PrintMessage(Formatted(Tr("%s: the transmitter took %s where %s was asked"), name.c_str(), got.c_str(), asked.c_str()));
    return ExitDeviceFailed;
}
