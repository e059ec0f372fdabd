#pragma once

#include "link/serial_device.h"

#include <cstdint>

// How a transaction ended, as the link found the answer.
enum class TransactionOutcome : std::uint8_t {
    Answered,         // 06, the expected length, a zero sum
    NoAnswer,         // the read timed out before the frame was complete
    BadChecksum,      // a complete frame whose sum is not zero
    Nak,              // the device sent NAK (15) instead of an answer
    WrongLength,      // a sound answer of another length than asked for
    UnexpectedStart,  // a zero-sum frame that starts neither with 06 nor 15
    PortLost,         // the port's device was lost (SerialPort::Lost): the link closed it
};

// One request and its answer as they went over the line. The byte views
// live only for the call that receives the record.
struct LinkTransaction {
    const char* port;
    std::uint8_t code;
    bool isSet;
    const std::uint8_t* request;
    std::uint32_t requestSize;
    const std::uint8_t* answer;  // every byte read, also of a failed answer
    std::uint32_t answerSize;
    TransactionOutcome outcome;
    std::uint32_t elapsedMicroseconds;  // from the request going out to the last byte read
    SerialLoss loss;                    // how the device was lost, for PortLost
};

// Receives every transaction of a link that has one set (TransmitterLink::SetTrace).
class LinkTraceSink {
public:
    virtual ~LinkTraceSink() = default;
    virtual void Record(const LinkTransaction& transaction) = 0;
    // A port closed as lost without a transaction that found it
    // (TransmitterLink::DropUnlistedPort).
    virtual void RecordLoss(const char* port, const SerialLoss& loss) = 0;
};
