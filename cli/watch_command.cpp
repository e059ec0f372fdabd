#include "cli/commands.h"
#include "cli/console.h"
#include "cli/exit_code.h"
#include "cli/number_argument.h"
#include "cli/output.h"
#include "cli/session.h"
#include "core/live_value_log.h"
#include "core/live_values.h"
#include "core/local_time.h"
#include "language/translation.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <optional>

namespace {

constexpr double DefaultIntervalSeconds = 1.0;
constexpr double ShortestIntervalSeconds = 0.1;
constexpr double LongestIntervalSeconds = 86400.0;

using Clock = std::chrono::steady_clock;

}  // namespace

int RunWatch(const CommandLine& line) {
    if (!line.words.empty()) {
        PrintMessage(Tr("watch takes no arguments but its options (see vq8ctl watch --help)"));
        return ExitUsage;
    }
    double interval = DefaultIntervalSeconds;
    if (const std::optional<std::string> given = line.Value("--interval")) {
        const std::optional<double> seconds = DecimalArgument(*given);
        if (!seconds || *seconds < ShortestIntervalSeconds || *seconds > LongestIntervalSeconds) {
            PrintMessage(Formatted(Tr("--interval \"%s\" is not a number of seconds from 0.1 to 86400"), given->c_str()));
            return ExitUsage;
        }
        interval = *seconds;
    }
    std::optional<std::uint64_t> count;
    if (const std::optional<std::string> given = line.Value("--count")) {
        count = CountArgument(*given);
        if (!count) {
            PrintMessage(Formatted(Tr("--count \"%s\" is not a whole number above 0"), given->c_str()));
            return ExitUsage;
        }
    }
    Session session(line);
    // The connect reads the identity alone; its visit is kept.
    if (const int connected = session.Connect(ConnectPlan{{}, false, true}); connected != ExitDone) return connected;
    TransmitterSession& device = session.Device();
    PrintResult(LiveValueHeader());
    bool answered = false;
    const Clock::time_point start = Clock::now();
    for (std::uint64_t poll = 0; !count || poll < *count; ++poll) {
        if (poll != 0) {
            // Each poll at its own tick from the start, so that the rows keep the pace.
            const auto tick = start + std::chrono::duration_cast<Clock::duration>(
                                          std::chrono::duration<double>(interval * static_cast<double>(poll)));
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(tick - Clock::now()).count();
            if (!Pause(static_cast<int>(wait > 0 ? wait : 0))) break;
        }
        if (Interrupted()) break;
        // A converter pulled and put back: the port is tried again as the
        // window tries it; a silent line is tried by the polls themselves.
        if (device.Tick() && device.Lost()) device.TakeUp(false);
        const LiveValues live = device.Poll();
        answered = answered || live.voltage.has_value();
        PrintResult(LiveValueRecord(TimeTextWithMilliseconds(LocalTimeNow()), live.voltage, live.value, live.ratioPercent));
    }
    if (!answered) {
        PrintMessage(Formatted(Tr("%s: no poll was answered"), session.Port().c_str()));
        return ExitDeviceFailed;
    }
    return ExitDone;
}
