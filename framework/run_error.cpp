#include "framework/run_error.h"

#include "framework/debug_output.h"

#include <cstdio>
#include <cstdlib>

void RunError(RunErrorCode code) {
    RunError(static_cast<int>(code));
}

void RunError(int code) {
    char text[48];
    std::snprintf(text, sizeof text, "Runtime error %d\n", code);
    std::fputs(text, stderr);
    std::fflush(stderr);
    WriteDebugOutput(text);
    // No destructors, no atexit handlers: the program's state is not to be trusted.
    std::_Exit(code);
}
