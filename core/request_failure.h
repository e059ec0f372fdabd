#pragma once

#include "link/link_trace.h"
#include "link/transmitter_link.h"

#include <cstdint>
#include <optional>
#include <string>

// Which request of a task failed, and how: what the link made of its answer,
// or that nothing went out because no port was open (`sent` false).
struct RequestFailure {
    std::uint8_t code{};
    bool isSet{};
    bool sent{};
    TransactionOutcome outcome{};  // NoAnswer when nothing went out
    bool portLost{};               // the port was closed as lost, at this request or before it
};

// Watches a link over one request: built before it, asked after a request
// that returned false.
class RequestWatch {
public:
    explicit RequestWatch(const TransmitterLink& watched) : link(watched), failedBefore(watched.Counts().failed) {}
    // The failure of the request with `code`: the link's last failed
    // transaction when one failed since, else nothing went out.
    RequestFailure Failure(std::uint8_t code, bool isSet) const;

private:
    const TransmitterLink& link;
    std::uint32_t failedBefore;
};

// "no answer", "NAK", "bad checksum", "wrong length", "a damaged answer",
// "the converter was removed", "no port open"; in the language in use.
std::string FailureHow(const RequestFailure& failure);
// "the offset request: no answer", "the set offset request: NAK"; in the language in use.
std::string FailureText(const RequestFailure& failure);
