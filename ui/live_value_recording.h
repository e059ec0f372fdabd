#pragma once

#include <windows.h>

#include <optional>
#include <string>

// File -> "Record live values...": while the item is checked, each poll
// that answered appends a CSV record (local time with milliseconds,
// voltage, value, ratio) and flushes it, so that a pulled cable or a crash
// loses at most the record in hand. A write error stops the recording and
// says so once.
struct ChosenFile;

class LiveValueRecording {
public:
    LiveValueRecording() = default;
    LiveValueRecording(const LiveValueRecording&) = delete;
    LiveValueRecording& operator=(const LiveValueRecording&) = delete;
    // Closes the file.
    ~LiveValueRecording();

    bool Recording() const { return file != INVALID_HANDLE_VALUE; }
    // Stops when it runs; otherwise asks for a CSV file and starts with the header.
    void Toggle(HWND owner);
    // One answered poll; nothing while not recording.
    void Add(HWND owner, float millivolts, std::optional<float> value, std::optional<float> ratioPercent);

private:
    void Start(HWND owner, const ChosenFile& chosen);
    void Stop();
    // Writes and flushes `text`; on failure stops and says so.
    void Append(HWND owner, const std::string& text);

    HANDLE file{INVALID_HANDLE_VALUE};
    std::string name;  // the file's path as UTF-8, for messages
};
