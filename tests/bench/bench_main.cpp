// vq8bench: times the tool under Wine against the simulated transmitter at
// 9600 baud with no turnaround, and prints a table of medians beside the
// floor the line sets and beside a native script doing the same
// transactions on the same line (serial_peer.py), run by run in turns; and
// vq8ctl, natively, beside the same script. It prints figures only and never
// fails on a slow machine. tools/bench builds and runs it.
//
//   vq8bench [--runs N] [--cpu-runs N] [--only GROUP,...] [--except GROUP,...]
//
// GROUPs: start-up wine connect poll write click silent converter cpu memory
// vq8ctl history team-server policy policy-window (default: all). vq8ctl and
// policy alone need no Wine and no display.
#include "sim/line_timing.h"
#include "sim/simulator.h"
#include "tests/bench/bench_figures.h"
#include "tests/bench/history_rows.h"
#include "tests/bench/policy_rows.h"
#include "tests/e2e/support/child_process.h"
#include "tests/e2e/support/com_port_link.h"
#include "tests/e2e/support/driver_client.h"
#include "tests/e2e/support/main_field.h"
#include "tests/e2e/support/wine_process.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char* Port = "COM5";
constexpr const char* ToolTitle = "VQ8 config";
constexpr const char* MinimalTitle = "Minimal window";
constexpr double ReadTimeoutMs = 200.0;
constexpr auto CpuWindow = std::chrono::seconds(10);
constexpr auto StartDeadline = std::chrono::seconds(30);
constexpr double WatchIntervalS = 0.5;

// On-CPU time of every thread of a process, in seconds.
double CpuSeconds(pid_t pid) {
    double total = 0.0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream stat(task.path() / "schedstat");
        unsigned long long nanoseconds = 0;
        if (stat >> nanoseconds) total += static_cast<double>(nanoseconds) / 1e9;
    }
    return total;
}

const std::set<std::string> AllGroups{"start-up", "wine",      "connect", "poll",   "write",  "click",
                                      "silent",   "converter", "cpu",     "memory", "vq8ctl", "history", "team-server",
                                      "policy",   "policy-window"};
// The groups measured on the one tool that WindowRows starts.
const std::set<std::string> WindowGroups{"connect", "poll", "write", "click", "silent", "converter", "cpu", "memory"};

double MsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// A program's work on the line, from the trace: from its first request byte
// written (the request's arrival less its bytes' line time) to its last
// answer byte written, and the bytes in between.
struct LineSpan {
    Clock::time_point first{};
    Clock::time_point last{};
    LineBytes bytes;
    std::vector<double> turnarounds;
    // Summed: each answer's end after its request's arrival and its own
    // bytes' line time, the simulator's delay, not the program's.
    double simulatorMs = 0.0;
    double Ms() const { return std::chrono::duration<double, std::milli>(last - first).count(); }
};

// The span of entries [begin, end): nothing when they are not requests and
// answers in turns.
std::optional<LineSpan> SpanOf(const std::vector<sim::TraceEntry>& trace, std::size_t begin, std::size_t end) {
    if (end > trace.size() || end <= begin || (end - begin) % 2 != 0) return std::nullopt;
    for (std::size_t i = begin; i < end; ++i) {
        const auto expected = (i - begin) % 2 == 0 ? sim::TraceDirection::Request : sim::TraceDirection::Answer;
        if (trace[i].direction != expected) return std::nullopt;
    }
    LineSpan span;
    const auto firstBytes = std::chrono::duration<double, std::milli>(ByteMs * static_cast<double>(trace[begin].bytes.size()));
    span.first = trace[begin].time - std::chrono::duration_cast<Clock::duration>(firstBytes);
    span.last = trace[end - 1].time;
    const std::vector<sim::TraceEntry> part(trace.begin() + static_cast<std::ptrdiff_t>(begin),
                                            trace.begin() + static_cast<std::ptrdiff_t>(end));
    span.bytes = BytesSince(part, 0);
    span.turnarounds = TurnaroundsSince(part, 0);
    for (std::size_t i = begin + 1; i < end; i += 2) {
        span.simulatorMs += MsBetween(trace[i - 1].time, trace[i].time) - ByteMs * static_cast<double>(trace[i].bytes.size());
    }
    return span;
}

// A program run to its end: from just before it is started to its output
// closing as it exits.
struct ProcessRun {
    Clock::time_point start{};
    Clock::time_point exit{};
    bool ended = false;
};

ProcessRun RunToExit(const std::vector<std::string>& words, const std::vector<std::string>& input) {
    ProcessRun run;
    run.start = Clock::now();
    ChildProcess child(words);
    for (const std::string& line : input) child.WriteLine(line);
    while (child.ReadLine(std::chrono::seconds(10)).has_value()) {
    }
    run.exit = Clock::now();
    run.ended = child.Wait(std::chrono::seconds(5)).has_value();
    return run;
}

std::string Vq8ctlPath() {
    return VQ8CTL_PATH;
}

std::string PeerPath() {
    return SourceRoot() + "/tests/bench/serial_peer.py";
}

// Quartiles and range of each tool run over the script's run after it.
std::vector<double> Ratios(const std::vector<double>& tool, const std::vector<double>& script) {
    std::vector<double> ratios;
    for (std::size_t i = 0; i < tool.size() && i < script.size(); ++i) {
        if (script[i] > 0) ratios.push_back(tool[i] / script[i]);
    }
    return ratios;
}

// What the native script does for one of the tool's commands.
struct PeerWork {
    std::string command;  // a line for serial_peer.py, "" for none
    std::size_t entries = 0;
};

// The same span on the line, run by run, for vq8ctl and for the script:
// its length, the turnarounds in it and the simulator's lateness.
struct SpanPairs {
    LineBytes bytes;
    std::vector<double> spans, scriptSpans, scriptOwn, turnarounds, scriptTurnarounds, late, scriptLate;

    void Add(const LineSpan& tool, const LineSpan& script, double scriptOwnMs) {
        bytes = tool.bytes;
        spans.push_back(tool.Ms());
        scriptSpans.push_back(script.Ms());
        late.push_back(tool.simulatorMs);
        scriptLate.push_back(script.simulatorMs);
        scriptOwn.push_back(scriptOwnMs);
        turnarounds.insert(turnarounds.end(), tool.turnarounds.begin(), tool.turnarounds.end());
        scriptTurnarounds.insert(scriptTurnarounds.end(), script.turnarounds.begin(), script.turnarounds.end());
    }
    double Floor() const { return static_cast<double>(bytes.bytes) * ByteMs; }
    // The span's row, and the turnarounds' and the lateness's below it.
    void AddRows(std::vector<Row>& rows, const std::string& what) const {
        Row span{what + ", " + std::to_string(bytes.bytes) + " bytes: first request byte to last answer byte",
                 Median(spans), Floor(), "ms", "bytes x 1.0417 ms", bytes.pacedMs, Median(scriptSpans)};
        span.scriptOwn = Median(scriptOwn);
        span.runRatios = Ratios(spans, scriptSpans);
        rows.push_back(span);
        rows.push_back({"  tool's turnaround between its transactions", Median(turnarounds), 0.0, "ms", "", -1.0,
                        Median(scriptTurnarounds)});
        rows.push_back({"  of the span, the simulator's lateness on its answers, summed", Median(late), 0.0, "ms", "",
                        -1.0, Median(scriptLate)});
    }
};

class Bench {
public:
    Bench(int runCount, int cpuRunCount, std::set<std::string> groupsToRun)
        : runs(runCount), cpuRuns(cpuRunCount), groups(std::move(groupsToRun)), device(Options()) {}

    bool Run() {
        const bool wine = std::any_of(groups.begin(), groups.end(),
                                      [](const std::string& group) { return group != "vq8ctl" && group != "policy"; });
        if (wine && std::getenv("DISPLAY") == nullptr) return Fail("no DISPLAY");
        if (!device.Start()) return Fail("the simulator did not start");
        if (wine) {
            driver = std::make_unique<DriverClient>();
            if (driver->Command(std::string("ports ") + Port, StartDeadline) != "ok") return Fail("the driver did not start");
            port = std::make_unique<ComPortLink>(Port, device.SlavePath());
            if (!port->Ready()) return Fail("no COM link");
        }

        if (Runs("start-up")) StartUp();
        if (Runs("wine")) SerialCalls();
        peer = std::make_unique<ChildProcess>(std::vector<std::string>{PeerPath()});
        // Before the window holds the port; its rows go last.
        std::vector<Row> ctlRows;
        if (Runs("vq8ctl")) {
            std::swap(rows, ctlRows);
            Vq8ctl();
            std::swap(rows, ctlRows);
        }
        if (Runs("policy") && !AddPolicyRows(runs, ctlRows)) return Fail("no policy rows");
        // Two tools of their own, before the window rows' tool holds COM5.
        std::vector<Row> historyRows;
        std::vector<Row> nativeHistoryRows;
        if (Runs("history") && !AddHistoryRows(*driver, HistoryRuns(), historyRows, nativeHistoryRows)) {
            return Fail("no history rows");
        }
        if (Runs("team-server") && !AddTeamServerRows(*driver, HistoryRuns(), historyRows)) {
            return Fail("no team server rows");
        }
        if (Runs("policy-window") && !AddPolicyWindowRows(*driver, HistoryRuns(), historyRows)) {
            return Fail("no policy window rows");
        }
        // Only the 32-bit pass has them: after the rows both passes have.
        historyRows.insert(historyRows.end(), nativeHistoryRows.begin(), nativeHistoryRows.end());
        const bool window = std::any_of(groups.begin(), groups.end(),
                                        [](const std::string& group) { return WindowGroups.count(group) != 0; });
        if (window && !WindowRows()) return false;
        rows.insert(rows.end(), historyRows.begin(), historyRows.end());
        rows.insert(rows.end(), ctlRows.begin(), ctlRows.end());
        Print();
        End();
        return true;
    }

private:
    bool WindowRows() {
        tool = std::make_unique<WineProcess>(WindowsBuildDir() + "/vq8config.exe");
        if (driver->Command(std::string("window ") + ToolTitle, StartDeadline) != "ok") return Fail("no main window");
        auto nothing = [] {};
        const std::string readCheck = MainField::ReadCheck;
        const std::string connect = std::string("selectus ") + MainField::PortList + " " + Port;
        // Both connected once, so that a poll or a write alone has a device.
        driver->Command(std::string("select ") + MainField::PortList + " " + Port);
        PeerTimed("connect " + device.SlavePath());
        if (Runs("connect")) {
            Transaction(device, "connect (identity, 11 values, poll)", 30, nothing, connect, nothing,
                        {"connect " + device.SlavePath(), 30});
        }
        if (Runs("poll")) {
            Transaction(device, "poll cycle (\"Read\" on)", 6, nothing, "clickus " + readCheck,
                        [&] { driver->Command("click " + readCheck); }, {"poll", 6});
        }
        if (Runs("write")) {
            Transaction(
                device, "write offset and its echo, typed as 1.500", 2,
                [&] { driver->Command(std::string("settext ") + MainField::Offset + " 1.500"); },
                std::string("clickus ") + MainField::WriteOffset, nothing, {"write 1.5", 2});
            // The field shows the echo in another text than the one typed, so it changes.
            Transaction(
                device, "write offset and its echo, typed as 1.5 (shown as 1.500)", 2,
                [&] { driver->Command(std::string("settext ") + MainField::Offset + " 1.5"); },
                std::string("clickus ") + MainField::WriteOffset, nothing, {"write 1.5", 2});
        }
        if (Runs("click")) {
            ClickCost();
            MessagePath();
        }
        if (Runs("silent")) SilentConnect();
        if (Runs("converter")) {
            for (int latency : {16, 1}) ConverterConnect(latency);
        }
        if (Runs("cpu")) Cpu();
        if (Runs("memory")) Memory();
        return true;
    }

    static sim::SimulatorOptions Options(int latencyMs = 0) { return PacedLine(latencyMs); }

    bool Runs(const std::string& group) const { return groups.count(group) != 0; }
    // A difference of a millisecond or two in the line's time needs more runs.
    int HistoryRuns() const { return 3 * runs; }

    bool Fail(const std::string& why) {
        std::fprintf(stderr, "vq8bench: %s\n", why.c_str());
        End();
        return false;
    }

    void End() {
        if (tool != nullptr && tool->Running()) {
            driver->Command(std::string("window ") + ToolTitle, std::chrono::seconds(5));
            driver->Command("close");
            if (!tool->Wait(std::chrono::seconds(10)).has_value()) tool->Kill();
        }
        tool.reset();
        driver.reset();
        if (peer != nullptr) {
            peer->WriteLine("quit");
            if (!peer->Wait(std::chrono::seconds(5)).has_value()) peer->Kill();
        }
        peer.reset();
        device.Stop();
    }

    std::optional<double> Timed(const std::string& command) { return AnsweredMs(driver->Command(command)); }

    // The script's time for a command as the driver times the tool's: from
    // handing the command over to having its answer back; beside it the
    // time the script measured inside itself.
    struct PeerTime {
        double ms = 0.0;
        double ownMs = 0.0;
    };

    std::optional<PeerTime> PeerTimed(const std::string& command) {
        auto start = Clock::now();
        if (peer == nullptr || !peer->WriteLine(command)) return std::nullopt;
        std::optional<std::string> answer = peer->ReadLine(std::chrono::seconds(10));
        double ms = MsSince(start);
        std::optional<double> own = answer.has_value() ? AnsweredMs(*answer) : std::nullopt;
        if (!own.has_value()) return std::nullopt;
        return PeerTime{ms, *own};
    }

    // One timed command per run, after one run to warm up, each followed by
    // the script's same work; the floor from the bytes the device saw
    // during the tool's run.
    void Transaction(sim::Simulator& line, const std::string& what, std::size_t entries,
                     const std::function<void()>& prepare, const std::string& command,
                     const std::function<void()>& finish, const PeerWork& work) {
        std::vector<double> times;
        std::vector<double> scriptTimes;
        std::vector<double> scriptTurnarounds;
        std::vector<double> runRatios;
        std::vector<double> scriptOwnTimes;
        std::vector<double> turnarounds;
        std::vector<double> heads;
        std::vector<double> tails;
        LineBytes bytes;
        for (int run = 0; run <= runs; ++run) {
            prepare();
            std::size_t before = line.Trace().size();
            auto start = Clock::now();
            std::optional<double> ms = Timed(command);
            auto end = Clock::now();
            line.WaitForTrace(before + entries, std::chrono::seconds(2));
            finish();
            const std::vector<sim::TraceEntry> trace = line.Trace();
            if (!work.command.empty()) {
                std::size_t mark = line.Trace().size();
                std::optional<PeerTime> scriptMs = PeerTimed(work.command);
                line.WaitForTrace(mark + work.entries, std::chrono::seconds(2));
                if (scriptMs.has_value() && run > 0) {
                    scriptTimes.push_back(scriptMs->ms);
                    scriptOwnTimes.push_back(scriptMs->ownMs);
                    if (ms.has_value()) runRatios.push_back(*ms / scriptMs->ms);
                    std::vector<double> gaps = TurnaroundsSince(line.Trace(), mark);
                    scriptTurnarounds.insert(scriptTurnarounds.end(), gaps.begin(), gaps.end());
                }
            }
            if (!ms.has_value() || run == 0) continue;
            times.push_back(*ms);
            bytes = BytesSince(trace, before);
            std::vector<double> gaps = TurnaroundsSince(trace, before);
            turnarounds.insert(turnarounds.end(), gaps.begin(), gaps.end());
            if (trace.size() >= before + entries && entries >= 2) {
                const sim::TraceEntry& first = trace[before];
                const sim::TraceEntry& last = trace[before + entries - 1];
                heads.push_back(std::chrono::duration<double, std::milli>(first.time - start).count() -
                                static_cast<double>(first.bytes.size()) * ByteMs);
                tails.push_back(std::chrono::duration<double, std::milli>(end - last.time).count());
            }
        }
        Row total{what + ", " + std::to_string(bytes.bytes) + " bytes", Median(times),
                  static_cast<double>(bytes.bytes) * ByteMs, "ms", "bytes x 1.0417 ms", bytes.pacedMs,
                  scriptTimes.empty() ? -1.0 : Median(scriptTimes)};
        total.scriptOwn = scriptOwnTimes.empty() ? -1.0 : Median(scriptOwnTimes);
        total.runRatios = runRatios;
        rows.push_back(total);
        if (!turnarounds.empty()) {
            rows.push_back({"  tool's turnaround between its transactions", Median(turnarounds), 0.0, "ms", "", -1.0,
                            scriptTurnarounds.empty() ? -1.0 : Median(scriptTurnarounds)});
        }
        if (!heads.empty()) {
            rows.push_back({"  from the command to the first request byte (driver, message, open)", Median(heads), 0.0, "ms",
                            "", -1.0});
            rows.push_back({"  from the last answer byte to the driver's answer (read, fields, return)", Median(tails), 0.0,
                            "ms", "", -1.0});
        }
    }

    // vq8ctl natively against the same line, each run followed by the
    // script's same work: once in the script that stays running, once as a
    // python3 process of its own.
    // Each keeps its service history as a technician's run does, in a file
    // of the bench's own, never in the user's.
    void Vq8ctl() {
        const std::string path = device.SlavePath();
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("vq8bench-history-" + std::to_string(getpid()));
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        const std::string history = (folder / "history.sqlite").string();
        CtlProcess("vq8ctl read (identity, 11 values, poll)",
                   {Vq8ctlPath(), "--port", path, "--history", history, "read"}, 30, "connect " + path);
        // Before the write, what the history needs: the serial number and the value before it.
        CtlProcess("vq8ctl set offset 1.5 (identity, serial number and offset read, the write and its echo)",
                   {Vq8ctlPath(), "--port", path, "--history", history, "set", "offset", "1.5"}, 8,
                   "set " + path + " 1.5");
        CtlWatch(history);
        std::filesystem::remove_all(folder, error);
    }

    // Timed from the trace alike for both: the span on the line; then the
    // whole process, start to exit, beside the script's own process.
    void CtlProcess(const std::string& what, const std::vector<std::string>& words, std::size_t entries,
                    const std::string& peerCommand) {
        SpanPairs pairs;
        std::vector<double> walls, scriptWalls, heads, scriptHeads, tails, scriptTails;
        for (int run = 0; run <= runs; ++run) {
            std::size_t before = device.Trace().size();
            const ProcessRun ctl = RunToExit(words, {});
            device.WaitForTrace(before + entries, std::chrono::seconds(2));
            std::vector<sim::TraceEntry> trace = device.Trace();
            const bool toolClean = trace.size() == before + entries;
            const std::optional<LineSpan> toolSpan = toolClean ? SpanOf(trace, before, before + entries) : std::nullopt;

            before = trace.size();
            const std::optional<PeerTime> own = PeerTimed(peerCommand);
            device.WaitForTrace(before + entries, std::chrono::seconds(2));
            trace = device.Trace();
            const std::optional<LineSpan> scriptSpan =
                trace.size() == before + entries ? SpanOf(trace, before, before + entries) : std::nullopt;

            before = trace.size();
            const ProcessRun script = RunToExit({PeerPath()}, {peerCommand, "quit"});
            device.WaitForTrace(before + entries, std::chrono::seconds(2));
            trace = device.Trace();
            const std::optional<LineSpan> scriptProcessSpan =
                trace.size() == before + entries ? SpanOf(trace, before, before + entries) : std::nullopt;

            if (run == 0 || !toolSpan || !scriptSpan || !scriptProcessSpan || !own || !ctl.ended || !script.ended) continue;
            pairs.Add(*toolSpan, *scriptSpan, own->ownMs);
            walls.push_back(MsBetween(ctl.start, ctl.exit));
            scriptWalls.push_back(MsBetween(script.start, script.exit));
            heads.push_back(MsBetween(ctl.start, toolSpan->first));
            scriptHeads.push_back(MsBetween(script.start, scriptProcessSpan->first));
            tails.push_back(MsBetween(toolSpan->last, ctl.exit));
            scriptTails.push_back(MsBetween(scriptProcessSpan->last, script.exit));
        }
        const double floor = pairs.Floor();
        pairs.AddRows(rows, what);
        Row wall{"  whole process, start to exit (script: a python3 process of its own)", Median(walls), floor, "ms",
                 "bytes x 1.0417 ms", -1.0, Median(scriptWalls)};
        wall.runRatios = Ratios(walls, scriptWalls);
        rows.push_back(wall);
        rows.push_back({"  from the start to the first request byte (exec, load, open)", Median(heads), 0.0, "ms", "", -1.0,
                        Median(scriptHeads)});
        rows.push_back({"  from the last answer byte to the exit (print, close, exit)", Median(tails), 0.0, "ms", "", -1.0,
                        Median(scriptTails)});
    }

    // One watch process of runs + 1 polls; after each poll's row the script
    // polls, well before the next tick. The first poll, right after the
    // identity, is not counted.
    void CtlWatch(const std::string& history) {
        const std::string path = device.SlavePath();
        PeerTimed("connect " + path);
        device.WaitForTrace(device.Trace().size() + 30, std::chrono::seconds(2));
        const int count = runs + 1;
        std::ostringstream interval;
        interval << WatchIntervalS;
        std::size_t base = device.Trace().size();
        const Clock::time_point start = Clock::now();
        ChildProcess watch({Vq8ctlPath(), "--port", path, "--history", history, "watch", "--interval", interval.str(),
                            "--count", std::to_string(count)});
        if (!watch.ReadLine(std::chrono::seconds(10)).has_value()) return;  // the header
        device.WaitForTrace(base + 2, std::chrono::seconds(2));
        std::optional<LineSpan> identity = SpanOf(device.Trace(), base, base + 2);
        base += 2;
        SpanPairs pairs;
        std::vector<double> tails;
        Clock::time_point scriptDone{};
        bool clean = identity.has_value();
        for (int poll = 0; poll < count && clean; ++poll) {
            const bool shown = watch.ReadLine(std::chrono::seconds(10)).has_value();
            const Clock::time_point printed = Clock::now();
            device.WaitForTrace(base + 6, std::chrono::seconds(2));
            const std::optional<LineSpan> toolSpan = shown ? SpanOf(device.Trace(), base, base + 6) : std::nullopt;
            const std::optional<PeerTime> own = PeerTimed("poll");
            device.WaitForTrace(base + 12, std::chrono::seconds(2));
            const std::optional<LineSpan> scriptSpan = SpanOf(device.Trace(), base + 6, base + 12);
            // The script's poll must be done before the tool's next one begins.
            clean = toolSpan && scriptSpan && own && toolSpan->first > scriptDone;
            if (!clean) break;
            base += 12;
            scriptDone = scriptSpan->last;
            if (poll == 0) continue;
            pairs.Add(*toolSpan, *scriptSpan, own->ownMs);
            tails.push_back(MsBetween(toolSpan->last, printed));
        }
        while (watch.ReadLine(std::chrono::seconds(10)).has_value()) {
        }
        const Clock::time_point exit = Clock::now();
        watch.Wait(std::chrono::seconds(5));
        if (!clean || pairs.spans.empty()) {
            std::fprintf(stderr, "vq8bench: vq8ctl watch and the script met on the line; no watch rows\n");
            return;
        }
        const double floor = pairs.Floor();
        pairs.AddRows(rows, "vq8ctl watch, one poll (voltage, value, ratio)");
        rows.push_back({"  from the last answer byte to its row on the output", Median(tails), 0.0, "ms", "", -1.0});
        // No process can end sooner: the identity, the intervals until the
        // last tick, the last poll.
        const double processFloor =
            static_cast<double>(identity->bytes.bytes) * ByteMs + 1000.0 * WatchIntervalS * (count - 1) + floor;
        rows.push_back({"  whole process, --interval " + interval.str() + " --count " + std::to_string(count) +
                            ", start to exit, one run",
                        MsBetween(start, exit), processFloor, "ms", "identity + intervals + last poll", -1.0});
    }

    // A connect through a USB converter that holds what it receives until
    // its latency timer expires: a simulator of its own on the same COM port.
    void ConverterConnect(int latencyMs) {
        sim::Simulator converter(Options(latencyMs));
        if (!converter.Start() || !port->Retarget(converter.SlavePath())) return;
        driver->Command(std::string("select ") + MainField::PortList + " " + Port);
        const std::size_t first = rows.size();
        Transaction(converter, "connect through a converter with a " + std::to_string(latencyMs) + " ms latency timer", 30,
                    [] {}, std::string("selectus ") + MainField::PortList + " " + Port, [] {}, {"connect " + converter.SlavePath(), 30});
        // The converter's delay is no time of the tool's own.
        for (std::size_t i = first; i < rows.size(); ++i) rows[i].paced = -1.0;
        port->Retarget(device.SlavePath());
        driver->Command(std::string("select ") + MainField::PortList + " " + Port);
        PeerTimed("connect " + device.SlavePath());
    }

    // What Wine's serial calls cost by themselves, on the same port.
    void SerialCalls() {
        WineProcess calls(WindowsBuildDir() + "/tests/vq8serialcalls.exe", {Port});
        while (auto line = calls.ReadLine(std::chrono::seconds(30))) {
            std::size_t blank = line->rfind(' ');
            if (blank == std::string::npos) continue;
            std::string name = line->substr(0, blank);
            double ms = std::strtod(line->c_str() + blank + 1, nullptr) / 1000.0;
            if (name.rfind("identity", 0) == 0) {
                // 4 request and 11 answer bytes
                rows.push_back({"Wine: " + name + ", 15 bytes", ms, 15 * ByteMs, "ms", "bytes x 1.0417 ms", 15 * ByteMs});
            } else {
                rows.push_back({"Wine: " + name + ", one call", ms, 0.0, "ms", "", -1.0});
            }
        }
        calls.Wait(std::chrono::seconds(10));
    }

    // A click that turns "Read" off: the click's own handling, no line traffic.
    void ClickCost() {
        std::vector<double> times;
        for (int run = 0; run <= runs; ++run) {
            driver->Command(std::string("click ") + MainField::ReadCheck);
            std::optional<double> ms = Timed(std::string("clickus ") + MainField::ReadCheck);
            if (ms.has_value() && run > 0) times.push_back(*ms);
        }
        rows.push_back({"click that turns \"Read\" off (no traffic)", Median(times), 0.0, "ms", "", -1.0});
    }

    // The driver's message to the tool's window and back, which every timed
    // command of the tool includes and the script's commands do not.
    void MessagePath() {
        std::vector<double> times;
        driver->Command(std::string("window ") + ToolTitle);
        for (int run = 0; run <= 4 * runs; ++run) {
            std::optional<double> ms = Timed("aliveus");
            if (ms.has_value() && run > 0) times.push_back(*ms);
        }
        rows.push_back({"the driver's message to the window and back (WM_NULL)", Median(times), 0.0, "ms", "", -1.0});
    }

    void SilentConnect() {
        std::vector<double> times;
        for (int run = 0; run <= runs; ++run) {
            device.AddFault(*sim::ParseFault("silence@identity"));
            std::optional<double> ms = Timed(std::string("selectus ") + MainField::PortList + " " + Port);
            device.ClearFaults();
            if (ms.has_value() && run > 0) times.push_back(*ms);
        }
        rows.push_back({"connect to a silent device", Median(times), ReadTimeoutMs, "ms", "one read time-out", -1.0});
        // Connected again for what follows.
        driver->Command(std::string("select ") + MainField::PortList + " " + Port);
    }

    // Process start until the main window is shown, against a plain window
    // under the same Wine. The programs take turns, so that a change in the
    // machine's load meets them all alike.
    void StartUp() {
        struct Program {
            std::string path;
            std::vector<std::string> arguments;
            const char* title;
            std::vector<double> times;
        };
        const std::string minimalExe = WindowsBuildDir() + "/tests/vq8minimal.exe";
        std::vector<Program> programs{{minimalExe, {}, MinimalTitle, {}},
                                      {minimalExe, {"comctl"}, MinimalTitle, {}},
                                      {minimalExe, {"comctl", "controls"}, MinimalTitle, {}},
                                      {WindowsBuildDir() + "/vq8config.exe", {}, ToolTitle, {}}};
        // Starts vary more than transactions: twice the runs.
        for (int run = 0; run <= 2 * runs; ++run) {
            for (Program& program : programs) {
                std::optional<double> ms = StartUpMs(program.path, program.arguments, program.title);
                if (ms.has_value() && run > 0) program.times.push_back(*ms);
            }
        }
        double minimal = Median(programs[0].times);
        double comctl = Median(programs[1].times);
        double controls = Median(programs[2].times);
        double config = Median(programs[3].times);
        rows.push_back({"start-up to the main window shown", config, minimal, "ms", "minimal Win32 window", -1.0});
        rows.push_back({"start-up, minimal window + common controls", comctl, minimal, "ms", "minimal Win32 window", -1.0});
        rows.push_back({"start-up, minimal window + common controls + 41 controls", controls, minimal, "ms",
                        "minimal Win32 window", -1.0});
        rows.push_back({"start-up to the main window shown", config, controls, "ms",
                        "minimal + common controls + 41 controls", -1.0});
    }

    std::optional<double> StartUpMs(const std::string& program, const std::vector<std::string>& arguments,
                                    const std::string& title) {
        auto start = Clock::now();
        WineProcess process(program, arguments);
        bool shown = driver->Command("window " + title, StartDeadline) == "ok";
        double ms = MsSince(start);
        driver->Command("close");
        process.Wait(std::chrono::seconds(10));
        driver->Command("gone " + title);
        if (!shown) return std::nullopt;
        return ms;
    }

    double CpuOver(const std::function<void()>& begin, const std::function<void()>& end) {
        std::vector<double> seconds;
        for (int run = 0; run < cpuRuns; ++run) {
            begin();
            double before = CpuSeconds(tool->Pid());
            std::this_thread::sleep_for(CpuWindow);
            seconds.push_back(CpuSeconds(tool->Pid()) - before);
            end();
        }
        return Median(seconds);
    }

    void Cpu() {
        driver->Command(std::string("window ") + ToolTitle);
        std::this_thread::sleep_for(std::chrono::seconds(1));  // the last repaints settle
        double idle = CpuOver([] {}, [] {});
        rows.push_back({"CPU in 10 s, window idle", idle, 0.01, "s", "budget", -1.0});
        const std::string clickRead = std::string("click ") + MainField::ReadCheck;
        double polling = CpuOver([&] { driver->Command(clickRead); }, [&] { driver->Command(clickRead); });
        rows.push_back({"CPU in 10 s, \"Read\" polling", polling, 0.0, "s", "", -1.0});
    }

    void Memory() {
        std::string exe = WindowsBuildDir() + "/vq8config.exe";
        std::error_code error;
        double size = static_cast<double>(std::filesystem::file_size(exe, error));
        std::string stripped = std::filesystem::temp_directory_path().string() + "/vq8bench-stripped.exe";
        const std::string strip = Wine64() ? "x86_64-w64-mingw32-strip" : "i686-w64-mingw32-strip";
        std::string command = strip + " -o '" + stripped + "' '" + exe + "' 2>/dev/null";
        double strippedSize = std::system(command.c_str()) == 0 ? static_cast<double>(std::filesystem::file_size(stripped, error)) : 0.0;
        std::filesystem::remove(stripped, error);
        rows.push_back({"exe size (with debug info)", size / 1024.0, 0.0, "KiB", "", -1.0});
        if (strippedSize > 0) rows.push_back({"exe size, stripped", strippedSize / 1024.0, 0.0, "KiB", "", -1.0});
        std::string answer = driver->Command("memory");
        unsigned long long peak = 0, now = 0, working = 0;
        if (std::sscanf(answer.c_str(), "ok %llu %llu %llu", &peak, &now, &working) == 3) {
            rows.push_back({"peak private memory", static_cast<double>(peak) / 1024.0, 0.0, "KiB", "", -1.0});
            rows.push_back({"peak working set", static_cast<double>(working) / 1024.0, 0.0, "KiB", "", -1.0});
        }
    }

    void Print() const {
        const std::string history = Runs("history") || Runs("team-server") || Runs("policy-window")
                                        ? "; history and team server: " + std::to_string(HistoryRuns()) +
                                              " of each setting, calibration " + std::to_string(CalibrationRuns)
                                        : std::string();
        std::printf("Medians of %d runs (start-up: %d%s; CPU: %d runs of 10 s); simulator paced at 9600 baud, no turnaround.\n\n",
                    runs, 2 * runs, history.c_str(), cpuRuns);
        std::printf("| measure | median | floor | ratio | floor is | simulated line | tool's own | (floor + own) / floor "
                    "| script | tool / script | run by run: quartiles (range) | script, inside itself |\n");
        std::printf("|---|---:|---:|---:|---|---:|---:|---:|---:|---:|---:|---:|\n");
        for (const Row& row : rows) {
            // A count goes without its unit; the measure names it.
            const std::string spacedUnit = row.unit == "requests" ? "" : " " + row.unit;
            const char* unit = spacedUnit.c_str();
            const int decimals = row.unit == "s" ? 3 : row.unit == "KiB" || row.unit == "requests" ? 0 : row.median < 1 ? 3 : row.median < 10 ? 2 : 1;
            std::printf("| %s | %.*f%s | ", row.what.c_str(), decimals, row.median, unit);
            if (row.floor > 0) {
                std::printf("%.*f%s | ", decimals, row.floor, unit);
                if (row.unit == "ms") {
                    std::printf("%.2f", row.median / row.floor);
                } else if (row.unit == "requests") {
                    std::printf("%s", row.median == row.floor ? "same" : "differs");
                } else {
                    std::printf("%s", row.median <= row.floor ? "within" : "over");
                }
            } else {
                std::printf("| ");
            }
            std::printf(" | %s | ", row.floorNote.c_str());
            if (row.paced >= 0) {
                std::printf("%.1f ms | %.1f ms | %.2f |", row.paced, row.median - row.paced,
                            (row.floor + row.median - row.paced) / row.floor);
            } else {
                std::printf("| | |");
            }
            if (row.script > 0) {
                std::printf(" %.*f%s | %.2f | ", decimals, row.script, unit, row.median / row.script);
                if (!row.runRatios.empty()) {
                    std::vector<double> sorted = row.runRatios;
                    std::sort(sorted.begin(), sorted.end());
                    const std::size_t last = sorted.size() - 1;
                    std::printf("%.2f to %.2f (%.2f to %.2f)", sorted[last / 4], sorted[(3 * last + 3) / 4],
                                sorted.front(), sorted.back());
                }
                std::printf(" | ");
                if (row.scriptOwn > 0) std::printf("%.*f%s", decimals, row.scriptOwn, unit);
                std::printf(" |");
            } else {
                std::printf(" | | | |");
            }
            std::printf("\n");
        }
    }

    int runs;
    int cpuRuns;
    std::set<std::string> groups;
    sim::Simulator device;
    std::unique_ptr<DriverClient> driver;
    std::unique_ptr<ComPortLink> port;
    std::unique_ptr<WineProcess> tool;
    std::unique_ptr<ChildProcess> peer;
    std::vector<Row> rows;
};

}  // namespace

int main(int argc, char** argv) {
    int runs = 7;
    int cpuRuns = 3;
    std::set<std::string> groups = AllGroups;
    std::set<std::string> except;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string option = argv[i];
        if (option == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
        if (option == "--cpu-runs") cpuRuns = std::max(1, std::atoi(argv[i + 1]));
        if (option == "--only") {
            groups.clear();
            std::istringstream listed(argv[i + 1]);
            for (std::string group; std::getline(listed, group, ',');) {
                if (AllGroups.count(group) == 0) {
                    std::fprintf(stderr, "vq8bench: unknown group %s\n", group.c_str());
                    return 2;
                }
                groups.insert(group);
            }
        }
        if (option == "--except") {
            std::istringstream listed(argv[i + 1]);
            for (std::string group; std::getline(listed, group, ',');) except.insert(group);
        }
    }
    for (const std::string& group : except) groups.erase(group);
    Bench bench(runs, cpuRuns, groups);
    return bench.Run() ? 0 : 1;
}
