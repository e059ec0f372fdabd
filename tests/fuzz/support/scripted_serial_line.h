#pragma once

// The far end of the scripted serial backend (serial_port_scripted.cpp),
// which fuzzers link instead of a real one: each request the port writes
// releases the next scripted answer, delivered in chunks of the given sizes;
// once an answer is used up, reads time out (return 0) as on a silent line.
#include <cstddef>
#include <cstdint>
#include <vector>

struct ScriptedAnswer {
    std::vector<std::uint8_t> bytes;
    std::vector<std::size_t> chunks;  // most bytes per read, in turn; the last repeats
};

class ScriptedSerialLine {
public:
    static ScriptedSerialLine& Instance();

    void Reset(std::vector<ScriptedAnswer> answers);

    // Observations for the fuzzer's checks.
    std::size_t Requests() const { return requests; }
    const std::vector<std::uint8_t>& LastRequest() const { return lastRequest; }
    // Most bytes delivered between two requests so far.
    std::size_t MostBytesPerRequest() const { return mostBytesPerRequest; }

    // Used by the backend.
    std::uint32_t Read(std::uint8_t* destination, std::uint32_t count);
    void Write(const std::uint8_t* source, std::uint32_t count);
    void DiscardReceived();

private:
    std::vector<ScriptedAnswer> script;
    std::size_t next = 0;
    std::vector<std::uint8_t> pending;
    std::vector<std::size_t> chunks;
    std::size_t chunkIndex = 0;
    std::size_t requests = 0;
    std::vector<std::uint8_t> lastRequest;
    std::size_t deliveredSinceRequest = 0;
    std::size_t mostBytesPerRequest = 0;
};
