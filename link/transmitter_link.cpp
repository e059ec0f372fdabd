#include "link/transmitter_link.h"

#include <cstring>
#include <string>

namespace {

constexpr std::uint32_t LineFlags = 0x1011;  // binary, DTR on, RTS on, no flow control
constexpr std::uint32_t BaudRate = 9600;
constexpr std::uint8_t ByteSize = 8;
constexpr std::uint8_t NoParity = 0;
constexpr std::uint8_t OneStopBit = 0;
constexpr SerialTimeouts LinkTimeouts{0, 0, 200, 0, 100};

}  // namespace

TransmitterLink::TransmitterLink() : port(new SerialPort) {}

TransmitterLink::~TransmitterLink() {
    Close();
    port->Dispose();
}

bool TransmitterLink::Open(const char* name) {
    Close();
    if (name == nullptr || *name == '\0') return false;
    std::string path = std::string("\\\\.\\") + name;
    if (!port->Open(path.c_str())) return false;
    port->SetLine(LineFlags, BaudRate, ByteSize, NoParity, OneStopBit);
    port->SetTimeouts(LinkTimeouts);
    return true;
}

void TransmitterLink::Close() {
    port->Purge(PurgeFlags::All);
    port->Close();
}

bool TransmitterLink::Get(std::uint8_t code, void* destination, std::uint32_t size) {
    if (size > MaxAnswerData) return false;
    SendRequest(code, 0);
    if (!ReceiveAnswer(size)) return false;
    std::memcpy(destination, frame + 2, size);
    return true;
}

bool TransmitterLink::Set(std::uint8_t code, void* value, std::uint32_t size) {
    if (size > MaxRequestData) return false;
    std::memcpy(frame + 3, value, size);
    SendRequest(code, size);
    if (!ReceiveAnswer(size)) return false;
    std::memcpy(value, frame + 2, size);
    return true;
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
}

bool TransmitterLink::ReceiveAnswer(std::uint32_t expectedLength) {
    std::uint32_t wanted = 2;
    std::uint32_t received = ReadBytes(frame, wanted);
    if (received == 2 && frame[0] == Acknowledge && frame[1] <= MaxAnswerData) {
        wanted += frame[1] + 1u;
        received += ReadBytes(frame + 2, frame[1] + 1u);
    }
    if (received < wanted) return false;  // timed out; later bytes stay queued
    if (FrameSum(received) != 0) {
        port->Purge(PurgeFlags::RxClear | PurgeFlags::TxClear);
        return false;
    }
    return frame[0] == Acknowledge && frame[1] == expectedLength;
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
