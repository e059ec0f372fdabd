#pragma once

#include "link/serial_device.h"

#include <cstdint>

// The platform's serial port: one opened serial device. One backend source
// file per platform implements it.
class SerialPort final : public SerialDevice {
public:
    // The native handle of a closed port (INVALID_HANDLE_VALUE, or fd -1).
    static constexpr std::intptr_t InvalidHandle = -1;

    SerialPort() = default;
    ~SerialPort() override;

    // Win32 opens "\\.\" + name ("COM5"; a name starting with "\\" as
    // given), POSIX a name starting with '/' as a path, any other as
    // /dev/NAME ("ttyUSB0").
    bool Open(const char* name) override;
    void Close() override;
    bool IsOpen() const override { return handle != InvalidHandle; }
    SerialOpenError OpenError() const override { return openError; }
    // The backend's handle (a HANDLE, or a file descriptor), so that a test
    // can read the device's settings back.
    std::intptr_t NativeHandle() const { return handle; }

    void SetLine(const SerialLineSettings& line) override;
    bool SetTimeouts(const SerialTimeouts& timeouts) override;
    std::uint32_t Read(void* destination, std::uint32_t count) override;
    std::uint32_t Write(const void* source, std::uint32_t count) override;
    void Purge(std::uint32_t flags) override;

    bool Lost() const override { return loss.kind != SerialLossKind::None; }
    const SerialLoss& Loss() const override { return loss; }

private:
    std::intptr_t handle = InvalidHandle;
    // Kept for backends whose devices do not hold time-outs themselves.
    SerialTimeouts timeouts{};
    SerialOpenError openError{};
    SerialLoss loss{};
};
