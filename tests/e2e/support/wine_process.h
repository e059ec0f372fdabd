#pragma once

// A Windows program run under the project's Wine (tools/wine-exec), with its
// standard input and output on pipes. The destructor ends it by its pid.
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

class WineProcess {
public:
    WineProcess(const std::string& program, const std::vector<std::string>& arguments = {});
    ~WineProcess();
    WineProcess(const WineProcess&) = delete;
    WineProcess& operator=(const WineProcess&) = delete;

    bool Running() const;
    // The Linux process that runs the program (tools/wine-exec execs into it).
    pid_t Pid() const { return pid; }
    bool WriteLine(const std::string& line);
    // The next line of the program's output, or nothing when `deadline` passes first.
    std::optional<std::string> ReadLine(std::chrono::milliseconds deadline);
    // Waits for the program to end by itself; its exit code, or nothing.
    std::optional<int> Wait(std::chrono::milliseconds deadline);
    void Kill();

private:
    pid_t pid = -1;
    int input = -1;
    int output = -1;
    std::string pending;
    std::optional<int> exitCode;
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
