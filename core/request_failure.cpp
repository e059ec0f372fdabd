#include "core/request_failure.h"

#include "language/translation.h"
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
    // TRANSLATORS: how a request failed, after "the offset request: ".
    if (failure.outcome == TransactionOutcome::PortLost || (!failure.sent && failure.portLost)) return Tr("the converter was removed");
    if (!failure.sent) return Tr("no port open");
    if (failure.outcome == TransactionOutcome::UnexpectedStart) return Tr("a damaged answer");
    return ShownOutcomeText(failure.outcome);
}

std::string FailureText(const RequestFailure& failure) {
    const std::string name = ShownCommandName(failure.code);
    // TRANSLATORS: %s are a value's name ("offset") and how its request failed ("no answer").
    return Formatted(failure.isSet ? Tr("the set %s request: %s") : Tr("the %s request: %s"), name.c_str(),
                     FailureHow(failure).c_str());
}
