#include "core/unconfirmed_write.h"

#include "core/formatted_text.h"
#include "language/translation.h"
#include "link/transaction_text.h"

std::string WriteFailureReason(WriteFailure why) {
    // Kept in the history as it is; shown through Tr.
    switch (why) {
    case WriteFailure::NoAnswer: return TrNoop("the transmitter did not answer");
    case WriteFailure::Damaged: return TrNoop("the transmitter's answer was damaged");
    case WriteFailure::Refused: return TrNoop("the transmitter refused it (NAK)");
    case WriteFailure::PortLost: return TrNoop("the converter was removed");
    case WriteFailure::NotConnected: return TrNoop("no transmitter is connected");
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
    const char* name = valueName.c_str();
    std::string first;
    switch (why) {
    // TRANSLATORS: %s is the value's label as its field shows it ("Offset").
    case WriteFailure::NoAnswer: first = Formatted(Tr("%s was not written: the transmitter did not answer."), name); break;
    case WriteFailure::Damaged:
        first = Formatted(Tr("%s was not written: the transmitter's answer was damaged."), name);
        break;
    case WriteFailure::Refused: first = Formatted(Tr("%s was not written: the transmitter refused it (NAK)."), name); break;
    case WriteFailure::PortLost: first = Formatted(Tr("%s was not written: the converter was removed."), name); break;
    case WriteFailure::NotConnected: first = Formatted(Tr("%s was not written: no transmitter is connected."), name); break;
    }
    if (confirmed.empty()) return TwoSentences(first, Tr("The field is empty: the transmitter has confirmed no value of it."));
    return TwoSentences(first, Formatted(Tr("The field shows the value it last confirmed (%s)."), confirmed.c_str()));
}
