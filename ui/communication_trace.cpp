#include "ui/communication_trace.h"

#include "link/transmitter_link.h"
#include "resources/resource_ids.h"
#include "ui/file_dialogs.h"
#include "ui/wide_text.h"

#include <string>

namespace {

constexpr const char* Caption = "Record communication trace";

void ShowChecked(HWND window, bool checked) {
    const UINT state = checked ? MF_CHECKED : MF_UNCHECKED;
    CheckMenuItem(GetMenu(window), RecordTraceCommand, MF_BYCOMMAND | state);
}

}  // namespace

void CommunicationTrace::Toggle(HWND window, TransmitterLink& link) {
    if (file.IsOpen()) {
        Stop(window, link);
        return;
    }
    FileChoice choice{Caption, "Text files (*.txt)\0*.txt\0All files (*.*)\0*.*\0", "txt", "vq8-trace.txt"};
    // A file that exists is added to, never replaced.
    choice.appends = true;
    const std::optional<ChosenFile> chosen = AskSavePath(window, choice);
    if (chosen.has_value()) Start(window, link, *chosen);
}

void CommunicationTrace::Start(HWND window, TransmitterLink& link, const ChosenFile& chosen) {
    // The trace file is portable code: it takes the path as UTF-8.
    if (!file.Open(chosen.name)) {
        const std::string text = "The trace file cannot be written:\n" + chosen.name;
        WideMessageBox(window, text, Caption, MB_ICONERROR | MB_OK);
        return;
    }
    file.SetWriteErrorHandler([window] { PostMessageW(window, WriteFailedMessage, 0, 0); });
    link.SetTrace(&file);
    ShowChecked(window, true);
}

void CommunicationTrace::Stop(HWND window, TransmitterLink& link) {
    link.SetTrace(nullptr);
    file.Close();
    ShowChecked(window, false);
}

void CommunicationTrace::OnWriteFailed(HWND window, TransmitterLink& link) {
    if (file.IsOpen()) return;  // recording was started again since
    Stop(window, link);
    const std::string text = "Writing the trace file failed, so recording has stopped:\n" + file.Path();
    WideMessageBox(window, text, Caption, MB_ICONERROR | MB_OK);
}
