#pragma once

// The tool's communication trace in end-to-end tests: started and stopped
// through the File menu's command and the real Save As dialog, and its file
// read back line by line, field by field.
#include "tests/e2e/support/driver_client.h"

#include <string>
#include <vector>

// The menu command "Record communication trace..." (resources/resource_ids.h).
inline constexpr int RecordTraceCommandId = 211;
inline constexpr int FindTransmitterCommandId = 210;

// One transaction line of the trace file.
struct TraceLine {
    std::string time, port, request, answer, taken, command;
    int Milliseconds() const;
};

// A file under /tmp for the trace, removed again by the destructor.
class TraceFilePath {
public:
    TraceFilePath();
    ~TraceFilePath();
    TraceFilePath(const TraceFilePath&) = delete;
    TraceFilePath& operator=(const TraceFilePath&) = delete;

    const std::string& Linux() const { return linux; }
    // The same file as the tool sees it: Z:\tmp\...
    std::string Windows() const;
    // The transaction lines; the heading lines (starting with #) are left out.
    std::vector<TraceLine> Lines() const;
    // Every line as written, headings included.
    std::vector<std::string> RawLines() const;

private:
    std::string linux;
};

// Chooses "Record communication trace..." on the main window (the driver's
// current window) and answers the Save As dialog with `windowsPath`.
// Ends with the main window current again. Empty, or the step that failed
// with the driver's answer.
std::string StartRecording(DriverClient& driver, const std::string& windowsPath, const std::string& mainTitle);
// Chooses the item again while recording: stops without a dialog.
bool StopRecording(DriverClient& driver);
