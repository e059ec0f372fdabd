#pragma once

// The window driver (vq8driver.exe) running under Wine beside the tool,
// one command and one answer line at a time.
#include "tests/e2e/support/wine_process.h"

#include <chrono>
#include <string>

class DriverClient {
public:
    DriverClient();

    // The whole answer line ("ok ..." or "error ..."); "error timeout" when
    // the driver does not answer within `deadline`.
    std::string Command(const std::string& line, std::chrono::milliseconds deadline = std::chrono::seconds(60));
    // The text after "ok " of an answer, or "<error ...>" for a failure.
    std::string Value(const std::string& line);
    bool Ok(const std::string& line) { return Command(line).rfind("ok", 0) == 0; }

private:
    WineProcess process;
};
