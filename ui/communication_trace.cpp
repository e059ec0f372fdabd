#include "ui/communication_trace.h"

#include "link/transmitter_link.h"
#include "resources/resource_ids.h"

#include <commdlg.h>

#include <string>

namespace {

constexpr const char* Caption = "Record communication trace";
constexpr DWORD PathBuffer = MAX_PATH;

void ShowChecked(HWND window, bool checked) {
    const UINT state = checked ? MF_CHECKED : MF_UNCHECKED;
    CheckMenuItem(GetMenu(window), RecordTraceCommand, MF_BYCOMMAND | state);
}

// The file the user chose, or empty when the dialog was cancelled.
std::string AskForFile(HWND window) {
    char path[PathBuffer] = "vq8-trace.txt";
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = window;
    dialog.lpstrFilter = "Text files (*.txt)\0*.txt\0All files (*.*)\0*.*\0";
    dialog.lpstrFile = path;
    dialog.nMaxFile = PathBuffer;
    dialog.lpstrTitle = Caption;
    dialog.lpstrDefExt = "txt";
    dialog.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!GetSaveFileNameA(&dialog)) return {};
    return path;
}

}  // namespace

void CommunicationTrace::Toggle(HWND window, TransmitterLink& link) {
    if (file.IsOpen()) {
        Stop(window, link);
        return;
    }
    const std::string path = AskForFile(window);
    if (!path.empty()) Start(window, link, path.c_str());
}

void CommunicationTrace::Start(HWND window, TransmitterLink& link, const char* path) {
    if (!file.Open(path)) {
        const std::string text = std::string("The trace file cannot be written:\n") + path;
        MessageBoxA(window, text.c_str(), Caption, MB_ICONERROR | MB_OK);
        return;
    }
    file.SetWriteErrorHandler([window] { PostMessageA(window, WriteFailedMessage, 0, 0); });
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
    MessageBoxA(window, text.c_str(), Caption, MB_ICONERROR | MB_OK);
}
