#pragma once

#include "link/link_trace.h"

#include <cstdint>
#include <string>

// The texts of a transaction as a communication trace shows them.

// "offset", "calibration date", or "code 39" for a code the tool does not use.
std::string CommandName(std::uint8_t code);
// "no answer", "bad checksum", "NAK", "wrong length", ...; empty for Answered.
const char* OutcomeText(TransactionOutcome outcome);
// The two above as the technician reads them, in the language in use (the
// trace keeps them English): "Offset", "Code 39"; "keine Antwort".
std::string ShownCommandName(std::uint8_t code);
const char* ShownOutcomeText(TransactionOutcome outcome);
// The context of the values' names in sentences ("offset", "calibration
// date"), shared by every table of them.
inline constexpr const char* ValueNameContext = "value name";
// How a device was lost: "hung up", "write failed, error 21", "no longer
// listed"; empty for none.
std::string LossText(const SerialLoss& loss);
// Bytes as upper-case hex pairs separated by one space: "06 02 03 01 F4".
std::string HexBytes(const std::uint8_t* bytes, std::uint32_t count);
// The answer's bytes when it was sound; otherwise the outcome, with the bytes
// that came in brackets: "bad checksum (06 01 05 F5)", and for a lost port
// how it was lost: "port lost: write failed, error 21".
std::string AnswerText(const LinkTransaction& transaction);
// The command and its decoded value: "offset = 1.235" for a get that was
// answered, "offset" for one that failed, "set offset = 1.5" for a set, with
// ", echo 2.5" when the device echoed another value.
std::string DescribeTransaction(const LinkTransaction& transaction);
// Port, request, answer, milliseconds taken and description, tab-separated.
std::string TransactionFields(const LinkTransaction& transaction);
