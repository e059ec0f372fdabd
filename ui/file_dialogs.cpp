#include "ui/file_dialogs.h"

#include "ui/wide_text.h"

#include <commdlg.h>

#include <utility>
#include <vector>

namespace {

// The filter's pairs end in a second '\0', which the length keeps.
std::wstring WideFilter(const char* filter) {
    std::size_t length = 0;
    while (filter[length] != '\0' || filter[length + 1] != '\0') ++length;
    return Utf16FromUtf8(std::string_view(filter, length + 2)).value_or(std::wstring());
}

std::wstring WideOrEmpty(const char* text) {
    return text == nullptr ? std::wstring() : Utf16FromUtf8(text).value_or(std::wstring());
}

std::optional<ChosenFile> Ask(HWND owner, FileChoice& choice, bool save) {
    std::vector<wchar_t> path(32768, L'\0');
    WideOrEmpty(choice.proposedName.c_str()).copy(path.data(), path.size() - 1);
    const std::wstring filter = WideFilter(choice.filter);
    const std::wstring title = WideOrEmpty(choice.title);
    const std::wstring extension = WideOrEmpty(choice.extension);
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = choice.type;
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    dialog.lpstrTitle = choice.title == nullptr ? nullptr : title.c_str();
    dialog.lpstrDefExt = choice.extension == nullptr ? nullptr : extension.c_str();
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST |
                   (save ? (choice.appends ? 0 : OFN_OVERWRITEPROMPT) : OFN_FILEMUSTEXIST);
    const BOOL chosen = save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
    if (!chosen) return std::nullopt;
    choice.type = dialog.nFilterIndex;
    ChosenFile file{path.data(), {}};
    const std::optional<std::string> name = Utf8FromUtf16(file.path);
    if (!name) {
        const char* caption = choice.title != nullptr ? choice.title : save ? "Save As" : "Open";
        WideMessageBox(owner,
                       "The chosen file's name holds characters that are not valid Unicode text, so it cannot be "
                       "used.\n\nChoose another name.",
                       caption, MB_ICONERROR | MB_OK);
        return std::nullopt;
    }
    file.name = *name;
    return file;
}

}  // namespace

std::optional<ChosenFile> AskSavePath(HWND owner, FileChoice& choice) {
    return Ask(owner, choice, true);
}

std::optional<ChosenFile> AskOpenPath(HWND owner, FileChoice& choice) {
    return Ask(owner, choice, false);
}

namespace {

// The file types of a CsvOrJsonChoice, as Save As numbers them from 1.
constexpr DWORD CsvType = 1;
constexpr DWORD JsonType = 2;

bool EndsWith(const std::wstring& text, const wchar_t* end) {
    const std::wstring tail(end);
    if (text.size() < tail.size()) return false;
    return CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, text.c_str() + text.size() - tail.size(),
                          static_cast<int>(tail.size()), tail.c_str(), static_cast<int>(tail.size())) == CSTR_EQUAL;
}

}  // namespace

FileChoice CsvOrJsonChoice(const char* title, std::string proposedName) {
    return {title, "CSV (*.csv)\0*.csv\0JSON (*.json)\0*.json\0", "csv", std::move(proposedName), CsvType};
}

bool IsJsonChoice(const ChosenFile& chosen, const FileChoice& choice) {
    return EndsWith(chosen.path, L".json") || (!EndsWith(chosen.path, L".csv") && choice.type == JsonType);
}
