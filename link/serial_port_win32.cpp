#include "link/serial_port.h"

#include <windows.h>

#include <string>

namespace {

HANDLE Native(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

// "COM5" in the device namespace; a name already there ("\\.\COM5",
// "\\?\...") as given.
std::string DevicePath(const char* name) {
    if (name[0] == '\\' && name[1] == '\\') return name;
    return std::string("\\\\.\\") + name;
}

BYTE ParityOf(SerialParity parity) {
    switch (parity) {
    case SerialParity::Odd: return ODDPARITY;
    case SerialParity::Even: return EVENPARITY;
    default: return NOPARITY;
    }
}

// Every flag and line field of the DCB; the special characters and the
// XON/XOFF limits stay the driver's.
void SetLineOf(DCB& dcb, const SerialLineSettings& settings) {
    const bool rtsCts = settings.flow == SerialFlowControl::RtsCts;
    const bool xonXoff = settings.flow == SerialFlowControl::XonXoff;
    dcb.BaudRate = settings.baudRate;
    dcb.fBinary = TRUE;
    dcb.fParity = settings.parityCheck ? TRUE : FALSE;
    dcb.fOutxCtsFlow = rtsCts ? TRUE : FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDtrControl = settings.dtrOn ? DTR_CONTROL_ENABLE : DTR_CONTROL_DISABLE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fTXContinueOnXoff = FALSE;
    dcb.fOutX = xonXoff ? TRUE : FALSE;
    dcb.fInX = xonXoff ? TRUE : FALSE;
    dcb.fErrorChar = FALSE;
    dcb.fNull = FALSE;
    dcb.fRtsControl = rtsCts ? RTS_CONTROL_HANDSHAKE : settings.rtsOn ? RTS_CONTROL_ENABLE : RTS_CONTROL_DISABLE;
    dcb.fAbortOnError = FALSE;
    dcb.fDummy2 = 0;
    dcb.ByteSize = settings.dataBits;
    dcb.Parity = ParityOf(settings.parity);
    dcb.StopBits = settings.stopBits == SerialStopBits::Two ? TWOSTOPBITS : ONESTOPBIT;
}

SerialOpenError OpenErrorOf(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return SerialOpenError::Missing;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION: return SerialOpenError::Busy;
    default: return SerialOpenError::Refused;
    }
}

// Errors of ReadFile, WriteFile, ClearCommError or WaitCommEvent that only a
// gone device or a dead handle gives: a pulled USB converter, a Bluetooth
// port out of reach, a pseudo-terminal hung up under Wine (ERROR_NOT_READY).
bool MeansLost(DWORD error) {
    switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_INVALID_HANDLE:
    case ERROR_BAD_COMMAND:
    case ERROR_NOT_READY:
    case ERROR_GEN_FAILURE:
    case ERROR_OPERATION_ABORTED:
    case ERROR_DEVICE_REMOVED:
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_FILE_NOT_FOUND:
    case ERROR_BAD_UNIT: return true;
    default: return false;
    }
}

// Whether a read that brought nothing came back well before its total
// time-out, as only a hung-up line's does.
bool ReturnedEarly(const SerialTimeouts& timeouts, std::uint32_t count, ULONGLONG elapsedMs) {
    const ULONGLONG totalMs = ULONGLONG{timeouts.readTotalMultiplier} * count + timeouts.readTotalConstant;
    return totalMs != 0 && elapsedMs < totalMs / 2;
}

}  // namespace

SerialPort::~SerialPort() {
    Close();
}

bool SerialPort::Open(const char* name) {
    HANDLE opened = CreateFileA(DevicePath(name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    handle = reinterpret_cast<std::intptr_t>(opened);
    loss = {};
    openError = opened != INVALID_HANDLE_VALUE ? SerialOpenError::None : OpenErrorOf(GetLastError());
    return opened != INVALID_HANDLE_VALUE;
}

void SerialPort::Close() {
    if (!IsOpen()) return;
    CloseHandle(Native(handle));
    handle = InvalidHandle;
    loss = {};
}

void SerialPort::SetLine(const SerialLineSettings& settings) {
    if (!IsOpen()) return;
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    GetCommState(Native(handle), &dcb);
    SetLineOf(dcb, settings);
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
    if (!IsOpen() || Lost()) return 0;
    DWORD delivered = 0;
    const ULONGLONG started = GetTickCount64();
    if (!ReadFile(Native(handle), destination, count, &delivered, nullptr)) {
        const DWORD error = GetLastError();
        if (MeansLost(error)) loss = {SerialLossKind::ReadFailed, error};
        return 0;
    }
    if (delivered == count) return delivered;
    // A time-out, or a device that is gone: under Wine a hung-up line reads
    // nothing until the time-out, and the status query then fails.
    DWORD lineErrors = 0;
    COMSTAT status{};
    if (!ClearCommError(Native(handle), &lineErrors, &status)) {
        const DWORD error = GetLastError();
        if (MeansLost(error)) loss = {SerialLossKind::StatusFailed, error};
    } else if (delivered == 0 && ReturnedEarly(timeouts, count, GetTickCount64() - started)) {
        loss = {SerialLossKind::HungUp, 0};
    }
    return delivered;
}

std::uint32_t SerialPort::Write(const void* source, std::uint32_t count) {
    if (!IsOpen() || Lost()) return 0;
    DWORD written = 0;
    if (!WriteFile(Native(handle), source, count, &written, nullptr)) {
        const DWORD error = GetLastError();
        if (MeansLost(error)) loss = {SerialLossKind::WriteFailed, error};
        return 0;
    }
    return written;
}

void SerialPort::Purge(std::uint32_t flags) {
    if (!IsOpen()) return;
    PurgeComm(Native(handle), flags);
}
