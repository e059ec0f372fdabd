#pragma once

#include "cli/command_line.h"

// The commands of vq8ctl, one source file each; each returns the exit code.
int RunPorts(const CommandLine& line);
int RunFind(const CommandLine& line);
int RunRead(const CommandLine& line);
int RunWatch(const CommandLine& line);
int RunSet(const CommandLine& line);
int RunProbe(const CommandLine& line);
int RunSave(const CommandLine& line);
int RunLoad(const CommandLine& line);
int RunCalibrate(const CommandLine& line);
int RunHistory(const CommandLine& line);
int RunCertificate(const CommandLine& line);
int RunPolicy(const CommandLine& line);
