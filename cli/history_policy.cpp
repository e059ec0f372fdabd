#include "cli/history_policy.h"

#include "history/history_location.h"
#include "history/sqlite_history_store.h"

CurrentPolicyReading PolicyOfHistory(const CommandLine& line) {
    const std::string path = line.history.empty() ? DefaultHistoryPath() : line.history;
    if (line.noHistory || path.empty() || !PathExists(path)) return {};
    SqliteHistoryStore store;
    const HistoryResult opened = store.OpenForReading(path);
    if (!opened.ok) {
        CurrentPolicyReading reading;
        reading.problem = path + ": " + opened.problem;
        return reading;
    }
    CurrentPolicyReading reading = CurrentPolicy(store);
    if (!reading.problem.empty()) reading.problem = path + ": " + reading.problem;
    return reading;
}
