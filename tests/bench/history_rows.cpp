// Two tools run side by side in the one Wine session, each on a simulator
// and a COM port of its own: one keeps the history in a new file, the
// other has a file of a newer schema, which it opens read only and never
// writes (everything of the history but the write). Their runs take turns,
// each with its window brought to the front first, so that the machine's
// load and the desktop meet both alike.
#include "tests/bench/history_rows.h"

#include "history/history_schema.h"
#include "history/sqlite_history_store.h"
#include "tests/e2e/support/com_port_link.h"
#include "tests/e2e/support/main_field.h"
#include "tests/e2e/support/wine_process.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <utility>

namespace {

// A folder of the prefix's drive C:, on the disk of the default history file.
constexpr const char* Folder = "vq8bench-history";
constexpr const char* SettingsKey = "HKCU\\Software\\VQ8 config";
constexpr const char* HistoryValue = "History database";
constexpr auto StartDeadline = std::chrono::seconds(30);
// After a window came to the front, for its repaints to end.
constexpr auto Settle = std::chrono::milliseconds(100);
constexpr std::size_t ConnectEntries = 30;
constexpr std::size_t WriteEntries = 2;
constexpr int NativeEvents = 31;

std::string LinuxFolder() {
    return WinePrefix() + "/drive_c/" + Folder;
}

std::string WindowsFile(const std::string& name) {
    return std::string("C:\\") + Folder + "\\" + name;
}

// Runs Wine's reg.exe in the prefix; true when it succeeded.
bool Registry(const std::vector<std::string>& arguments) {
    WineProcess reg("reg", arguments);
    return reg.Wait(std::chrono::seconds(30)) == 0;
}

bool ChooseHistoryFile(const std::string& windowsPath) {
    return Registry({"add", SettingsKey, "/v", HistoryValue, "/t", "REG_SZ", "/d", windowsPath, "/f"});
}

// A history file of the next schema: the tool opens it read only.
bool MakeNewerHistory(const std::string& path) {
    {
        SqliteHistoryStore store;
        if (!store.Open(path).ok) return false;
    }
    sqlite3* database = nullptr;
    bool ok = sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    const std::string set = "PRAGMA user_version=" + std::to_string(HistorySchemaVersion + 1);
    ok = ok && sqlite3_exec(database, set.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close_v2(database);
    return ok;
}

EventPlace BenchPlace() {
    return {"2026-12-21T09:00:00Z", 60, "bench", "BENCH", "COM6", {}};
}

// One tool with its history setting, simulator and port, and what its runs took.
struct Side {
    Side(std::string sideName, std::string portName, std::string shownTitle)
        : name(std::move(sideName)), port(std::move(portName)), title(std::move(shownTitle)), device(PacedLine()) {}

    std::string name;
    std::string port;
    std::string title;
    sim::Simulator device;
    std::unique_ptr<ComPortLink> link;
    std::unique_ptr<WineProcess> tool;
    // Per counted run: the driver's time, from the last answer byte to the
    // driver's answer, and the requests and bytes until the next run.
    std::vector<double> ms, heads, tails, requests;
    LineBytes bytes;
    std::vector<std::size_t> marks;
};

class HistoryBench {
public:
    HistoryBench(DriverClient& client, int runCount, std::vector<Row>& table)
        : driver(client), runs(runCount), rows(table) {}

    bool Run() {
        const bool ok = Start();
        if (ok) {
            Measured("connect (identity, 11 values, poll)", ConnectEntries, [](Side&) {},
                     [](const Side& side) { return std::string("selectus ") + MainField::PortList + " " + side.port; });
            Measured(
                "write offset and its echo, typed as 1.500", WriteEntries,
                [this](Side&) { driver.Command(std::string("settext ") + MainField::Offset + " 1.500"); },
                [](const Side&) { return std::string("clickus ") + MainField::WriteOffset; });
        }
        Stop();
        if (ok && !Wine64()) NativeCommits();
        return ok;
    }

private:
    bool Start() {
        std::error_code error;
        std::filesystem::remove_all(LinuxFolder(), error);
        std::filesystem::create_directories(LinuxFolder(), error);
        if (!MakeNewerHistory(LinuxFolder() + "/off.sqlite")) return Fail("the read-only history file was not made");
        if (!on.device.Start() || !off.device.Start()) return Fail("the simulators did not start");
        if (driver.Command("ports COM5 " + on.port + " " + off.port) != "ok") return Fail("no port list");
        for (Side* side : {&on, &off}) {
            side->link = std::make_unique<ComPortLink>(side->port, side->device.SlavePath());
            if (!side->link->Ready()) return Fail("no COM link for " + side->port);
        }
        // Each tool reads the file's name at its start.
        if (!StartTool(on, WindowsFile("on.sqlite"))) return false;
        if (!StartTool(off, WindowsFile("off.sqlite"))) return false;
        if (driver.Command("box Service history") != "ok" || driver.Command("dismiss") != "ok") {
            return Fail("no message box on the read-only history");
        }
        Registry({"delete", SettingsKey, "/v", HistoryValue, "/f"});
        for (Side* side : {&on, &off}) {
            driver.Command("window " + side->title);
            driver.Command(std::string("select ") + MainField::PortList + " " + side->port);
        }
        return true;
    }

    bool StartTool(Side& side, const std::string& file) {
        if (!ChooseHistoryFile(file)) return Fail("the registry did not take the history file");
        side.tool = std::make_unique<WineProcess>(WindowsBuildDir() + "/vq8config.exe");
        if (driver.Command("window " + side.title, StartDeadline) != "ok") return Fail("no window " + side.title);
        return true;
    }

    void Stop() {
        for (Side* side : {&on, &off}) {
            if (side->tool == nullptr) continue;
            if (side->tool->Running() && driver.Command("window " + side->title, std::chrono::seconds(5)) == "ok") {
                driver.Command("close");
            }
            if (!side->tool->Wait(std::chrono::seconds(10)).has_value()) side->tool->Kill();
            side->tool.reset();
            side->link.reset();
            side->device.Stop();
        }
        Registry({"delete", SettingsKey, "/v", HistoryValue, "/f"});
        driver.Command("ports COM5");
        std::error_code error;
        std::filesystem::remove_all(LinuxFolder(), error);
    }

    bool Fail(const std::string& why) {
        std::fprintf(stderr, "vq8bench: history: %s\n", why.c_str());
        return false;
    }

    // One warm-up run and `runs` counted ones of each side, on, off, on, off, ...
    void Measured(const std::string& what, std::size_t entries, const std::function<void(Side&)>& prepare,
                  const std::function<std::string(const Side&)>& command) {
        for (Side* side : {&on, &off}) {
            side->ms.clear();
            side->heads.clear();
            side->tails.clear();
            side->requests.clear();
            side->marks.clear();
        }
        for (int run = 0; run <= runs; ++run) {
            for (Side* side : {&on, &off}) Turn(*side, run > 0, entries, prepare, command(*side));
        }
        std::this_thread::sleep_for(Settle);
        for (Side* side : {&on, &off}) {
            side->marks.push_back(side->device.Trace().size());
            Count(*side);
        }
        AddRows(what);
    }

    void Turn(Side& side, bool counted, std::size_t entries, const std::function<void(Side&)>& prepare,
              const std::string& command) {
        driver.Command("window " + side.title);
        prepare(side);
        driver.Command("activate");
        std::this_thread::sleep_for(Settle);
        const std::size_t before = side.device.Trace().size();
        const Clock::time_point start = Clock::now();
        const std::optional<double> ms = AnsweredMs(driver.Command(command));
        const Clock::time_point answered = Clock::now();
        side.device.WaitForTrace(before + entries, std::chrono::seconds(2));
        if (!counted) return;
        side.marks.push_back(before);
        const std::vector<sim::TraceEntry> trace = side.device.Trace();
        if (!ms || trace.size() < before + entries) {
            side.ms.push_back(-1.0);
            return;
        }
        side.ms.push_back(*ms);
        const sim::TraceEntry& first = trace[before];
        side.heads.push_back(std::chrono::duration<double, std::milli>(first.time - start).count() -
                             static_cast<double>(first.bytes.size()) * ByteMs);
        side.tails.push_back(std::chrono::duration<double, std::milli>(answered - trace[before + entries - 1].time).count());
    }

    // The requests and bytes of each counted run: all the line saw until the next run began.
    static void Count(Side& side) {
        const std::vector<sim::TraceEntry> trace = side.device.Trace();
        for (std::size_t i = 0; i + 1 < side.marks.size(); ++i) {
            const std::vector<sim::TraceEntry> span(trace.begin() + static_cast<std::ptrdiff_t>(side.marks[i]),
                                                    trace.begin() + static_cast<std::ptrdiff_t>(side.marks[i + 1]));
            side.requests.push_back(static_cast<double>(
                std::count_if(span.begin(), span.end(),
                              [](const sim::TraceEntry& entry) { return entry.direction == sim::TraceDirection::Request; })));
            side.bytes = BytesSince(span, 0);
        }
    }

    static std::vector<double> Answered(const std::vector<double>& values) {
        std::vector<double> kept;
        std::copy_if(values.begin(), values.end(), std::back_inserter(kept), [](double value) { return value >= 0; });
        return kept;
    }

    void AddRows(const std::string& what) {
        for (const Side* side : {&on, &off}) {
            const double floor = static_cast<double>(side->bytes.bytes) * ByteMs;
            rows.push_back({what + ", history " + side->name + ", " + std::to_string(side->bytes.bytes) + " bytes",
                            Median(Answered(side->ms)), floor, "ms", "bytes x 1.0417 ms", side->bytes.pacedMs});
        }
        // Each on run with the off run right after it.
        std::vector<double> differences;
        for (std::size_t i = 0; i < on.ms.size() && i < off.ms.size(); ++i) {
            if (on.ms[i] >= 0 && off.ms[i] >= 0) differences.push_back(on.ms[i] - off.ms[i]);
        }
        rows.push_back({"  history on - off: the medians' difference",
                        Median(Answered(on.ms)) - Median(Answered(off.ms)), 0.0, "ms", "", -1.0});
        rows.push_back({"  history on - off: median of the runs' differences (each on run, the off run after it)",
                        Median(differences), 0.0, "ms", "", -1.0});
        for (const Side* side : {&on, &off}) {
            rows.push_back({"  from the command to the first request byte, history " + side->name, Median(side->heads),
                            0.0, "ms", "", -1.0});
        }
        // Where the history's event is kept.
        for (const Side* side : {&on, &off}) {
            rows.push_back({"  from the last answer byte to the driver's answer, history " + side->name,
                            Median(side->tails), 0.0, "ms", "", -1.0});
        }
        int differing = 0;
        for (std::size_t i = 0; i < on.requests.size() || i < off.requests.size(); ++i) {
            if (i >= on.requests.size() || i >= off.requests.size() || on.requests[i] != off.requests[i]) ++differing;
        }
        rows.push_back({"  requests on the line until the next run, history on (beside it: off)", Median(on.requests),
                        Median(off.requests), "requests",
                        "history off; runs with another count than off's: " + std::to_string(differing) + " of " +
                            std::to_string(std::max(on.requests.size(), off.requests.size())),
                        -1.0});
    }

    // The history's commit alone: a store of the tool's own on the same
    // disk, natively, each event a transaction of its own.
    void NativeCommits() {
        std::error_code error;
        std::filesystem::create_directories(LinuxFolder(), error);
        const std::string path = LinuxFolder() + "/native.sqlite";
        std::vector<double> writes, visits;
        {
            SqliteHistoryStore store;
            if (!store.Open(path).ok) {
                Fail("the native history file did not open");
                return;
            }
            WriteEventRecord write{BenchPlace(), 100001, "offset", "1.5", "0", "1.5", true, "", "Write button"};
            VisitEvent visit{BenchPlace(), 100001, "VQ8", 260, 1, 2, 20261221, 3, 1.5f, 1.0f, 2.0f, 0.0f, 14.0f};
            for (int event = 0; event < NativeEvents; ++event) {
                Clock::time_point start = Clock::now();
                const bool written = store.AddWrite(write).ok;
                const double writeMs = MsSince(start);
                start = Clock::now();
                const bool visited = store.AddVisit(visit).ok;
                const double visitMs = MsSince(start);
                if (event == 0) continue;
                if (written) writes.push_back(writeMs);
                if (visited) visits.push_back(visitMs);
            }
        }
        std::filesystem::remove_all(LinuxFolder(), error);
        const std::string where = " (native, a file on the same disk, " + std::to_string(NativeEvents - 1) + " events)";
        rows.push_back({"SqliteHistoryStore::AddWrite, one write event in its transaction" + where, Median(writes), 0.0,
                        "ms", "", -1.0});
        rows.push_back({"SqliteHistoryStore::AddVisit, one visit in its transaction" + where, Median(visits), 0.0, "ms",
                        "", -1.0});
    }

    DriverClient& driver;
    int runs;
    std::vector<Row>& rows;
    Side on{"on", "COM6", "VQ8 config - " + WindowsFile("on.sqlite")};
    Side off{"off", "COM7", "VQ8 config - " + WindowsFile("off.sqlite") + " (read only)"};
};

}  // namespace

bool AddHistoryRows(DriverClient& driver, int runs, std::vector<Row>& rows) {
    HistoryBench bench(driver, runs, rows);
    return bench.Run();
}
