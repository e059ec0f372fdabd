#include "link/trace_file.h"

#include "link/transaction_text.h"

#include <ctime>

TraceFile::~TraceFile() {
    Close();
}

bool TraceFile::Open(const std::string& name) {
    Close();
    path = name;
    file = std::fopen(name.c_str(), "a");
    if (file == nullptr) return false;
    const std::string started = LocalTimeText(std::chrono::system_clock::now());
    if (!WriteLine("# VQ8 config communication trace, started " + started) ||
        !WriteLine("# time\tport\trequest\tanswer\ttaken\tcommand")) {
        Close();
        return false;
    }
    return true;
}

void TraceFile::Close() {
    if (file == nullptr) return;
    std::fclose(file);
    file = nullptr;
}

void TraceFile::Record(const LinkTransaction& transaction) {
    if (file == nullptr) return;
    if (WriteLine(LocalTimeText(std::chrono::system_clock::now()) + '\t' + TransactionFields(transaction))) return;
    Close();
    if (writeError) writeError();
}

bool TraceFile::WriteLine(const std::string& line) {
    return std::fputs(line.c_str(), file) >= 0 && std::fputc('\n', file) != EOF && std::fflush(file) == 0;
}

std::string LocalTimeText(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch());
    const long milliseconds = static_cast<long>((sinceEpoch.count() % 1000 + 1000) % 1000);
    const std::tm* local = std::localtime(&seconds);
    char text[40] = "";
    if (local != nullptr) {
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03ld", local->tm_year + 1900, local->tm_mon + 1,
                      local->tm_mday, local->tm_hour, local->tm_min, local->tm_sec, milliseconds);
    }
    return text;
}
