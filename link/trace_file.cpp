#include "link/trace_file.h"

#include "link/append_file.h"
#include "link/transaction_text.h"

#include <cstdio>
#include <ctime>

TraceFile::~TraceFile() {
    Close();
}

bool TraceFile::Open(const std::string& name) {
    Close();
    path = name;
    file = OpenForAppending(name);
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
    WriteRecord(TransactionFields(transaction));
}

void TraceFile::RecordLoss(const char* port, const SerialLoss& loss) {
    WriteRecord(std::string(port) + "\t\t" + OutcomeText(TransactionOutcome::PortLost) + ": " + LossText(loss) + "\t\t");
}

void TraceFile::WriteRecord(const std::string& fields) {
    if (file == nullptr) return;
    if (WriteLine(LocalTimeText(std::chrono::system_clock::now()) + '\t' + fields)) return;
    Close();
    if (writeError) writeError();
}

bool TraceFile::WriteLine(const std::string& line) {
    const std::string text = line + '\n';
    return std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0;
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
