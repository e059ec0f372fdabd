#include "link/transaction_text.h"

#include "language/translation.h"
#include "link/transmitter_commands.h"

#include <cstdio>
#include <cstring>

namespace {

// Data bytes of a frame: after 01, code, N of a request; after 06, N of an answer.
constexpr std::uint32_t RequestDataStart = 3;
constexpr std::uint32_t AnswerDataStart = 2;

enum class WireKind { Text, Version, Integer, Real, Byte, Date };

struct CommandInfo {
    Command code;
    const char* name;
    WireKind kind;
    std::uint32_t width;
};

constexpr CommandInfo Commands[] = {
    // TRANSLATORS: the values' names inside a sentence ("the offset request: no
    // answer", "Offset was not written"), lower case where the language writes
    // them so; min and max are the measuring range's.
    {Command::Identity, TrCNoop("value name", "identity"), WireKind::Text, 8},
    {Command::FirmwareVersion, TrCNoop("value name", "firmware"), WireKind::Version, 2},
    {Command::SerialNumber, TrCNoop("value name", "serial number"), WireKind::Integer, 4},
    {Command::Voltage, TrCNoop("value name", "voltage"), WireKind::Real, 4},
    {Command::Value, TrCNoop("value name", "value"), WireKind::Real, 4},
    {Command::Ratio, TrCNoop("value name", "ratio"), WireKind::Real, 4},
    {Command::OutputType, TrCNoop("value name", "output type"), WireKind::Byte, 1},
    {Command::ProbeType, TrCNoop("value name", "probe type"), WireKind::Byte, 1},
    {Command::Damping, TrCNoop("value name", "damping"), WireKind::Byte, 1},
    {Command::CalibrationDate, TrCNoop("value name", "calibration date"), WireKind::Date, 4},
    {Command::Min, TrCNoop("value name", "min"), WireKind::Real, 4},
    {Command::Max, TrCNoop("value name", "max"), WireKind::Real, 4},
    {Command::Offset, TrCNoop("value name", "offset"), WireKind::Real, 4},
    {Command::Slope, TrCNoop("value name", "slope"), WireKind::Real, 4},
    {Command::Depth, TrCNoop("value name", "depth"), WireKind::Real, 4},
};

const CommandInfo* Find(std::uint8_t code) {
    for (const CommandInfo& info : Commands) {
        if (static_cast<std::uint8_t>(info.code) == code) return &info;
    }
    return nullptr;
}

std::uint32_t LittleEndian(const std::uint8_t* bytes, std::uint32_t count) {
    std::uint32_t value = 0;
    for (std::uint32_t i = count; i > 0; --i) value = value << 8 | bytes[i - 1];
    return value;
}

std::string Quoted(const std::uint8_t* bytes, std::uint32_t count) {
    std::string text = "\"";
    for (std::uint32_t i = 0; i < count && bytes[i] != 0; ++i) {
        char escaped[8];
        if (bytes[i] >= 0x20 && bytes[i] < 0x7F && bytes[i] != '"' && bytes[i] != '\\') {
            text += static_cast<char>(bytes[i]);
        } else {
            std::snprintf(escaped, sizeof escaped, "\\x%02X", bytes[i]);
            text += escaped;
        }
    }
    return text + "\"";
}

// The value of `info`'s kind held in `bytes`, which are `info.width` long.
std::string ValueText(const CommandInfo& info, const std::uint8_t* bytes) {
    char text[32];
    const std::uint32_t raw = LittleEndian(bytes, info.width);
    switch (info.kind) {
    case WireKind::Text: return Quoted(bytes, info.width);
    case WireKind::Version: std::snprintf(text, sizeof text, "%X.%02X", raw >> 8, raw & 0xFFu); break;
    case WireKind::Integer: std::snprintf(text, sizeof text, "%ld", static_cast<long>(static_cast<std::int32_t>(raw))); break;
    case WireKind::Byte: std::snprintf(text, sizeof text, "%u", raw); break;
    case WireKind::Date:
        // Day, month, year in packed BCD: 15 03 24 20 is 2024-03-15.
        std::snprintf(text, sizeof text, "%02X%02X-%02X-%02X", bytes[3], bytes[2], bytes[1], bytes[0]);
        break;
    case WireKind::Real: {
        float real = 0.0f;
        std::memcpy(&real, &raw, sizeof real);
        std::snprintf(text, sizeof text, "%.7g", static_cast<double>(real));
        break;
    }
    }
    return text;
}

}  // namespace

std::string CommandName(std::uint8_t code) {
    const CommandInfo* info = Find(code);
    return info != nullptr ? info->name : "code " + std::to_string(code);
}

const char* OutcomeText(TransactionOutcome outcome) {
    switch (outcome) {
    case TransactionOutcome::Answered: return "";
    // TRANSLATORS: how an exchange with the transmitter failed; NAK is the
    // transmitter's refusal, a protocol's name.
    case TransactionOutcome::NoAnswer: return TrNoop("no answer");
    case TransactionOutcome::BadChecksum: return TrNoop("bad checksum");
    case TransactionOutcome::Nak: return TrNoop("NAK");
    case TransactionOutcome::WrongLength: return TrNoop("wrong length");
    case TransactionOutcome::UnexpectedStart: return TrNoop("not an answer");
    case TransactionOutcome::PortLost: return TrNoop("port lost");
    }
    return "";
}

std::string ShownCommandName(std::uint8_t code) {
    const CommandInfo* info = Find(code);
    if (info != nullptr) return TrC(ValueNameContext, info->name);
    // TRANSLATORS: a request of the transmitter's protocol that the tool does not use, by its number.
    return Formatted(Tr("code %u"), static_cast<unsigned>(code));
}

const char* ShownOutcomeText(TransactionOutcome outcome) {
    const char* text = OutcomeText(outcome);
    return *text == '\0' ? text : Tr(text);
}

std::string LossText(const SerialLoss& loss) {
    const char* what = "";
    switch (loss.kind) {
    case SerialLossKind::None: return "";
    case SerialLossKind::HungUp: return "hung up";
    case SerialLossKind::Unlisted: return "no longer listed";
    case SerialLossKind::ReadFailed: what = "read failed"; break;
    case SerialLossKind::WriteFailed: what = "write failed"; break;
    case SerialLossKind::StatusFailed: what = "line status failed"; break;
    }
    return std::string(what) + ", error " + std::to_string(loss.error);
}

std::string HexBytes(const std::uint8_t* bytes, std::uint32_t count) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(count * 3);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (i > 0) text += ' ';
        text += Digits[bytes[i] >> 4];
        text += Digits[bytes[i] & 0xF];
    }
    return text;
}

std::string AnswerText(const LinkTransaction& transaction) {
    const std::string bytes = HexBytes(transaction.answer, transaction.answerSize);
    if (transaction.outcome == TransactionOutcome::Answered) return bytes;
    std::string text = OutcomeText(transaction.outcome);
    if (transaction.outcome == TransactionOutcome::PortLost) text += ": " + LossText(transaction.loss);
    if (!bytes.empty()) text += " (" + bytes + ")";
    return text;
}

std::string DescribeTransaction(const LinkTransaction& transaction) {
    const CommandInfo* info = Find(transaction.code);
    const bool answered = transaction.outcome == TransactionOutcome::Answered;
    const std::string name = CommandName(transaction.code);
    if (!transaction.isSet) {
        if (!answered || info == nullptr || transaction.answerSize != AnswerDataStart + info->width + 1) return name;
        return name + " = " + ValueText(*info, transaction.answer + AnswerDataStart);
    }
    if (info == nullptr || transaction.requestSize != RequestDataStart + info->width + 1) return "set " + name;
    const std::uint8_t* requested = transaction.request + RequestDataStart;
    std::string text = "set " + name + " = " + ValueText(*info, requested);
    const std::uint8_t* echo = transaction.answer + AnswerDataStart;
    if (answered && std::memcmp(requested, echo, info->width) != 0) text += ", echo " + ValueText(*info, echo);
    return text;
}

std::string TransactionFields(const LinkTransaction& transaction) {
    char taken[24];
    std::snprintf(taken, sizeof taken, "%.1f ms", transaction.elapsedMicroseconds / 1000.0);
    return std::string(transaction.port) + '\t' + HexBytes(transaction.request, transaction.requestSize) + '\t' +
           AnswerText(transaction) + '\t' + taken + '\t' + DescribeTransaction(transaction);
}
