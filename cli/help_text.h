#pragma once

#include <string>

// `vq8ctl --help`: what the program does, its commands and options, and
// its exit codes.
std::string ProgramHelp();
// `vq8ctl COMMAND --help`; empty for an unknown command.
std::string CommandHelp(const std::string& command);
