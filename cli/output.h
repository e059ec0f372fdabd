#pragma once

#include <string>

// Results go to standard output, flushed at once so that a script reading
// a pipe sees each as it comes; messages go to standard error as
// "vq8ctl: TEXT".
void PrintResult(const std::string& text);
void PrintMessage(const std::string& text);
// A message of the service history's ("history: TEXT") and of the
// calibration policy's ("policy: TEXT"), in the language in use.
std::string HistoryMessage(const std::string& text);
std::string PolicyMessage(const std::string& text);
// A line of a report on standard error, as it is: "/dev/ttyS0: silent".
void PrintReportLine(const std::string& text);

// A line that replaces itself on a terminal (drift and noise while a point
// is taken), on standard error; nothing where standard output is no terminal.
class StatusLine {
public:
    ~StatusLine() { End(); }
    void Show(const std::string& text);
    // Leaves the last text standing on its own line.
    void End();

private:
    std::size_t shown{};
};
