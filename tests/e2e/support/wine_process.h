#pragma once

// A Windows program run under the project's Wine (tools/wine-exec), with its
// standard input and output on pipes. The destructor ends it by its pid.
#include "tests/e2e/support/child_process.h"

#include <string>
#include <vector>

class WineProcess : public ChildProcess {
public:
    WineProcess(const std::string& program, const std::vector<std::string>& arguments = {});
    // Pid(): the Linux process that runs the program (tools/wine-exec execs into it).
};

// Points WINEPREFIX, for this process and the programs it starts, at one
// of the end-to-end prefixes build/wine/e2e-K that no other test process
// holds, and holds it until this process ends; the prefix's Wine session
// ends with the process unless another command still uses it.
void UseFreeWinePrefix();

// Paths of the checkout and of the Windows build.
std::string SourceRoot();
std::string WindowsBuildDir();
// Whether the programs run under 64-bit Wine (WINEARCH=win64, the x86-64
// build), in prefixes of their own.
bool Wine64();
std::string WinePrefix();
// The Wine processes of this prefix, a line each: pid, state, CPU time and
// command line (for a failure's message).
std::string PrefixProcessesText();
