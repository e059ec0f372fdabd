#include "sim/fault.h"

#include <array>
#include <charconv>
#include <utility>

#include "sim/command_table.h"

namespace sim {
namespace {

constexpr std::array<std::pair<FaultKind, std::string_view>, 10> KindNames{{
    {FaultKind::Silence, "silence"},
    {FaultKind::Nak, "nak"},
    {FaultKind::Checksum, "checksum"},
    {FaultKind::Length, "length"},
    {FaultKind::Overlong, "overlong"},
    {FaultKind::Garbage, "garbage"},
    {FaultKind::Split, "split"},
    {FaultKind::Delay, "delay"},
    {FaultKind::Echo, "echo"},
    {FaultKind::Hangup, "hangup"},
}};

bool TakesMilliseconds(FaultKind kind) {
    return kind == FaultKind::Split || kind == FaultKind::Delay;
}

std::optional<int> ParseCount(std::string_view digits) {
    int number = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, number);
    if (digits.empty() || error != std::errc{} || stop != end || number < 0) return std::nullopt;
    return number;
}

std::optional<int> ParseCode(std::string_view text) {
    if (const auto command = FindCommand(text)) return command->code;
    const auto number = ParseCount(text);
    if (!number || *number > 255) return std::nullopt;
    return number;
}

// Splits "text<mark>tail" at the last mark; empty tail when there is none.
std::string_view CutTail(std::string_view& text, char mark) {
    const std::size_t at = text.rfind(mark);
    if (at == std::string_view::npos) return {};
    std::string_view tail = text.substr(at + 1);
    text = text.substr(0, at);
    return tail;
}

}  // namespace

std::optional<Fault> ParseFault(std::string_view text) {
    Fault fault;
    // "xN" at the end; "max" ends in x too, so only an x followed by digits counts.
    const std::size_t x = text.rfind('x');
    if (x != std::string_view::npos && x + 1 < text.size()) {
        const auto count = ParseCount(text.substr(x + 1));
        if (count) {
            if (*count == 0) return std::nullopt;
            fault.count = *count;
            text = text.substr(0, x);
        }
    }
    if (text.find('@') != std::string_view::npos) {
        const auto code = ParseCode(CutTail(text, '@'));
        if (!code) return std::nullopt;
        fault.code = *code;
    }
    const bool hasMilliseconds = text.find(':') != std::string_view::npos;
    const std::string_view milliseconds = CutTail(text, ':');
    bool known = false;
    for (const auto& [kind, name] : KindNames) {
        if (name == text) {
            fault.kind = kind;
            known = true;
        }
    }
    if (!known || hasMilliseconds != TakesMilliseconds(fault.kind)) return std::nullopt;
    if (hasMilliseconds) {
        const auto number = ParseCount(milliseconds);
        if (!number) return std::nullopt;
        fault.milliseconds = *number;
    }
    return fault;
}

std::string FaultText(const Fault& fault) {
    std::string text;
    for (const auto& [kind, name] : KindNames) {
        if (kind == fault.kind) text = name;
    }
    if (TakesMilliseconds(fault.kind)) text += ":" + std::to_string(fault.milliseconds);
    if (fault.code >= 0) text += "@" + std::to_string(fault.code);
    if (fault.count >= 0) text += "x" + std::to_string(fault.count);
    return text;
}

}  // namespace sim
