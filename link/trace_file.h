#pragma once

#include "link/link_trace.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

// A communication trace in a text file: one line per transaction, appended
// and flushed as it happens, so that a crash or a pulled cable loses
// nothing written before. Lines hold tab-separated fields: local time with
// milliseconds, port, request bytes, answer bytes (or what went wrong),
// time taken and the command with its value.
class TraceFile : public LinkTraceSink {
public:
    TraceFile() = default;
    ~TraceFile();
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;

    // Opens `path` (UTF-8) for appending and writes the heading lines;
    // false, with the file closed, when that fails.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return file != nullptr; }
    const std::string& Path() const { return path; }

    // Called once when a line cannot be written; the file is closed by
    // then and records nothing more until it is opened again.
    void SetWriteErrorHandler(std::function<void()> handler) { writeError = std::move(handler); }

    void Record(const LinkTransaction& transaction) override;
    // A line with the time, the port and "port lost: ..." as its answer.
    void RecordLoss(const char* port, const SerialLoss& loss) override;

private:
    // The time, then `fields`.
    void WriteRecord(const std::string& fields);
    bool WriteLine(const std::string& line);

    std::FILE* file{};
    std::string path;
    std::function<void()> writeError;
};

// "2026-12-21 03:12:45.123" in the machine's local time.
std::string LocalTimeText(std::chrono::system_clock::time_point when);
