#include "ui/file_dialogs.h"

#include <commdlg.h>

#include <vector>

namespace {

std::optional<std::string> Ask(HWND owner, FileChoice& choice, bool save) {
    std::vector<char> path(MAX_PATH * 4, '\0');
    choice.proposedName.copy(path.data(), path.size() - 1);
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = choice.filter;
    dialog.nFilterIndex = choice.type;
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    dialog.lpstrTitle = choice.title;
    dialog.lpstrDefExt = choice.extension;
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST |
                   (save ? (choice.appends ? 0 : OFN_OVERWRITEPROMPT) : OFN_FILEMUSTEXIST);
    const BOOL chosen = save ? GetSaveFileNameA(&dialog) : GetOpenFileNameA(&dialog);
    if (!chosen) return std::nullopt;
    choice.type = dialog.nFilterIndex;
    return std::string(path.data());
}

}  // namespace

std::optional<std::string> AskSavePath(HWND owner, FileChoice& choice) {
    return Ask(owner, choice, true);
}

std::optional<std::string> AskOpenPath(HWND owner, FileChoice& choice) {
    return Ask(owner, choice, false);
}
