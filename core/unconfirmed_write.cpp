#include "core/unconfirmed_write.h"

#include "link/transaction_text.h"

std::string WriteFailureReason(WriteFailure why) {
    switch (why) {
    case WriteFailure::NoAnswer: return "the transmitter did not answer";
    case WriteFailure::Damaged: return "the transmitter's answer was damaged";
    case WriteFailure::Refused: return "the transmitter refused it (NAK)";
    case WriteFailure::PortLost: return "the converter was removed";
    case WriteFailure::NotConnected: return "no transmitter is connected";
    }
    return "";
}

WriteFailure WriteFailureOf(TransactionOutcome outcome) {
    switch (outcome) {
    case TransactionOutcome::Nak: return WriteFailure::Refused;
    case TransactionOutcome::BadChecksum:
    case TransactionOutcome::WrongLength:
    case TransactionOutcome::UnexpectedStart: return WriteFailure::Damaged;
    case TransactionOutcome::PortLost: return WriteFailure::PortLost;
    case TransactionOutcome::Answered:
    case TransactionOutcome::NoAnswer: return WriteFailure::NoAnswer;
    }
    return WriteFailure::NoAnswer;
}

WriteFailure WriteFailureOf(const RequestFailure& failure) {
    if (failure.sent) return WriteFailureOf(failure.outcome);
    return failure.portLost ? WriteFailure::PortLost : WriteFailure::NotConnected;
}

std::string UnconfirmedWriteText(const std::string& valueName, WriteFailure why, const std::string& confirmed) {
    const std::string written = valueName + " was not written: " + WriteFailureReason(why) + ".";
    if (confirmed.empty()) return written + " The field is empty: the transmitter has confirmed no value of it.";
    return written + " The field shows the value it last confirmed (" + confirmed + ").";
}
