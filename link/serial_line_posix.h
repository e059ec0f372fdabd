#pragma once

// The POSIX backend's terminal settings for a line, apart from the device,
// so that a test can read every field (a pseudo-terminal keeps only some).
#include "link/serial_port.h"

#include <termios.h>

// Makes `line` raw, never waiting for a carrier or a byte, with `settings`;
// the modem lines (DTR, RTS) are no part of it.
void MakeTerminalLine(termios& line, const SerialLineSettings& settings);
