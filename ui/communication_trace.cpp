#include "ui/communication_trace.h"

#include "link/transmitter_link.h"
#include "resources/resource_ids.h"
#include "ui/file_dialogs.h"
#include "ui/wide_text.h"
#include "language/translation.h"

#include <string>

namespace {

constexpr const char* Caption = TrNoop("Record communication trace");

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
    FileChoice choice{Tr(Caption), FileFilter({{Tr("Text files (*.txt)"), "*.txt"}, {Tr("All files (*.*)"), "*.*"}}),
                      "txt", "vq8-trace.txt"};
    // A file that exists is added to, never replaced.
    choice.appends = true;
    const std::optional<ChosenFile> chosen = AskSavePath(window, choice);
    if (chosen.has_value()) Start(window, link, *chosen);
}

void CommunicationTrace::Start(HWND window, TransmitterLink& link, const ChosenFile& chosen) {
    // The trace file is portable code: it takes the path as UTF-8.
    if (!file.Open(chosen.name)) {
        const std::string text = Formatted(Tr("The trace file cannot be written:\n%s"), chosen.name.c_str());
        WideMessageBox(window, text, Tr(Caption), MB_ICONERROR | MB_OK);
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
    const std::string text = Formatted(Tr("Writing the trace file failed, so recording has stopped:\n%s"),
                                       file.Path().c_str());
    WideMessageBox(window, text, Tr(Caption), MB_ICONERROR | MB_OK);
}
