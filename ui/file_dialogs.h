#pragma once

#include <windows.h>

#include <optional>
#include <string>

// The system's Save As and Open dialogs.

// `filter` is the dialog's list of file types: pairs of "name\0pattern\0",
// ending in a second '\0'; `type` is the 1-based pair shown first, and on
// return the pair chosen. `extension` is added to a name typed without one.
struct FileChoice {
    const char* title;  // null: the system's own, "Save As" or "Open"
    const char* filter;
    const char* extension;
    std::string proposedName;
    DWORD type{1};
    // Save As asks before an existing file is chosen, unless the caller
    // only adds to its end.
    bool appends{false};
};

// The chosen path, or nothing when the user cancelled.
std::optional<std::string> AskSavePath(HWND owner, FileChoice& choice);
std::optional<std::string> AskOpenPath(HWND owner, FileChoice& choice);
