#include "framework/debug_output.h"

// POSIX has no debugger channel; standard error already carries the text.
void WriteDebugOutput(const char*) {}
