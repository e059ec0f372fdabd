#include "sim/control_command.h"

namespace sim {
namespace {

std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view Space = " \t\r\n";
    const std::size_t first = text.find_first_not_of(Space);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(Space) - first + 1);
}

}  // namespace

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
    return {false, "unknown command: " + std::string(line)};
}

}  // namespace sim
