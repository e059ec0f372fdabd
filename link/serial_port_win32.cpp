#include "link/serial_port.h"

#include <windows.h>

#include <cstddef>
#include <cstring>

namespace {

HANDLE Native(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

// The DCB's flag bit-fields share one 32-bit word right after BaudRate.
constexpr std::size_t FlagWordOffset = offsetof(DCB, BaudRate) + sizeof(DWORD);
static_assert(sizeof(DCB) == 28, "DCB layout");

SerialOpenError OpenErrorOf(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return SerialOpenError::Missing;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION: return SerialOpenError::Busy;
    default: return SerialOpenError::Refused;
    }
}

}  // namespace

SerialPort::~SerialPort() {
    Close();
}

bool SerialPort::Open(const char* path) {
    HANDLE opened = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    handle = reinterpret_cast<std::intptr_t>(opened);
    openError = opened != INVALID_HANDLE_VALUE ? SerialOpenError::None : OpenErrorOf(GetLastError());
    return opened != INVALID_HANDLE_VALUE;
}

void SerialPort::Close() {
    if (!IsOpen()) return;
    CloseHandle(Native(handle));
    handle = InvalidHandle;
}

void SerialPort::SetLine(std::uint32_t flags, std::uint32_t baudRate, std::uint8_t byteSize,
                         std::uint8_t parity, std::uint8_t stopBits) {
    if (!IsOpen()) return;
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    GetCommState(Native(handle), &dcb);
    dcb.BaudRate = baudRate;
    std::memcpy(reinterpret_cast<unsigned char*>(&dcb) + FlagWordOffset, &flags, sizeof flags);
    dcb.ByteSize = byteSize;
    dcb.Parity = parity;
    dcb.StopBits = stopBits;
    SetCommState(Native(handle), &dcb);
}

bool SerialPort::SetTimeouts(const SerialTimeouts& values) {
    if (!IsOpen()) return false;
    timeouts = values;
    COMMTIMEOUTS native{values.readInterval, values.readTotalMultiplier, values.readTotalConstant,
                        values.writeTotalMultiplier, values.writeTotalConstant};
    return SetCommTimeouts(Native(handle), &native) != FALSE;
}

std::uint32_t SerialPort::Read(void* destination, std::uint32_t count) {
    if (!IsOpen()) return 0;
    DWORD delivered = 0;
    if (!ReadFile(Native(handle), destination, count, &delivered, nullptr)) return 0;
    return delivered;
}

std::uint32_t SerialPort::Write(const void* source, std::uint32_t count) {
    if (!IsOpen()) return 0;
    DWORD written = 0;
    if (!WriteFile(Native(handle), source, count, &written, nullptr)) return 0;
    return written;
}

void SerialPort::Purge(std::uint32_t flags) {
    if (!IsOpen()) return;
    PurgeComm(Native(handle), flags);
}
