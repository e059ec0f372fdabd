/*
 * Writes live values to a CSV file the user picks, one record for each call of Add while
 * recording. Toggle asks for the path, and Start creates the file and writes the header; the open
 * handle is the state that tells whether a recording runs. Header and records both go through
 * Append, which closes the file and shows a message when writing fails.
 */
#include "ui/live_value_recording.h"

#include "core/live_value_log.h"
#include "core/time_stamp.h"
#include "ui/file_dialogs.h"
#include "ui/file_io.h"
#include "core/local_time.h"
#include "ui/wide_text.h"
#include "language/translation.h"

namespace {

constexpr const char* Caption = TrNoop("Record live values");

}  // namespace

LiveValueRecording::~LiveValueRecording() {
    Stop();
}

void LiveValueRecording::Toggle(HWND owner) {
    if (Recording()) {
        Stop();
        return;
    }
    FileChoice choice{nullptr, FileFilter({{"CSV (*.csv)", "*.csv"}, {Tr("All files (*.*)"), "*.*"}}), "csv",
                      "VQ8 live values " + DayText(LocalTimeNow()) + ".csv"};
    const std::optional<ChosenFile> chosen = AskSavePath(owner, choice);
    if (chosen) Start(owner, *chosen);
}

void LiveValueRecording::Add(HWND owner, float millivolts, std::optional<float> value,
                             std::optional<float> ratioPercent) {
    if (!Recording()) return;
    Append(owner, LiveValueRecord(TimeTextWithMilliseconds(LocalTimeNow()), millivolts, value, ratioPercent));
}

void LiveValueRecording::Start(HWND owner, const ChosenFile& chosen) {
    // CREATE_ALWAYS empties a file that already exists, and FILE_SHARE_READ lets other programs
    // read it during the recording. On failure the handle is INVALID_HANDLE_VALUE, so Recording()
    // stays false.
    file = CreateFileW(chosen.path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // TRANSLATORS: the file's path, and the system's reason.
        const std::string text =
            Formatted(Tr("%s: the file cannot be written: %s"), chosen.name.c_str(), SystemErrorText(GetLastError()).c_str());
        WideMessageBox(owner, text, Tr(Caption), MB_ICONERROR | MB_OK);
        return;
    }
    name = chosen.name;
    Append(owner, LiveValueHeader());
}

void LiveValueRecording::Stop() {
    if (!Recording()) return;
    CloseHandle(file);
    // Marks the recording as stopped, so a later Stop, such as the destructor's after a failed
    // write, does not close the handle twice.
    file = INVALID_HANDLE_VALUE;
}

void LiveValueRecording::Append(HWND owner, const std::string& text) {
    DWORD written = 0;
    // A record counts as written only when the call succeeds, the count equals the text's size and
    // the flush succeeds.
    if (WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) && written == text.size() &&
        FlushFileBuffers(file)) {
        return;
    }
    // TRANSLATORS: the file's path, and the system's reason.
    const std::string message = Formatted(Tr("%s: writing stopped: %s"), name.c_str(), SystemErrorText(GetLastError()).c_str()) +
                                "\n\n" + Tr("The records written so far are in the file.");
    // Stopped before the message, so that the polls under it add nothing and it comes once.
    Stop();
    WideMessageBox(owner, message, Tr(Caption), MB_ICONERROR | MB_OK);
}
