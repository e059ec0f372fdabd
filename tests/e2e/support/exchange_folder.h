#pragma once

// A folder that the test and the tool under Wine share for files: its
// Linux path for the test, its Wine path (drive Z:) for the tool's dialogs.
// Made empty for each test case, under build/e2e-files/.
#include <chrono>
#include <optional>
#include <string>

class ExchangeFolder {
public:
    // The folder of the running test case.
    ExchangeFolder();

    std::string LinuxPath(const std::string& name) const;
    std::string WinePath(const std::string& name) const;
    void Write(const std::string& name, const std::string& content) const;
    std::optional<std::string> Read(const std::string& name) const;
    // The file's content once it exists, is not empty and not `unlike`, and
    // has kept its content for a moment.
    std::optional<std::string> WaitFor(const std::string& name, const std::string& unlike = "",
                                       std::chrono::milliseconds deadline = std::chrono::seconds(10)) const;
    // The names of the files in the folder, sorted, separated by ' '.
    std::string Names() const;

private:
    std::string folder;
};
