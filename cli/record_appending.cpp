#include "cli/record_appending.h"

#include "cli/text_file.h"
#include "language/translation.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

constexpr std::size_t MaxRecordFileSize = 64 * 1024 * 1024;
constexpr const char* RecordsFormat = "VQ8 calibration records";

bool IsJsonName(const std::string& path) {
    const std::string ending = ".json";
    if (path.size() < ending.size()) return false;
    std::string tail = path.substr(path.size() - ending.size());
    for (char& c : tail) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return tail == ending;
}

struct ExistingFile {
    bool exists{};
    std::string text;
    std::string problem;
};

ExistingFile Existing(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::u8path(path), error)) return {};
    const FileText read = ReadFileText(path, MaxRecordFileSize);
    if (!read.opened) return {true, {}, Formatted(Tr("the file cannot be read: %s"), read.error.c_str())};
    if (read.tooLarge) return {true, {}, Tr("the file is larger than 64 MB")};
    return {true, read.text, {}};
}

// The records document of a JSON file, or the problem.
std::optional<Json> RecordsDocument(const std::string& text, std::string& problem) {
    Json document = Json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        problem = Tr("the file holds no JSON object");
        return std::nullopt;
    }
    const auto format = document.find("format");
    const auto records = document.find("records");
    if (format == document.end() || *format != RecordsFormat || records == document.end() || !records->is_array()) {
        // TRANSLATORS: %s is the format's name, as it is.
        problem = Formatted(Tr("the file is no file of \"%s\""), RecordsFormat);
        return std::nullopt;
    }
    return document;
}

}  // namespace

std::optional<std::string> RecordFileProblem(const std::string& path) {
    const ExistingFile file = Existing(path);
    if (!file.problem.empty()) return file.problem;
    if (!file.exists || !IsJsonName(path) || file.text.empty()) return std::nullopt;
    std::string problem;
    if (!RecordsDocument(file.text, problem)) return problem;
    return std::nullopt;
}

std::optional<std::string> AppendRecord(const std::string& path, const CalibrationRecord& record,
                                        const std::string& toolVersion) {
    const ExistingFile file = Existing(path);
    if (!file.problem.empty()) return file.problem;
    const std::vector<CalibrationRecord> records{record};
    if (!IsJsonName(path)) {
        std::string csv = CalibrationRecordsCsv(records);
        // A file that has its header gets the record alone.
        if (!file.text.empty()) csv = csv.substr(csv.find("\r\n") + 2);
        std::string text = file.text;
        if (!text.empty() && text.back() != '\n') text += "\r\n";
        return ReplaceFile(path, text + csv);
    }
    const std::string fresh = CalibrationRecordsJson(records, toolVersion);
    if (file.text.empty()) return ReplaceFile(path, fresh);
    std::string problem;
    std::optional<Json> document = RecordsDocument(file.text, problem);
    if (!document) return problem;
    (*document)["records"].push_back(Json::parse(fresh)["records"][0]);
    return ReplaceFile(path, document->dump(2) + "\n");
}
