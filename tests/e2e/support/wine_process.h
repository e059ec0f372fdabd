#pragma once

// A Windows program run under the project's Wine (tools/wine-exec), with its
// standard input and output on pipes. The destructor ends it by its pid.
#include "tests/e2e/support/child_process.h"

#include <sys/types.h>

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
// ends with the process unless another command still uses it. With
// VQ8_E2E_POOL set, the pool of that name: build/wine/e2e-POOL-K.
void UseFreeWinePrefix();

// Another prefix of the pool for this process beside its own (a second
// laptop): one that no other test process holds, waited for while all are
// taken (with a pool of one, the prefix after it, made when first used);
// held, and its session ended, as the process's own. Its path, and the
// display the runner made for it ("" for the process's own).
struct WinePrefixPlace {
    std::string prefix;
    std::string display;
};
WinePrefixPlace TakeAnotherWinePrefix();

// WINEPREFIX and DISPLAY pointed at `place` while it lives: the programs
// started meanwhile, and WinePrefix(), use that prefix.
class InWinePrefix {
public:
    explicit InWinePrefix(const WinePrefixPlace& place);
    ~InWinePrefix();
    InWinePrefix(const InWinePrefix&) = delete;
    InWinePrefix& operator=(const InWinePrefix&) = delete;

private:
    std::string savedPrefix;
    std::string savedDisplay;
};

// Paths of the checkout and of the Windows build.
std::string SourceRoot();
std::string WindowsBuildDir();
// Whether the programs run under 64-bit Wine (WINEARCH=win64, the x86-64
// build), in prefixes of their own.
bool Wine64();
std::string WinePrefix();
// The Linux processes of this prefix: those whose environment names it.
std::vector<pid_t> PrefixProcesses();
// The Wine processes of this prefix, a line each: pid, state, CPU time and
// command line (for a failure's message).
std::string PrefixProcessesText();
// The processor time that a process's threads have used so far, user and
// system (/proc/PID/task/*/schedstat, else /proc/PID/stat), in seconds; -1
// when it cannot be read.
double ProcessorSeconds(pid_t pid);
// Whether a process of this prefix (the programs, the wineserver) holds
// the file or device `path` open.
bool PrefixHoldsOpen(const std::string& path);
