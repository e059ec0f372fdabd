#include "link/trace_file.h"

#include "link/transaction_text.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

TraceFile::~TraceFile() {
    Close();
}

bool TraceFile::Open(const std::string& name) {
    Close();
    path = name;
    // A path made from UTF-8 reaches the file through the system's wide API
    // where there is one, whatever the ANSI code page; a name that is not
    // UTF-8 is not opened.
    std::filesystem::path target;
    try {
        target = std::filesystem::u8path(name);
    } catch (const std::system_error&) {
        return false;
    }
    file.open(target, std::ios::app);
    if (!file.is_open()) return false;
    const std::string started = LocalTimeText(std::chrono::system_clock::now());
    if (!WriteLine("# VQ8 config communication trace, started " + started) ||
        !WriteLine("# time\tport\trequest\tanswer\ttaken\tcommand")) {
        Close();
        return false;
    }
    return true;
}

void TraceFile::Close() {
    if (!file.is_open()) return;
    file.close();
    file.clear();
}

void TraceFile::Record(const LinkTransaction& transaction) {
    WriteRecord(TransactionFields(transaction));
}

void TraceFile::RecordLoss(const char* port, const SerialLoss& loss) {
    WriteRecord(std::string(port) + "\t\t" + OutcomeText(TransactionOutcome::PortLost) + ": " + LossText(loss) + "\t\t");
}

void TraceFile::WriteRecord(const std::string& fields) {
    if (!file.is_open()) return;
    if (WriteLine(LocalTimeText(std::chrono::system_clock::now()) + '\t' + fields)) return;
    Close();
    if (writeError) writeError();
}

bool TraceFile::WriteLine(const std::string& line) {
    file << line << '\n';
    file.flush();
    return file.good();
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
