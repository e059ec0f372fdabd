#include "sim/control_command.h"

#include <charconv>
#include <cmath>

namespace sim {
namespace {

std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view Space = " \t\r\n";
    const std::size_t first = text.find_first_not_of(Space);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(Space) - first + 1);
}

std::optional<double> ParseFinite(std::string_view text) {
    double number = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    if (text.empty() || error != std::errc{} || stop != end || !std::isfinite(number)) return std::nullopt;
    return number;
}

}  // namespace

std::optional<VoltageStep> ParseStep(std::string_view text) {
    const std::size_t at = text.find('@');
    const auto millivolts = ParseFinite(text.substr(0, at));
    if (!millivolts) return std::nullopt;
    VoltageStep step{static_cast<float>(*millivolts), std::chrono::milliseconds{0}};
    if (at == std::string_view::npos) return step;
    const auto seconds = ParseFinite(text.substr(at + 1));
    if (!seconds || *seconds < 0.0 || *seconds > 1.0e6) return std::nullopt;
    step.after = std::chrono::milliseconds{static_cast<long long>(std::llround(*seconds * 1000.0))};
    return step;
}

std::optional<float> ParseDrift(std::string_view text) {
    const auto drift = ParseFinite(text);
    if (!drift) return std::nullopt;
    return static_cast<float>(*drift);
}

std::optional<std::pair<std::string_view, std::string_view>> SplitAssignment(std::string_view text) {
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos || equals == 0) return std::nullopt;
    return std::pair{text.substr(0, equals), text.substr(equals + 1)};
}

ControlResult ApplyControlLine(Simulator& simulator, std::string_view line) {
    line = Trimmed(line);
    const std::size_t space = line.find(' ');
    const std::string_view word = line.substr(0, space);
    const std::string_view rest =
        space == std::string_view::npos ? std::string_view{} : Trimmed(line.substr(space));
    if (word.empty()) return {};
    if (word == "clear" && rest.empty()) {
        simulator.ClearFaults();
        return {};
    }
    if (word == "reopen" && rest.empty()) {
        if (!simulator.Reopen()) return {false, "cannot open a pseudo-terminal"};
        return {true, simulator.SlavePath()};
    }
    if (word == "fault") {
        const auto fault = ParseFault(rest);
        if (!fault) return {false, "bad fault: " + std::string(rest)};
        simulator.AddFault(*fault);
        return {};
    }
    if (word == "set") {
        const auto assignment = SplitAssignment(rest);
        if (!assignment || !simulator.SetValue(assignment->first, assignment->second)) {
            return {false, "bad setting: " + std::string(rest)};
        }
        return {};
    }
    if (word == "drift") {
        const auto drift = ParseDrift(rest);
        if (!drift) return {false, "bad drift: " + std::string(rest)};
        simulator.SetDrift(*drift);
        return {};
    }
    if (word == "step") {
        const auto step = ParseStep(rest);
        if (!step) return {false, "bad step: " + std::string(rest)};
        simulator.AddStep(*step);
        return {};
    }
    return {false, "unknown command: " + std::string(line)};
}

}  // namespace sim
