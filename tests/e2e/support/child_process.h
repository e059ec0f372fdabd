#pragma once

// A program started with its standard input and output on pipes. The
// destructor ends it by its pid.
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

class ChildProcess {
public:
    enum class ErrorOutput { Inherited, Discarded };

    // `words`: the program's path, then its arguments.
    explicit ChildProcess(std::vector<std::string> words, ErrorOutput errors = ErrorOutput::Inherited);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Running() const;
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
