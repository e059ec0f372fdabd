#include "framework/debug_output.h"

#include <windows.h>

void WriteDebugOutput(const char* text) {
    OutputDebugStringA(text);
}
