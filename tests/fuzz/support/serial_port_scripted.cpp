// Scripted backend: the port talks to ScriptedSerialLine instead of a
// device, so that fuzzers drive the link's real reading code.
#include "tests/fuzz/support/scripted_serial_line.h"
#include "link/serial_port.h"

#include <cstring>

namespace {

constexpr std::intptr_t ScriptedHandle = 1;
constexpr char MissingDevice[] = "missing";

}  // namespace

SerialPort::~SerialPort() {
    Close();
}

bool SerialPort::Open(const char* name) {
    handle = std::strcmp(name, MissingDevice) == 0 ? InvalidHandle : ScriptedHandle;
    openError = IsOpen() ? SerialOpenError::None : SerialOpenError::Missing;
    loss = {};
    return IsOpen();
}

void SerialPort::Close() {
    handle = InvalidHandle;
    loss = {};
}

void SerialPort::SetLine(const SerialLineSettings&) {}

bool SerialPort::SetTimeouts(const SerialTimeouts& values) {
    if (!IsOpen()) return false;
    timeouts = values;
    return true;
}

std::uint32_t SerialPort::Read(void* destination, std::uint32_t count) {
    if (!IsOpen()) return 0;
    return ScriptedSerialLine::Instance().Read(static_cast<std::uint8_t*>(destination), count);
}

std::uint32_t SerialPort::Write(const void* source, std::uint32_t count) {
    if (!IsOpen()) return 0;
    ScriptedSerialLine::Instance().Write(static_cast<const std::uint8_t*>(source), count);
    return count;
}

void SerialPort::Purge(std::uint32_t flags) {
    if (IsOpen() && (flags & (PurgeFlags::RxClear | PurgeFlags::RxAbort)) != 0) {
        ScriptedSerialLine::Instance().DiscardReceived();
    }
}
