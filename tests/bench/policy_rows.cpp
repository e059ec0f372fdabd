// The plant's rules as a calibration's OK meets them: the policy in force
// read from the history file (CurrentPolicy: the newest change no other
// replaced) and the result judged and kept in the record (JudgeFigures,
// JudgeRecord), timed in microseconds on two files side by side, run by
// run in turns: one with 200 changes of the policy, each with a logo, and
// one with none, where the defaults apply. Neither touches the line.
#include "tests/bench/policy_rows.h"

#include "core/calibration_verdict.h"
#include "history/history_location.h"
#include "history/policy_history.h"
#include "history/sqlite_history_store.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <string>

namespace {

constexpr int Changes = 200;
constexpr int RunsPerRun = 50;

double UsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// A calibration's record as OK makes it, two points judged.
CalibrationRecord Record() {
    CalibrationRecord record;
    record.probeType = 0;
    record.points[0] = {true, 7.0f, 3.0f, true, 0.1, 0.02, true, "", 8.4};
    record.points[1] = {true, 4.01f, 176.2f, true, 0.1, 0.02, true, "", 11.7};
    record.foundKnown = true;
    record.foundOffset = 4.0f;
    record.foundSlope = -57.5f;
    record.offsetLeft = record.slopeLeft = record.dateLeft = true;
    record.leftOffset = 3.0f;
    record.leftSlope = -57.9f;
    return record;
}

bool MakeChanges(const std::string& path) {
    SqliteHistoryStore store;
    if (!store.Open(path).ok) return false;
    for (int change = 0; change < Changes; ++change) {
        CalibrationPolicy policy = CurrentPolicy(store).inForce.policy;
        const std::string logo = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(64 * 1024, static_cast<char>(change));
        if (SetPolicyValues(policy, {{"ph.interval-days", std::to_string(30 + change)},
                                     {"ph.stable-seconds-max", "15"},
                                     {"ph.standards", "4.01 7.00"},
                                     {"organisation.logo", logo}})) {
            return false;
        }
        if (!ChangePolicy(store, policy, "bench", EventPlaceNow("")).ok) return false;
    }
    return true;
}

struct Side {
    std::string name;
    std::string path;
    std::vector<double> read, judged;
};

}  // namespace

bool AddPolicyRows(int runs, std::vector<Row>& rows) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("vq8bench-policy-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    Side with{"with a policy (" + std::to_string(Changes) + " changes, a 64 KiB logo each)", (folder / "with.sqlite").string(), {}, {}};
    Side without{"without a policy (the defaults)", (folder / "without.sqlite").string(), {}, {}};
    bool made = MakeChanges(with.path);
    {
        SqliteHistoryStore store;
        made = made && store.Open(without.path).ok;
    }
    for (int run = 0; made && run <= runs; ++run) {
        for (Side* side : {&with, &without}) {
            SqliteHistoryStore store;
            if (!store.OpenForReading(side->path).ok) return false;
            for (int repeat = 0; repeat < RunsPerRun; ++repeat) {
                const Clock::time_point start = Clock::now();
                const CurrentPolicyReading policy = CurrentPolicy(store);
                const double read = UsSince(start);
                const Clock::time_point judging = Clock::now();
                CalibrationRecord record = Record();
                const Verdict verdict = JudgeFigures(RulesOf(policy.inForce.policy, 0), LeftFigures(record));
                JudgeRecord(record, policy.inForce);
                const double judged = UsSince(judging);
                // The first run warms the file's pages; it is not counted.
                if (run == 0 || verdict.criteria.empty()) continue;
                side->read.push_back(read);
                side->judged.push_back(judged);
            }
        }
    }
    std::filesystem::remove_all(folder);
    if (!made) return false;
    for (const Side* side : {&with, &without}) {
        rows.push_back({"calibration OK: the policy read from the history, " + side->name, Median(side->read), 0.0, "us",
                        "", -1.0});
        rows.push_back({"  the result judged and its verdicts kept in the record, " + side->name, Median(side->judged),
                        0.0, "us", "", -1.0});
    }
    rows.push_back({"  requests on the line of both: none (the history and the figures alone)", 0.0, 0.0, "requests", "",
                    -1.0});
    return true;
}
