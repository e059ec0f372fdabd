// Two tools run side by side in the one Wine session, each on a simulator
// and a COM port of its own, each with a history setting of its own: for
// "history", one keeps the history in a new file, the other has a file of
// a newer schema, which it opens read only and never writes (everything of
// the history but the write); for "team-server", one keeps its file and
// hands each event to a private PostgreSQL server, the other keeps the
// file alone; for "policy-window", one has a history of 200 changes of the
// calibration policy (a 64 KiB logo in each, Redox offsets within 300 mV,
// which the calibration passes), the other none, where the defaults set no
// limit for Redox. The groups time a connect, a write and a calibration's OK.
// Their runs take turns, each with its window brought to the front first,
// so that the machine's load and the desktop meet both alike.
#include "tests/bench/history_rows.h"

#include "history/history_location.h"
#include "history/history_schema.h"
#include "history/policy_history.h"
#include "history/sqlite_history_store.h"
#include "tests/e2e/support/com_port_link.h"
#include "tests/e2e/support/main_field.h"
#include "tests/e2e/support/wine_process.h"
#include "tests/support/postgres_server.h"
#include "tests/support/waiting_writes.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace {

// A folder of the prefix's drive C:, on the disk of the default history file.
constexpr const char* Folder = "vq8bench-history";
constexpr auto StartDeadline = std::chrono::seconds(30);
// After a window came to the front, for its repaints to end.
constexpr auto Settle = std::chrono::milliseconds(100);
constexpr std::size_t ConnectEntries = 30;
constexpr std::size_t WriteEntries = 2;
// A calibration's OK: the offset, the slope and the date written.
constexpr std::size_t CalibrationEntries = 6;
constexpr int NativeEvents = 31;
constexpr int UploadEvents = 1000;
constexpr int UploadRuns = 3;
constexpr int CloseRuns = 5;
constexpr const char* UpToDate = "History: team server, up to date";
constexpr const char* ToolTitle = "VQ8 config";
// The history part's whole text (the part may show it shortened).
const std::string UpToDateQuery = std::string("tooltip ") + MainField::StatusBar + " 3";

std::string LinuxFolder() {
    return WinePrefix() + "/drive_c/" + Folder;
}

std::string WindowsFile(const std::string& name) {
    return std::string("C:\\") + Folder + "\\" + name;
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

constexpr int PolicyChanges = 200;

// A history of PolicyChanges changes of the policy, each with a logo of its
// own, the last setting Redox's offset limits.
bool MakePolicyHistory(const std::string& path) {
    SqliteHistoryStore store;
    if (!store.Open(path).ok) return false;
    for (int change = 0; change < PolicyChanges; ++change) {
        CalibrationPolicy policy = CurrentPolicy(store).inForce.policy;
        const std::string logo = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(64 * 1024, static_cast<char>(change));
        std::vector<std::pair<std::string, std::string>> values{{"ph.interval-days", std::to_string(30 + change)},
                                                                {"organisation.logo", logo}};
        if (change + 1 == PolicyChanges) {
            values.emplace_back("redox.offset-min", "-300");
            values.emplace_back("redox.offset-max", "300");
        }
        if (SetPolicyValues(policy, values)) return false;
        if (!ChangePolicy(store, policy, "bench", EventPlaceNow("")).ok) return false;
    }
    return true;
}

EventPlace BenchPlace() {
    return {"2026-12-21T09:00:00Z", 60, "bench", "BENCH", "COM6", {}};
}

// A tool's history: its file in the bench's folder, read only (a newer
// schema's) or not, and the team server beside it or not.
struct Setting {
    std::string name;   // in the rows, e.g. "history on"
    std::string brief;  // in a row beside the other's figure, e.g. "off"
    std::string port;
    std::string file;
    bool readOnly = false;
    bool server = false;
    bool policy = false;  // the file holds PolicyChanges changes of the calibration policy
};

// The two settings a group compares, and what else it measures.
struct Comparison {
    Setting first;
    Setting second;
    std::string difference;  // "history on - off"
    std::string serverCommand;  // the driver's historyserver for a setting with the team server
    std::vector<Row>* nativeRows = nullptr;  // for the history's commits alone, natively
};

// The driver's historyserver command of the bench's server and `database`.
std::string ServerCommand(PostgresServer& server, const std::string& database) {
    return "historyserver " + server.Password("tech1") + " Driver={PostgreSQL Unicode};Server=" + server.Host() +
           ";Port=" + std::to_string(server.Port()) + ";Database=" + database + ";Uid=tech1;";
}

// One tool with its history setting, simulator and port, and what its runs took.
struct Side {
    explicit Side(Setting chosen) : setting(std::move(chosen)), name(setting.name), port(setting.port), device(PacedLine()) {}

    Setting setting;
    std::string name;
    std::string port;
    // The driver's `usewindow` of this side's main window: both tools have one title.
    std::string window;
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
    HistoryBench(DriverClient& client, int runCount, std::vector<Row>& table, Comparison compared)
        : driver(client), runs(runCount), rows(table), comparison(std::move(compared)), on(comparison.first),
          off(comparison.second) {}

    bool Run() {
        const bool ok = Start();
        if (ok) {
            Measured("connect (identity, 11 values, poll)", ConnectEntries, runs, [](Side&) {}, [](Side&) {},
                     [](const Side& side) { return std::string("selectus ") + MainField::PortList + " " + side.port; });
            Measured(
                "write offset and its echo, typed as 1.500", WriteEntries, runs,
                [this](Side& side) {
                    driver.Command(side.window);
                    driver.Command(std::string("settext ") + MainField::Offset + " 1.500");
                },
                [](Side&) {}, [](const Side&) { return std::string("clickus ") + MainField::WriteOffset; });
            Measured("calibration's OK, one point of a Redox probe: three writes and the record", CalibrationEntries,
                     CalibrationRuns, [this](Side& side) { StartCalibration(side); }, [this](Side&) { PointTaken(); },
                     [](const Side&) { return std::string("clickus id:1"); }, true);
        }
        Stop();
        if (ok && comparison.nativeRows != nullptr) {
            WineCommits();
            if (!Wine64()) NativeCommits(*comparison.nativeRows);
        }
        return ok;
    }

    // Each run a file of UploadEvents writes that wait for a new database:
    // the time from the tool's window to "up to date".
    bool Upload(PostgresServer& server) {
        std::vector<double> ms;
        for (int run = 0; run < UploadRuns; ++run) {
            std::error_code error;
            std::filesystem::create_directories(LinuxFolder(), error);
            const std::string file = "waiting-" + std::to_string(run) + ".sqlite";
            const std::string database = server.CreateDatabase("bench_upload_" + std::to_string(run));
            SqliteHistoryStore waiting;
            if (database.empty() || !waiting.Open(LinuxFolder() + "/" + file).ok ||
                !AddWaitingWrites(waiting, UploadEvents, 100001)) {
                return Fail("no waiting events for the upload");
            }
            waiting.Close();
            if (!ChooseHistory(WindowsFile(file), ServerCommand(server, database))) return false;
            WineProcess tool(WindowsBuildDir() + "/vq8config.exe");
            if (driver.Command("window " + std::string(ToolTitle), StartDeadline) != "ok") return Fail("no window on " + file);
            const Clock::time_point shown = Clock::now();
            while (driver.Command(UpToDateQuery).find(UpToDate) == std::string::npos &&
                   MsSince(shown) < 60000) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            const double took = MsSince(shown);
            const std::string held = server.Sql("SELECT count(DISTINCT event_id) FROM write_event", database).rows;
            driver.Command("close");
            if (!tool.Wait(std::chrono::seconds(10)).has_value()) tool.Kill();
            if (held != std::to_string(UploadEvents)) return Fail("the server holds " + held + " of the waiting events");
            ms.push_back(took);
        }
        driver.Command("historyfile");
        driver.Command("historyserver");
        std::error_code error;
        std::filesystem::remove_all(LinuxFolder(), error);
        rows.push_back({std::to_string(UploadEvents) + " events waiting in the file handed to the team server, from the"
                        " window to \"up to date\" (" + std::to_string(UploadRuns) + " runs)",
                        Median(ms), 0.0, "ms", "", -1.0});
        return true;
    }

    // The close, three settings taking turns, each run a tool started
    // afresh: the time from the driver's close to the process's end, with
    // the file alone, with the team server up to date, and with the server
    // silent (its processes stopped) in mid-upload.
    bool CloseTimes(PostgresServer& server) {
        struct Case {
            std::string name;
            bool server;
            bool silent;
            std::vector<double> ms;
        };
        std::vector<Case> cases{{"file alone", false, false, {}},
                                {"team server up to date", true, false, {}},
                                {"team server silent in mid-upload (its processes stopped)", true, true, {}}};
        std::error_code error;
        std::filesystem::create_directories(LinuxFolder(), error);
        for (int run = 0; run < CloseRuns; ++run) {
            for (std::size_t index = 0; index < cases.size(); ++index) {
                Case& closed = cases[index];
                const std::string name = "close_" + std::to_string(run) + "_" + std::to_string(index);
                const std::string file = name + ".sqlite";
                const std::string database = server.CreateDatabase("bench_" + name);
                SqliteHistoryStore waiting;
                if (database.empty() || !waiting.Open(LinuxFolder() + "/" + file).ok ||
                    (closed.silent && !AddWaitingWrites(waiting, UploadEvents, 100001))) {
                    return Fail("no history file for the close");
                }
                waiting.Close();
                if (!ChooseHistory(WindowsFile(file), closed.server ? ServerCommand(server, database) : "historyserver")) {
                    return false;
                }
                WineProcess tool(WindowsBuildDir() + "/vq8config.exe");
                if (driver.Command("newwindow " + std::string(ToolTitle), StartDeadline) != "ok") {
                    return Fail("no window for the close");
                }
                const std::string handle = driver.Command("handle");
                if (handle.rfind("ok ", 0) != 0) return Fail("no handle of the close's window");
                const std::string window = "usewindow " + handle.substr(3);
                if (closed.server && !closed.silent && !WaitForUpToDate(window)) return Fail("not up to date");
                if (closed.silent) {
                    const Clock::time_point start = Clock::now();
                    while (server.Sql("SELECT count(*) FROM write_event", database).rows == "0" && MsSince(start) < 30000) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    }
                    if (!server.Pause()) return Fail("the server did not stop");
                }
                std::this_thread::sleep_for(Settle);
                driver.Command(window);
                const Clock::time_point start = Clock::now();
                driver.Command("close");
                const bool ended = tool.Wait(std::chrono::seconds(60)).has_value();
                const double took = MsSince(start);
                if (closed.silent && !server.Resume()) return Fail("the server did not go on");
                if (!ended) return Fail("the tool did not end after its close (" + closed.name + ")");
                closed.ms.push_back(took);
            }
        }
        driver.Command("historyfile");
        driver.Command("historyserver");
        std::filesystem::remove_all(LinuxFolder(), error);
        for (const Case& closed : cases) {
            rows.push_back({"from the close to the process's end, " + closed.name + " (" + std::to_string(CloseRuns) +
                                " runs)",
                            Median(closed.ms), 0.0, "ms", "", -1.0});
        }
        return true;
    }

private:
    bool Start() {
        std::error_code error;
        std::filesystem::remove_all(LinuxFolder(), error);
        std::filesystem::create_directories(LinuxFolder(), error);
        for (Side* side : {&on, &off}) {
            if (side->setting.readOnly && !MakeNewerHistory(LinuxFolder() + "/" + side->setting.file)) {
                return Fail("the read-only history file was not made");
            }
            if (side->setting.policy && !MakePolicyHistory(LinuxFolder() + "/" + side->setting.file)) {
                return Fail("the history of the policy's changes was not made");
            }
            if (!side->device.SetValue("probe", "1")) return Fail("no Redox probe");
        }
        if (!on.device.Start() || !off.device.Start()) return Fail("the simulators did not start");
        if (driver.Command("ports COM5 " + on.port + " " + off.port) != "ok") return Fail("no port list");
        for (Side* side : {&on, &off}) {
            side->link = std::make_unique<ComPortLink>(side->port, side->device.SlavePath());
            if (!side->link->Ready()) return Fail("no COM link for " + side->port);
        }
        // Each tool reads its history setting at its start.
        for (Side* side : {&on, &off}) {
            if (!StartTool(*side)) return false;
            if (side->setting.readOnly &&
                (driver.Command("box Service history") != "ok" || driver.Command("dismiss") != "ok")) {
                return Fail("no message box on the read-only history");
            }
        }
        for (Side* side : {&on, &off}) {
            driver.Command(side->window);
            driver.Command(std::string("select ") + MainField::PortList + " " + side->port);
        }
        // The connect's events on the server before the first run.
        for (Side* side : {&on, &off}) {
            if (side->setting.server && !WaitForUpToDate(side->window)) return Fail("the team server is not up to date");
        }
        return true;
    }

    bool StartTool(Side& side) {
        if (!ChooseHistory(WindowsFile(side.setting.file), side.setting.server ? comparison.serverCommand : "historyserver")) {
            return false;
        }
        side.tool = std::make_unique<WineProcess>(WindowsBuildDir() + "/vq8config.exe");
        if (driver.Command("newwindow " + std::string(ToolTitle), StartDeadline) != "ok") {
            return Fail("no window for " + side.name);
        }
        const std::string handle = driver.Command("handle");
        if (handle.rfind("ok ", 0) != 0) return Fail("no handle of " + side.name + "'s window");
        side.window = "usewindow " + handle.substr(3);
        return true;
    }

    // The file and the server (the driver's historyserver command) a tool started next keeps its history in.
    bool ChooseHistory(const std::string& file, const std::string& server) {
        if (driver.Command("historyfile " + file) != "ok") return Fail("the registry did not take the history file");
        if (driver.Command(server) != "ok") return Fail("the registry did not take the team server");
        return true;
    }

    // `window`: the driver's command that makes the tool's window the current one.
    bool WaitForUpToDate(const std::string& window) {
        const Clock::time_point start = Clock::now();
        while (MsSince(start) < 30000) {
            driver.Command(window);
            if (driver.Command(UpToDateQuery).find(UpToDate) != std::string::npos) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // Opens the side's calibration dialog and starts its one point (Redox, 200 mV).
    void StartCalibration(Side& side) {
        driver.Command(side.window);
        driver.Command(std::string("postclick ") + MainField::CalibrationButton);
        driver.Command("owned Calibration");
        driver.Command("settext id:104 200");
        driver.Command("click id:107");
    }

    // The calibration dialog of the current window current, once its point is taken.
    void PointTaken() {
        driver.Command("owned Calibration");
        const Clock::time_point start = Clock::now();
        while (driver.Command("enabled id:107") != "ok 1" && MsSince(start) < 60000) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }

    void Stop() {
        for (Side* side : {&on, &off}) {
            if (side->tool == nullptr) continue;
            if (side->tool->Running() && !side->window.empty() && driver.Command(side->window) == "ok") {
                driver.Command("close");
            }
            if (!side->tool->Wait(std::chrono::seconds(10)).has_value()) side->tool->Kill();
            side->tool.reset();
            side->link.reset();
            side->device.Stop();
        }
        driver.Command("historyfile");
        driver.Command("historyserver");
        driver.Command("ports COM5");
        std::error_code error;
        std::filesystem::remove_all(LinuxFolder(), error);
    }

    bool Fail(const std::string& why) {
        std::fprintf(stderr, "vq8bench: history: %s\n", why.c_str());
        return false;
    }

    // One warm-up run and `count` counted ones of each side, on, off, on,
    // off, ...: both sides prepared, then each side made ready and measured.
    // With `onlyEntries`, a run's line is its `entries` alone (what follows
    // it is the next run's preparation).
    void Measured(const std::string& what, std::size_t entries, int count, const std::function<void(Side&)>& prepare,
                  const std::function<void(Side&)>& ready, const std::function<std::string(const Side&)>& command,
                  bool onlyEntries = false) {
        for (Side* side : {&on, &off}) {
            side->ms.clear();
            side->heads.clear();
            side->tails.clear();
            side->requests.clear();
            side->marks.clear();
        }
        for (int run = 0; run <= count; ++run) {
            for (Side* side : {&on, &off}) prepare(*side);
            for (Side* side : {&on, &off}) Turn(*side, run > 0, entries, ready, command(*side));
        }
        std::this_thread::sleep_for(Settle);
        for (Side* side : {&on, &off}) {
            side->marks.push_back(side->device.Trace().size());
            Count(*side, onlyEntries ? entries : 0);
        }
        AddRows(what, onlyEntries);
    }

    void Turn(Side& side, bool counted, std::size_t entries, const std::function<void(Side&)>& ready,
              const std::string& command) {
        driver.Command(side.window);
        ready(side);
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

    // The requests and bytes of each counted run: all the line saw until the
    // next run began, or its first `entries` alone (not 0).
    static void Count(Side& side, std::size_t entries) {
        const std::vector<sim::TraceEntry> trace = side.device.Trace();
        for (std::size_t i = 0; i + 1 < side.marks.size(); ++i) {
            const std::size_t end = entries == 0 ? side.marks[i + 1] : std::min(side.marks[i] + entries, side.marks[i + 1]);
            const std::vector<sim::TraceEntry> span(trace.begin() + static_cast<std::ptrdiff_t>(side.marks[i]),
                                                    trace.begin() + static_cast<std::ptrdiff_t>(end));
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

    void AddRows(const std::string& what, bool onlyEntries) {
        for (const Side* side : {&on, &off}) {
            const double floor = static_cast<double>(side->bytes.bytes) * ByteMs;
            rows.push_back({what + ", " + side->name + ", " + std::to_string(side->bytes.bytes) + " bytes",
                            Median(Answered(side->ms)), floor, "ms", "bytes x 1.0417 ms", side->bytes.pacedMs});
        }
        // Each on run with the off run right after it.
        std::vector<double> differences;
        for (std::size_t i = 0; i < on.ms.size() && i < off.ms.size(); ++i) {
            if (on.ms[i] >= 0 && off.ms[i] >= 0) differences.push_back(on.ms[i] - off.ms[i]);
        }
        const std::string& difference = comparison.difference;
        rows.push_back({"  " + difference + ": the medians' difference",
                        Median(Answered(on.ms)) - Median(Answered(off.ms)), 0.0, "ms", "", -1.0});
        rows.push_back({"  " + difference + ": median of the runs' differences (each " + on.setting.brief +
                            " run, the " + off.setting.brief + " run after it)",
                        Median(differences), 0.0, "ms", "", -1.0});
        for (const Side* side : {&on, &off}) {
            rows.push_back({"  from the command to the first request byte, " + side->name, Median(side->heads),
                            0.0, "ms", "", -1.0});
        }
        // Where the history's event is kept.
        for (const Side* side : {&on, &off}) {
            rows.push_back({"  from the last answer byte to the driver's answer, " + side->name,
                            Median(side->tails), 0.0, "ms", "", -1.0});
        }
        int differing = 0;
        for (std::size_t i = 0; i < on.requests.size() || i < off.requests.size(); ++i) {
            if (i >= on.requests.size() || i >= off.requests.size() || on.requests[i] != off.requests[i]) ++differing;
        }
        rows.push_back({"  requests on the line " + std::string(onlyEntries ? "of the run, " : "until the next run, ") + on.name + " (beside it: " + off.setting.brief + ")",
                        Median(on.requests), Median(off.requests), "requests",
                        off.name + "; runs with another count than " + off.setting.brief + "'s: " + std::to_string(differing) + " of " +
                            std::to_string(std::max(on.requests.size(), off.requests.size())),
                        -1.0});
    }

    // The history's commits alone under Wine, on the disk of the tools'
    // files (vq8historycalls): a calibration's OK as four transactions and
    // as one, in turns.
    void WineCommits() {
        std::error_code error;
        std::filesystem::create_directories(LinuxFolder(), error);
        WineProcess calls(WindowsBuildDir() + "/tests/vq8historycalls.exe", {WindowsFile("calls.sqlite")});
        while (const std::optional<std::string> line = calls.ReadLine(std::chrono::seconds(60))) {
            const std::size_t blank = line->rfind(' ');
            if (blank == std::string::npos) continue;
            const double ms = std::strtod(line->c_str() + blank + 1, nullptr) / 1000.0;
            rows.push_back({"Wine: " + line->substr(0, blank), ms, 0.0, "ms", "", -1.0});
        }
        calls.Wait(std::chrono::seconds(10));
        std::filesystem::remove_all(LinuxFolder(), error);
    }

    // The history's commits alone: a store of the tool's own on the same
    // disk, natively: each event a transaction of its own, and a
    // calibration's OK, its four events in one.
    void NativeCommits(std::vector<Row>& nativeRows) {
        std::error_code error;
        std::filesystem::create_directories(LinuxFolder(), error);
        const std::string path = LinuxFolder() + "/native.sqlite";
        std::vector<double> writes, visits, actions;
        {
            SqliteHistoryStore store;
            if (!store.Open(path).ok) {
                Fail("the native history file did not open");
                return;
            }
            WriteEventRecord write{BenchPlace(), 100001, "offset", "1.5", "0", "1.5", true, "", "Write button"};
            VisitEvent visit{BenchPlace(), 100001, "VQ8", 260, 1, 2, 20261221, 3, 1.5f, 1.0f, 2.0f, 0.0f, 14.0f};
            CalibrationEvent calibration{BenchPlace(), {}};
            calibration.record.serialNumber = 100001;
            calibration.record.points[0] = {true, 200.0f, 198.5f, true, 0.01, 0.02, true, ""};
            calibration.record.offsetLeft = calibration.record.slopeLeft = calibration.record.dateLeft = true;
            std::vector<KeptEvent> action;
            for (const char* value : {"offset", "slope", "calibration date"}) {
                WriteEventRecord written = write;
                written.value = value;
                written.startedBy = "calibration";
                action.push_back(written);
            }
            action.push_back(calibration);
            for (int event = 0; event < NativeEvents; ++event) {
                Clock::time_point start = Clock::now();
                const bool written = store.AddWrite(write).ok;
                const double writeMs = MsSince(start);
                start = Clock::now();
                const bool visited = store.AddVisit(visit).ok;
                const double visitMs = MsSince(start);
                start = Clock::now();
                const bool acted = store.AddEvents(action).ok;
                const double actionMs = MsSince(start);
                if (event == 0) continue;
                if (written) writes.push_back(writeMs);
                if (visited) visits.push_back(visitMs);
                if (acted) actions.push_back(actionMs);
            }
        }
        std::filesystem::remove_all(LinuxFolder(), error);
        const std::string where = " (native, a file on the same disk, " + std::to_string(NativeEvents - 1) + " events)";
        nativeRows.push_back({"SqliteHistoryStore::AddWrite, one write event in its transaction" + where, Median(writes),
                              0.0, "ms", "", -1.0});
        nativeRows.push_back({"SqliteHistoryStore::AddVisit, one visit in its transaction" + where, Median(visits), 0.0,
                              "ms", "", -1.0});
        nativeRows.push_back({"SqliteHistoryStore::AddEvents, a calibration's three writes and record in one transaction"
                              " (native, a file on the same disk, " + std::to_string(NativeEvents - 1) + " actions)",
                              Median(actions), 0.0, "ms", "", -1.0});
    }

    DriverClient& driver;
    int runs;
    std::vector<Row>& rows;
    Comparison comparison;
    Side on;
    Side off;
};

}  // namespace

bool AddHistoryRows(DriverClient& driver, int runs, std::vector<Row>& rows, std::vector<Row>& nativeRows) {
    HistoryBench bench(driver, runs, rows,
                       {{"history on", "on", "COM6", "on.sqlite", false, false, false},
                        {"history off", "off", "COM7", "off.sqlite", true, false, false},
                        "history on - off",
                        "",
                        &nativeRows});
    return bench.Run();
}

bool AddTeamServerRows(DriverClient& driver, int runs, std::vector<Row>& rows) {
    PostgresServer& server = PostgresServer::Shared();
    if (!server.Running()) {
        std::fprintf(stderr, "vq8bench: team-server: the test server did not start: %s\n", server.StartErrors().c_str());
        return false;
    }
    // Wine's odbc32 hands the connection to the host's unixODBC, which reads the server's driver list.
    setenv("ODBCSYSINI", server.OdbcDriverList().c_str(), 1);
    const std::string database = server.CreateDatabase("bench_compare");
    if (database.empty()) return false;
    HistoryBench bench(driver, runs, rows,
                       {{"history to the team server", "team server", "COM6", "server.sqlite", false, true, false},
                        {"history in the file alone", "file alone", "COM7", "file.sqlite", false, false, false},
                        "team server - file alone",
                        ServerCommand(server, database)});
    return bench.Run() && bench.Upload(server) && bench.CloseTimes(server);
}

bool AddPolicyWindowRows(DriverClient& driver, int runs, std::vector<Row>& rows) {
    HistoryBench bench(driver, runs, rows,
                       {{"with a policy (" + std::to_string(PolicyChanges) + " changes, a 64 KiB logo each)", "policy",
                         "COM6", "policy.sqlite", false, false, true},
                        {"without a policy (the defaults)", "none", "COM7", "none.sqlite", false, false, false},
                        "policy - none",
                        ""});
    return bench.Run();
}
