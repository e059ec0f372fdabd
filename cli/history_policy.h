#pragma once

#include "cli/command_line.h"
#include "history/policy_history.h"

#include <string>

// The plant's calibration policy that a command goes by: the newest change
// in the history file of --history (else the user's own), read only; the
// tool's defaults where there is no file yet, or with --no-history there
// is none to read. A file that cannot be read gives the defaults and the
// reason, which the command says once.
CurrentPolicyReading PolicyOfHistory(const CommandLine& line);
