// vq8historycalls FILE: the cost under Wine of what keeping a calibration's
// OK in the history file takes, on a new file at FILE (removed after): each
// event's place, one write event in its transaction, the OK's four events
// each in a transaction of its own and all four in one (AddEvents), in
// turns, so that the disk's load meets them alike; then the same two after
// a pause without a commit, as a calibration's OK comes after its
// sampling: the first flush to the disk after a while pays for what the
// file system gathered meanwhile. Prints one line per measure: "NAME
// MICROSECONDS" (the median of many).
#include "history/history_location.h"
#include "history/sqlite_history_store.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int Runs = 201;
constexpr int PausedRuns = 9;
constexpr DWORD PauseMs = 2000;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double MicrosecondsOf(LARGE_INTEGER start, LARGE_INTEGER end) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(end.QuadPart - start.QuadPart) * 1e6 / static_cast<double>(frequency.QuadPart);
}

template <typename Call>
double Microseconds(Call call) {
    LARGE_INTEGER start;
    LARGE_INTEGER end;
    QueryPerformanceCounter(&start);
    call();
    QueryPerformanceCounter(&end);
    return MicrosecondsOf(start, end);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const std::string path = argv[1];
    DeleteFileA(path.c_str());
    std::vector<double> places, writes, each, together, eachPaused, togetherPaused;
    {
        SqliteHistoryStore store;
        if (!store.Open(path).ok) return 1;
        const EventPlace place = EventPlaceNow("COM6");
        WriteEventRecord write{place, 100001, "offset", "1.5", "0", "1.5", true, "", "calibration"};
        CalibrationEvent calibration{place, {}};
        calibration.record.serialNumber = 100001;
        calibration.record.points[0] = {true, 200.0f, 198.5f, true, 0.01, 0.02, true, ""};
        const std::vector<KeptEvent> action{write, write, write, calibration};
        bool kept = true;
        const auto apart = [&] {
            for (int index = 0; index < 3; ++index) kept = store.AddWrite(write).ok && kept;
            kept = store.AddCalibration(calibration).ok && kept;
        };
        const auto inOne = [&] { kept = store.AddEvents(action).ok && kept; };
        for (int run = 0; run <= Runs; ++run) {
            const double placed = Microseconds([] { EventPlaceNow("COM6"); });
            const double written = Microseconds([&] { kept = store.AddWrite(write).ok && kept; });
            const double four = Microseconds(apart);
            const double one = Microseconds(inOne);
            if (run == 0) continue;
            places.push_back(placed);
            writes.push_back(written);
            each.push_back(four);
            together.push_back(one);
        }
        for (int run = 0; run < PausedRuns; ++run) {
            Sleep(PauseMs);
            eachPaused.push_back(Microseconds(apart));
            Sleep(PauseMs);
            togetherPaused.push_back(Microseconds(inOne));
        }
        if (!kept) return 1;
    }
    DeleteFileA(path.c_str());
    std::printf("EventPlaceNow, an event's time, user and computer %.1f\n", Median(places));
    std::printf("SqliteHistoryStore::AddWrite, one write event in its transaction %.1f\n", Median(writes));
    std::printf("a calibration's three writes and record, each in its own transaction %.1f\n", Median(each));
    std::printf("a calibration's three writes and record in one transaction (AddEvents) %.1f\n", Median(together));
    std::printf("the same four, each in its own transaction, after %lu s without a commit %.1f\n", PauseMs / 1000,
                Median(eachPaused));
    std::printf("the same four in one transaction, after %lu s without a commit %.1f\n", PauseMs / 1000,
                Median(togetherPaused));
    return 0;
}
