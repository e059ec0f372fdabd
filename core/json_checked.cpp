#include "core/json_checked.h"

#include <set>
#include <vector>

namespace {

// Each object's keys once: the parser keeps the last of two equal keys,
// so they are counted while it reads. The last key read names the place of
// a number that overflows.
struct KeyTrack {
    std::vector<std::set<std::string>> open;
    std::string lastKey;

    bool Take(CheckedJson::parse_event_t event, const CheckedJson& parsed) {
        switch (event) {
        case CheckedJson::parse_event_t::object_start: open.emplace_back(); break;
        case CheckedJson::parse_event_t::object_end: open.pop_back(); break;
        case CheckedJson::parse_event_t::key:
            lastKey = parsed.get<std::string>();
            if (!open.back().insert(lastKey).second) RefuseJsonKey(lastKey, "appears twice");
            break;
        default: break;
        }
        return true;
    }
};

// "line 3, column 7" from the parser's message, and the rest as the reason.
FileProblem SyntaxProblem(const std::string& message) {
    const std::string marker = "parse error at ";
    const std::size_t at = message.find(marker);
    const std::size_t colon = at == std::string::npos ? std::string::npos : message.find(": ", at);
    if (colon == std::string::npos) return {"line 1", "not JSON"};
    return {message.substr(at + marker.size(), colon - at - marker.size()), "not JSON: " + message.substr(colon + 2)};
}

}  // namespace

void RefuseJson(std::string place, std::string reason) {
    throw JsonRefusal{{std::move(place), std::move(reason)}};
}

void RefuseJsonKey(const std::string& key, std::string reason) {
    RefuseJson("key \"" + key + "\"", std::move(reason));
}

CheckedJson ParseCheckedJson(std::string_view text) {
    KeyTrack keys;
    try {
        return CheckedJson::parse(text.begin(), text.end(), [&keys](int, CheckedJson::parse_event_t event,
                                                                    CheckedJson& parsed) { return keys.Take(event, parsed); });
    } catch (const CheckedJson::parse_error& error) {
        throw JsonRefusal{SyntaxProblem(error.what())};
    } catch (const CheckedJson::out_of_range&) {
        // The parser's one range error: a number too large for a double.
        RefuseJsonKey(keys.lastKey, "the number is not finite");
    }
}

std::string JsonValueText(const CheckedJson& value) {
    return value.dump(-1, ' ', false, CheckedJson::error_handler_t::replace);
}
