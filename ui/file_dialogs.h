#pragma once

#include <windows.h>

#include <initializer_list>
#include <optional>
#include <string>

// The system's Save As and Open dialogs, through the wide API: a name in
// any script comes back as it is.

// A type of file the dialog lists: its name as shown ("All files (*.*)",
// in the language in use) and its pattern ("*.*").
struct FileType {
    std::string name;
    const char* pattern;
};
// The dialog's list of `types`, as FileChoice takes it.
std::string FileFilter(std::initializer_list<FileType> types);

// `filter` is the dialog's list of file types (FileFilter); `type` is the
// 1-based one shown first, and on return the one chosen. `extension` is
// added to a name typed without one. The texts are UTF-8.
struct FileChoice {
    const char* title;  // null: the system's own, "Save As" or "Open"
    std::string filter;
    const char* extension;
    std::string proposedName;
    DWORD type{1};
    // Save As asks before an existing file is chosen, unless the caller
    // only adds to its end.
    bool appends{false};
};

// A chosen file: its path for the wide file API, and the same path as
// UTF-8 for messages and the portable code.
struct ChosenFile {
    std::wstring path;
    std::string name;
};

// The chosen file, or nothing when the user cancelled. A name that is not
// valid Unicode text (which UTF-8 cannot hold) is refused with a message.
std::optional<ChosenFile> AskSavePath(HWND owner, FileChoice& choice);
std::optional<ChosenFile> AskOpenPath(HWND owner, FileChoice& choice);

// Save As for a file of CSV or JSON, CSV first, with `proposedName` (".csv").
FileChoice CsvOrJsonChoice(const char* title, std::string proposedName);
// Whether a file chosen through a CsvOrJsonChoice is JSON: its name's
// extension decides; without either, the file type chosen.
bool IsJsonChoice(const ChosenFile& chosen, const FileChoice& choice);
