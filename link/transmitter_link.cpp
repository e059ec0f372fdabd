#include "link/transmitter_link.h"

#include "link/serial_port.h"

#include <chrono>
#include <cstring>
#include <string>

namespace {

// 9600 baud 8N1; DTR and RTS raised; no flow control, no parity check.
constexpr SerialLineSettings LinkLine{9600, 8, SerialParity::None, SerialStopBits::One,
                                      /*dtrOn*/ true, /*rtsOn*/ true, SerialFlowControl::None,
                                      /*parityCheck*/ false};
constexpr SerialTimeouts LinkTimeouts{0, 0, 200, 0, 100};

using Clock = std::chrono::steady_clock;

}  // namespace

TransmitterLink::TransmitterLink() : port(new SerialPort), platformPort(true) {}

TransmitterLink::~TransmitterLink() {
    Close();
    port->Dispose();
}

bool TransmitterLink::Open(const char* name) {
    Close();
    if (name == nullptr || *name == '\0') return false;
    portName = name;
    UsePortFor(name);
    if (!port->Open(name)) return false;
    port->SetLine(LinkLine);
    port->SetTimeouts(LinkTimeouts);
    return true;
}

void TransmitterLink::UsePortFor(const char* name) {
    SerialDevice* const made = portMaker != nullptr ? portMaker->MakePort(name) : nullptr;
    if (made == nullptr && platformPort) return;
    port->Dispose();
    port = made != nullptr ? made : new SerialPort;
    platformPort = made == nullptr;
}

void TransmitterLink::Close() {
    port->Purge(PurgeFlags::All);
    port->Close();
    loss = {};
}

void TransmitterLink::DropUnlistedPort() {
    if (!port->IsOpen()) return;
    Close();
    loss = {SerialLossKind::Unlisted, 0};
    if (trace != nullptr) trace->RecordLoss(portName.c_str(), loss);
}

bool TransmitterLink::Get(std::uint8_t code, void* destination, std::uint32_t size) {
    if (size > MaxAnswerData) return false;
    if (Transact(code, 0, size) != TransactionOutcome::Answered) return false;
    std::memcpy(destination, frame + 2, size);
    return true;
}

bool TransmitterLink::Set(std::uint8_t code, void* value, std::uint32_t size) {
    if (size > MaxRequestData) return false;
    std::memcpy(frame + 3, value, size);
    if (Transact(code, size, size) != TransactionOutcome::Answered) return false;
    std::memcpy(value, frame + 2, size);
    return true;
}

TransactionOutcome TransmitterLink::Transact(std::uint8_t code, std::uint32_t length,
                                            std::uint32_t expectedLength) {
    if (!port->IsOpen()) {
        // Nothing goes out: the work waiting for the line still runs.
        RunDeferred();
        received = 0;
        return TransactionOutcome::NoAnswer;
    }
    const bool traced = trace != nullptr;
    const Clock::time_point start = traced ? Clock::now() : Clock::time_point{};
    SendRequest(code, length);
    std::uint8_t request[FrameSize];
    if (traced) std::memcpy(request, frame, length + 4);
    // A request that could not go out waits for no answer; a read may find the loss too.
    TransactionOutcome outcome = TransactionOutcome::PortLost;
    if (!port->Lost()) outcome = ReceiveAnswer(expectedLength);
    if (port->Lost()) outcome = TransactionOutcome::PortLost;
    Count(code, length != 0, outcome);
    if (traced) {
        const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
        Trace(request, length + 4, outcome, static_cast<std::uint32_t>(elapsed.count()));
    }
    if (outcome == TransactionOutcome::PortLost) {
        // Every later request would fail too, some only after the read
        // time-out of a line that is gone: nothing more is sent.
        const SerialLoss lost = port->Loss();
        port->Close();
        loss = lost;
    }
    return outcome;
}

void TransmitterLink::Count(std::uint8_t code, bool isSet, TransactionOutcome outcome) {
    if (outcome == TransactionOutcome::Answered) {
        ++counts.answered;
        counts.failedInARow = 0;
        return;
    }
    ++counts.failed;
    ++counts.failedInARow;
    counts.lastFailure = outcome;
    counts.lastFailedCode = code;
    counts.lastFailedWasSet = isSet;
}

void TransmitterLink::Trace(const std::uint8_t* request, std::uint32_t requestSize, TransactionOutcome outcome,
                            std::uint32_t elapsedMicroseconds) const {
    trace->Record(LinkTransaction{portName.c_str(), request[1], request[2] != 0, request, requestSize, frame,
                                  received, outcome, elapsedMicroseconds, port->Loss()});
}

void TransmitterLink::SendRequest(std::uint8_t code, std::uint32_t length) {
    frame[0] = RequestStart;
    frame[1] = code;
    frame[2] = static_cast<std::uint8_t>(length);
    frame[length + 3] = static_cast<std::uint8_t>(0u - FrameSum(length + 3));
    // An answer that came after its request timed out must not pass for
    // the answer to this one.
    port->Purge(PurgeFlags::RxClear);
    port->Write(frame, length + 4);
    RunDeferred();
}

void TransmitterLink::Defer(std::function<void()> work) {
    RunDeferred();
    deferred = std::move(work);
}

void TransmitterLink::RunDeferred() {
    if (!deferred) return;
    // Taken first: the work may defer more.
    std::function<void()> work = std::move(deferred);
    deferred = nullptr;
    work();
}

TransactionOutcome TransmitterLink::ReceiveAnswer(std::uint32_t expectedLength) {
    std::uint32_t wanted = 2;
    received = ReadBytes(frame, wanted);
    if (received == 2 && frame[0] == Acknowledge && frame[1] <= MaxAnswerData) {
        wanted += frame[1] + 1u;
        received += ReadBytes(frame + 2, frame[1] + 1u);
    }
    if (received < wanted) return TransactionOutcome::NoAnswer;  // later bytes stay queued
    const bool nak = frame[0] == NegativeAcknowledge;
    if (FrameSum(received) != 0) {
        port->Purge(PurgeFlags::RxClear | PurgeFlags::TxClear);
        return nak ? TransactionOutcome::Nak : TransactionOutcome::BadChecksum;
    }
    if (nak) return TransactionOutcome::Nak;
    if (frame[0] != Acknowledge) return TransactionOutcome::UnexpectedStart;
    return frame[1] == expectedLength ? TransactionOutcome::Answered : TransactionOutcome::WrongLength;
}

std::uint32_t TransmitterLink::ReadBytes(std::uint8_t* position, std::uint32_t wanted) {
    std::uint32_t read = 0;
    while (wanted > 0) {
        std::uint32_t n = port->Read(position, wanted);
        if (n == 0) break;
        position += n;
        read += n;
        wanted -= n;
    }
    return read;
}

std::uint8_t TransmitterLink::FrameSum(std::uint32_t count) const {
    std::uint8_t sum = 0;
    for (std::uint32_t i = 0; i < count; ++i) sum = static_cast<std::uint8_t>(sum + frame[i]);
    return sum;
}
