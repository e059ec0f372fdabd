#pragma once

// Sends a line to the platform's debugger channel, where it has one.
void WriteDebugOutput(const char* text);
