#pragma once

#include <string>
#include <vector>

// One driver command line: a verb and its blank-separated words.
struct CommandLine {
    std::string verb;
    std::vector<std::string> words;

    static CommandLine Parse(const std::string& line);
    // The line after the verb and `skip` words, as typed: a text argument
    // that may hold blanks.
    std::string TextAfter(std::size_t skip) const;

    std::string line;
};
