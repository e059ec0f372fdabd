#include "cli/console.h"

#include "core/wide_text_win32.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>

namespace {

volatile LONG interrupted = 0;

BOOL WINAPI NoteInterruption(DWORD) {
    InterlockedExchange(&interrupted, 1);
    // Handled: the program ends by itself once the device is left as it was.
    return TRUE;
}


}  // namespace

std::vector<std::string> ProgramArguments(int, char**) {
    std::vector<std::string> arguments;
    int count = 0;
    LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (words == nullptr) return arguments;
    for (int index = 1; index < count; ++index) arguments.push_back(Utf8FromWide(words[index]));
    LocalFree(words);
    return arguments;
}

void PrepareConsole() {
    SetConsoleOutputCP(CP_UTF8);
    SetConsoleCtrlHandler(NoteInterruption, TRUE);
}

bool Interrupted() {
    return InterlockedCompareExchange(&interrupted, 0, 0) != 0;
}

bool StandardOutputIsTerminal() {
    return _isatty(_fileno(stdout)) != 0;
}

bool StandardInputIsTerminal() {
    return _isatty(_fileno(stdin)) != 0;
}

void MakeStandardOutputBinary() {
    std::fflush(stdout);
    _setmode(_fileno(stdout), _O_BINARY);
}

bool Pause(int milliseconds) {
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
    while (!Interrupted()) {
        const ULONGLONG now = GetTickCount64();
        if (now >= end) return true;
        Sleep(static_cast<DWORD>(end - now < 20 ? end - now : 20));
    }
    return false;
}

std::optional<std::string> ReadInputLine() {
    std::string line;
    for (;;) {
        if (Interrupted()) return std::nullopt;
        const int next = std::fgetc(stdin);
        if (next == EOF) {
            if (Interrupted()) return std::nullopt;
            return line.empty() ? std::nullopt : std::optional<std::string>(line);
        }
        if (next == '\n') break;
        line += static_cast<char>(next);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}
