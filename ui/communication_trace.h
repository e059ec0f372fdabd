#pragma once

#include "link/trace_file.h"

#include <windows.h>

class TransmitterLink;
struct ChosenFile;

// File -> "Record communication trace...": asks for a text file, hands
// the trace file to the link while the menu item is checked, and says once
// when a line could not be written.
class CommunicationTrace {
public:
    // Posted to the window when a line could not be written.
    static constexpr UINT WriteFailedMessage = WM_APP + 18;

    // Stops recording when it runs; otherwise asks for the file and starts.
    void Toggle(HWND window, TransmitterLink& link);
    // Called for WriteFailedMessage: detaches the file and says so.
    void OnWriteFailed(HWND window, TransmitterLink& link);
    // The sink for another link, or null while nothing is recorded.
    LinkTraceSink* Sink() { return file.IsOpen() ? &file : nullptr; }

private:
    void Start(HWND window, TransmitterLink& link, const ChosenFile& chosen);
    void Stop(HWND window, TransmitterLink& link);

    TraceFile file;
};
