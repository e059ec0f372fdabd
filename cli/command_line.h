#pragma once

#include "demo/demo_buffer.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

// One option a command takes: its name with the dashes, and whether a
// value follows it (`--count 5` or `--count=5`).
struct CommandOption {
    const char* name;
    bool takesValue;
    bool repeatable;
    // A value that may be left out: `--due 30`, `--due=30`, or `--due` alone;
    // the next word is its value only when it is a whole number.
    bool optionalNumber{};
};

// The command line taken apart: the global options (anywhere on the
// line), the command, its options and its other words in order.
struct CommandLine {
    std::string port;
    std::string trace;
    std::string history;  // --history FILE; empty: the user's default file
    bool noHistory{};     // --no-history: nothing is kept
    std::optional<DemoBuffer> demoBuffer;  // --demo-buffer: where the demo's probe is
    bool json{};
    bool help{};
    bool version{};
    std::string command;
    std::map<std::string, std::vector<std::string>> options;
    std::vector<std::string> words;

    bool Has(const std::string& option) const { return options.count(option) != 0; }
    // The option's last value, or nothing.
    std::optional<std::string> Value(const std::string& option) const;
};

struct ParsedCommandLine {
    std::optional<CommandLine> line;
    std::string error;  // when there is no line: what is wrong, for a usage message
};

// The options of a command by its name; none for an unknown command.
const std::vector<CommandOption>* CommandOptions(const std::string& command);

// Reads `arguments` (without the program's name). A word after "--" is a
// word even when it starts with a dash; "-" alone is a word.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments);
