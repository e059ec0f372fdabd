#pragma once

#include <optional>
#include <string>
#include <vector>

// What vq8ctl needs of the platform's console. One backend source file
// per platform implements it.

// The program's arguments, without its name, as UTF-8.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// Sets the console up once at the start: UTF-8 output where the console has
// a code page, and Ctrl-C (or a request to end) noted by Interrupted()
// instead of ending the program at once, so that the port is closed and
// the damping set back before it ends.
void PrepareConsole();
bool Interrupted();

bool StandardOutputIsTerminal();
bool StandardInputIsTerminal();
// Standard output passes bytes unchanged (no line ends made CR LF).
void MakeStandardOutputBinary();

// Waits `milliseconds`, or less when interrupted; false when interrupted.
bool Pause(int milliseconds);
// A line of standard input without its line end; nothing at the input's
// end or when interrupted.
std::optional<std::string> ReadInputLine();
