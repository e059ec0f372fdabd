/*
 * Splits a driver line into verb and words for commands that take single words, and keeps the raw
 * line so that a text argument can be cut out of it with its blanks.
 */
#include "tests/e2e/driver/command_line.h"

#include <sstream>

CommandLine CommandLine::Parse(const std::string& text) {
    CommandLine command;
    command.line = text;
    std::istringstream in(text);
    in >> command.verb;
    std::string word;
    while (in >> word) command.words.push_back(word);
    return command;
}

std::string CommandLine::TextAfter(std::size_t skip) const {
    std::size_t position = 0;
    // Skip the verb and `skip` words with the blanks around them.
    for (std::size_t i = 0; i <= skip; ++i) {
        position = line.find_first_not_of(' ', position);
        if (position == std::string::npos) return "";
        position = line.find(' ', position);
        if (position == std::string::npos) return "";
    }
    // One blank is dropped, so further leading blanks stay.
    return position + 1 <= line.size() ? line.substr(position + 1) : "";
}
