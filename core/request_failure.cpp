#include "core/request_failure.h"

#include "link/transaction_text.h"

RequestFailure RequestWatch::Failure(std::uint8_t code, bool isSet) const {
    const ExchangeCounts& counts = link.Counts();
    RequestFailure failure{code, isSet, false, TransactionOutcome::NoAnswer, link.PortLost()};
    if (counts.failed != failedBefore) {
        failure.sent = true;
        failure.outcome = counts.lastFailure;
        failure.code = counts.lastFailedCode;
        failure.isSet = counts.lastFailedWasSet;
    }
    return failure;
}

std::string FailureHow(const RequestFailure& failure) {
    if (failure.outcome == TransactionOutcome::PortLost || (!failure.sent && failure.portLost)) return "the converter was removed";
    if (!failure.sent) return "no port open";
    if (failure.outcome == TransactionOutcome::UnexpectedStart) return "a damaged answer";
    return OutcomeText(failure.outcome);
}

std::string FailureText(const RequestFailure& failure) {
    return std::string("the ") + (failure.isSet ? "set " : "") + CommandName(failure.code) + " request: " +
           FailureHow(failure);
}
