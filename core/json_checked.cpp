#include "core/json_checked.h"

#include "core/formatted_text.h"

#include <cstdio>
#include <set>
#include <vector>

namespace {

// Each object's keys once: the parser keeps the last of two equal keys,
// so they are counted while it reads. The last key read names the place of
// a number that overflows.
struct KeyTrack {
    const TextLanguage& language;
    std::vector<std::set<std::string>> open;
    std::string lastKey;

    bool Take(CheckedJson::parse_event_t event, const CheckedJson& parsed) {
        switch (event) {
        case CheckedJson::parse_event_t::object_start: open.emplace_back(); break;
        case CheckedJson::parse_event_t::object_end: open.pop_back(); break;
        case CheckedJson::parse_event_t::key:
            lastKey = parsed.get<std::string>();
            if (!open.back().insert(lastKey).second) RefuseJsonKey(lastKey, TrIn(language, "appears twice"), language);
            break;
        default: break;
        }
        return true;
    }
};

// "line 3, column 7" from the parser's message, and the rest (the parser's
// own English) as the reason.
FileProblem SyntaxProblem(const std::string& message, const TextLanguage& language) {
    const std::string marker = "parse error at ";
    const std::size_t at = message.find(marker);
    const std::size_t colon = at == std::string::npos ? std::string::npos : message.find(": ", at);
    if (colon == std::string::npos) return {FirstLinePlace(language), TrIn(language, "not JSON")};
    const std::string place = message.substr(at + marker.size(), colon - at - marker.size());
    int line = 0;
    int column = 0;
    char rest = 0;
    const bool numbered = std::sscanf(place.c_str(), "line %d, column %d%c", &line, &column, &rest) == 2;
    // TRANSLATORS: the place of a syntax error in a JSON file.
    return {numbered ? FormattedText(TrIn(language, "line %d, column %d"), line, column) : place,
            // TRANSLATORS: %s is the JSON parser's own English description of the error.
            FormattedText(TrIn(language, "not JSON: %s"), message.substr(colon + 2).c_str())};
}

}  // namespace

void RefuseJson(std::string place, std::string reason) {
    throw JsonRefusal{{std::move(place), std::move(reason)}};
}

void RefuseJsonKey(const std::string& key, std::string reason, const TextLanguage& language) {
    // TRANSLATORS: the place of a problem in a JSON file: the key it is at, as the file has it.
    RefuseJson(FormattedText(TrIn(language, "key \"%s\""), key.c_str()), std::move(reason));
}

std::string FirstLinePlace(const TextLanguage& language) {
    // TRANSLATORS: the place of a problem of a whole file, for "FILE: line 1: the file is empty".
    return FormattedText(TrIn(language, "line %d"), 1);
}

CheckedJson ParseCheckedJson(std::string_view text, const TextLanguage& language) {
    KeyTrack keys{language, {}, {}};
    try {
        return CheckedJson::parse(text.begin(), text.end(), [&keys](int, CheckedJson::parse_event_t event,
                                                                    CheckedJson& parsed) { return keys.Take(event, parsed); });
    } catch (const CheckedJson::parse_error& error) {
        throw JsonRefusal{SyntaxProblem(error.what(), language)};
    } catch (const CheckedJson::out_of_range&) {
        // The parser's one range error: a number too large for a double.
        RefuseJsonKey(keys.lastKey, TrIn(language, "the number is not finite"), language);
    }
}

std::string JsonValueText(const CheckedJson& value) {
    return value.dump(-1, ' ', false, CheckedJson::error_handler_t::replace);
}
