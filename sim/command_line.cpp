#include "sim/command_line.h"

#include <charconv>

#include "sim/control_command.h"
#include "sim/transmitter_model.h"

namespace sim {
namespace {

template <typename Number>
std::optional<Number> ParseNumber(std::string_view text) {
    Number number{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    if (text.empty() || error != std::errc{} || stop != end) return std::nullopt;
    return number;
}

bool TakesValue(std::string_view option) {
    return option == "--set" || option == "--fault" || option == "--turnaround" || option == "--latency" ||
           option == "--noise" || option == "--seed" || option == "--drift" || option == "--step";
}

// Applies one option with its value; false when the value is wrong.
bool ApplyValue(CommandLine& line, std::string_view option, std::string_view value) {
    if (option == "--set") {
        const auto assignment = SplitAssignment(value);
        TransmitterModel model(line.options.values);
        if (!assignment || !model.SetValue(assignment->first, assignment->second)) return false;
        line.options.values = model.Values();
        return true;
    }
    if (option == "--fault") {
        const auto fault = ParseFault(value);
        if (fault) line.faults.push_back(*fault);
        return fault.has_value();
    }
    if (option == "--turnaround") {
        const auto milliseconds = ParseNumber<unsigned>(value);
        if (milliseconds) line.options.turnaround = std::chrono::milliseconds{*milliseconds};
        return milliseconds.has_value();
    }
    if (option == "--latency") {
        const auto milliseconds = ParseNumber<unsigned>(value);
        if (milliseconds) line.options.latency = std::chrono::milliseconds{*milliseconds};
        return milliseconds.has_value();
    }
    if (option == "--noise") {
        const auto millivolts = ParseNumber<float>(value);
        if (millivolts) line.options.noiseMillivolts = *millivolts;
        return millivolts.has_value();
    }
    if (option == "--drift") {
        const auto drift = ParseDrift(value);
        if (drift) line.options.driftMillivoltsPerMinute = *drift;
        return drift.has_value();
    }
    if (option == "--step") {
        const auto step = ParseStep(value);
        if (step) line.options.steps.push_back(*step);
        return step.has_value();
    }
    const auto seed = ParseNumber<std::uint32_t>(value);
    if (seed) line.options.noiseSeed = *seed;
    return seed.has_value();
}

}  // namespace

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string_view>& arguments,
                                            std::string& error) {
    CommandLine line;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        std::string_view option = arguments[index];
        std::optional<std::string_view> value;
        if (const std::size_t equals = option.find('='); equals != std::string_view::npos) {
            value = option.substr(equals + 1);
            option = option.substr(0, equals);
        }
        if (TakesValue(option)) {
            if (!value && index + 1 < arguments.size()) value = arguments[++index];
            if (!value) {
                error = std::string(option) + " needs a value";
                return std::nullopt;
            }
            if (!ApplyValue(line, option, *value)) {
                error = "bad value for " + std::string(option) + ": " + std::string(*value);
                return std::nullopt;
            }
        } else if (value) {
            error = std::string(option) + " takes no value";
            return std::nullopt;
        } else if (option == "--pace") {
            line.options.pace = true;
        } else if (option == "--trace") {
            line.trace = true;
        } else if (option == "--no-stdin") {
            line.readStdin = false;
        } else if (option == "--help" || option == "-h") {
            line.help = true;
        } else {
            error = "unknown option: " + std::string(option);
            return std::nullopt;
        }
    }
    return line;
}

std::string UsageText() {
    return "Usage: vq8sim [options]\n"
           "Simulates a VQ8 transmitter on a new pseudo-terminal. The first line on\n"
           "stdout is the terminal's path. Serves until SIGTERM, SIGINT or the end of\n"
           "stdin; each stdin line is a command: fault FAULT | clear | set NAME=VALUE |\n"
           "drift MV | step MV[@SECONDS] | reopen (serve on a new terminal, whose path\n"
           "is printed).\n"
           "\n"
           "  --set NAME=VALUE  start value, repeatable: identity, firmware, serial,\n"
           "                    output, probe, damping, date (YYYY-MM-DD), min, max,\n"
           "                    offset, slope, depth, voltage\n"
           "  --fault FAULT     fault, repeatable: KIND[:MS][@CODE][xN] with KIND one of\n"
           "                    silence nak checksum length overlong garbage split:MS\n"
           "                    delay:MS echo hangup; CODE a number or value name\n"
           "  --pace            9600-baud timing in both directions\n"
           "  --turnaround MS   pause between a request and its answer\n"
           "  --latency MS      a USB converter's latency timer: answer bytes held MS ms\n"
           "  --noise MV        noise amplitude on each voltage reading\n"
           "  --seed N          seed of the noise (default 1)\n"
           "  --drift MV        the voltage drifts by MV mV per minute from the start\n"
           "  --step MV[@S]     the voltage jumps by MV mV, S seconds after the start\n"
           "                    (0 without), repeatable\n"
           "  --trace           trace lines on stdout after the path\n"
           "  --no-stdin        ignore stdin; serve until SIGTERM or SIGINT\n"
           "  --help            this text\n";
}

}  // namespace sim
