#include "tests/fuzz/support/scripted_serial_line.h"

#include <algorithm>

ScriptedSerialLine& ScriptedSerialLine::Instance() {
    static ScriptedSerialLine line;
    return line;
}

void ScriptedSerialLine::Reset(std::vector<ScriptedAnswer> answers) {
    *this = ScriptedSerialLine{};
    script = std::move(answers);
}

std::uint32_t ScriptedSerialLine::Read(std::uint8_t* destination, std::uint32_t count) {
    if (pending.empty() || count == 0) return 0;
    std::size_t chunk = chunks.empty() ? pending.size() : chunks[std::min(chunkIndex, chunks.size() - 1)];
    ++chunkIndex;
    std::size_t n = std::min({static_cast<std::size_t>(count), pending.size(), std::max<std::size_t>(chunk, 1)});
    std::copy_n(pending.begin(), n, destination);
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(n));
    deliveredSinceRequest += n;
    mostBytesPerRequest = std::max(mostBytesPerRequest, deliveredSinceRequest);
    return static_cast<std::uint32_t>(n);
}

void ScriptedSerialLine::Write(const std::uint8_t* source, std::uint32_t count) {
    ++requests;
    lastRequest.assign(source, source + count);
    deliveredSinceRequest = 0;
    pending.clear();
    chunks.clear();
    chunkIndex = 0;
    if (next < script.size()) {
        pending = script[next].bytes;
        chunks = script[next].chunks;
        ++next;
    }
}

void ScriptedSerialLine::DiscardReceived() {
    pending.clear();
}
