#pragma once

#include "framework/base_object.h"

#include <cstdint>

// Flags of SerialDevice::Purge, with the values of the Win32 PURGE_* flags.
namespace PurgeFlags {
inline constexpr std::uint32_t TxAbort = 0x1;
inline constexpr std::uint32_t RxAbort = 0x2;
inline constexpr std::uint32_t TxClear = 0x4;
inline constexpr std::uint32_t RxClear = 0x8;
inline constexpr std::uint32_t All = TxAbort | RxAbort | TxClear | RxClear;
}  // namespace PurgeFlags

// Why SerialDevice::Open failed.
enum class SerialOpenError : std::uint8_t {
    None,
    Missing,       // no such device
    Busy,          // another program holds it
    Refused,       // anything else: no access; on Win32 also no serial device
    NotATerminal,  // it opened but is no terminal (POSIX; Win32 says Refused)
};

enum class SerialParity : std::uint8_t { None, Odd, Even };
enum class SerialStopBits : std::uint8_t { One, Two };
enum class SerialFlowControl : std::uint8_t {
    None,
    RtsCts,   // hardware: RTS/CTS handshake
    XonXoff,  // software: XON/XOFF both ways
};

// The line as SerialDevice::SetLine sets it. Always binary (raw) and never
// waiting for a carrier.
struct SerialLineSettings {
    std::uint32_t baudRate{};
    std::uint8_t dataBits{};  // 5 to 8
    SerialParity parity{};
    SerialStopBits stopBits{};
    bool dtrOn{};
    bool rtsOn{};  // unless RtsCts drives it
    SerialFlowControl flow{};
    bool parityCheck{};  // checks received characters' parity
};

// What ended a device's service while its port was open (SerialDevice::Loss).
enum class SerialLossKind : std::uint8_t {
    None,
    HungUp,        // the line hung up: a read came back at once with nothing
    ReadFailed,    // a read failed as only a gone device or a dead handle fails
    WriteFailed,   // a write did
    StatusFailed,  // the query of the line's state did
    Unlisted,      // the system no longer lists the port (TransmitterLink::DropUnlistedPort)
};

struct SerialLoss {
    SerialLossKind kind{};
    std::uint32_t error{};  // the system's error code (GetLastError, errno); 0 for a hang-up
};

// Time-outs in milliseconds, field for field the Win32 COMMTIMEOUTS record.
struct SerialTimeouts {
    std::uint32_t readInterval{};
    std::uint32_t readTotalMultiplier{};
    std::uint32_t readTotalConstant{};
    std::uint32_t writeTotalMultiplier{};
    std::uint32_t writeTotalConstant{};
};

// The line the link talks over, with synchronous, bounded I/O: the
// platform's serial port (SerialPort), or a port of another kind that a
// front end makes for a name of its own (PortMaker). It chooses no settings
// of its own; the caller passes every value. Every operation on a closed
// port is harmless and returns at once, and so is every read and write
// once the device is lost (a pulled converter: hung up, removed, its handle
// failed), until the port is closed.
class SerialDevice : public BaseObject {
public:
    // Opens the port `name`, for reading and writing, exclusively. Does not
    // close a device that is already open: the caller closes first.
    virtual bool Open(const char* name) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Why the last Open failed; None after a successful one.
    virtual SerialOpenError OpenError() const = 0;

    virtual void SetLine(const SerialLineSettings& line) = 0;
    virtual bool SetTimeouts(const SerialTimeouts& timeouts) = 0;

    // Returns once `count` bytes have arrived or the read time-out expired,
    // with the number of bytes delivered (0 on failure). A read that brings
    // fewer bytes also checks the device, which a lost one fails.
    virtual std::uint32_t Read(void* destination, std::uint32_t count) = 0;
    // Returns the number of bytes handed to the device within the write time-out.
    virtual std::uint32_t Write(const void* source, std::uint32_t count) = 0;
    virtual void Purge(std::uint32_t flags) = 0;

    // Whether the open device was lost, and how; only a new Open mends it.
    // Open and Close clear it.
    virtual bool Lost() const = 0;
    virtual const SerialLoss& Loss() const = 0;
};
