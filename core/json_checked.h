#pragma once

#include "core/configuration_file.h"
#include "language/text_language.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

// The strict reading the tool's JSON files share (the configuration file,
// the calibration policy): a syntax error named by its line and column,
// each object's keys once. A refusal is thrown as JsonRefusal and caught
// by the file's reader, which keeps nothing of a refused file.
using CheckedJson = nlohmann::ordered_json;

struct JsonRefusal {
    FileProblem problem;
};

[[noreturn]] void RefuseJson(std::string place, std::string reason);
// A refusal at the key's place: "key \"damping\"", in `language`.
[[noreturn]] void RefuseJsonKey(const std::string& key, std::string reason, const TextLanguage& language = {});

// The place of a whole file's problem: "line 1", in `language`.
std::string FirstLinePlace(const TextLanguage& language = {});

// The text parsed; a syntax error, a key twice in an object or a number
// too large is refused with its place and reason in `language`.
CheckedJson ParseCheckedJson(std::string_view text, const TextLanguage& language = {});

// A value as the file has it, for a message: 31, "text", null.
std::string JsonValueText(const CheckedJson& value);
