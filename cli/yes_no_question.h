#pragma once

#include "language/text_language.h"

#include <optional>
#include <string>

// A question that vq8ctl asks before it writes, answered by a line of
// standard input: yes in the language's own letter or word (German j or
// ja, French o or oui, Spanish s or sí; "y" and "yes" in every language),
// anything else no, which is the default.

// The question with its answers: "Write this calibration to the
// transmitter? [y/N]", "... [j/N]" in German.
std::string QuestionLine(const std::string& question, const TextLanguage& language = {});

// Whether the answer as typed (without its line end) says yes.
bool IsYesAnswer(const std::string& answer, const TextLanguage& language = {});

// Asks on standard error and reads the answer; nothing when standard input
// ended or the program was interrupted before one came.
std::optional<bool> AskYesNo(const std::string& question);
