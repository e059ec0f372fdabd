// vq8bench: times the tool under Wine against the simulated transmitter at
// 9600 baud with no turnaround, and prints a table of medians beside the
// floor the line sets. It prints figures only and never fails on a slow
// machine. tools/bench builds and runs it.
//
//   vq8bench [--runs N] [--cpu-runs N]
#include "sim/line_timing.h"
#include "sim/simulator.h"
#include "tests/e2e/support/com_port_link.h"
#include "tests/e2e/support/driver_client.h"
#include "tests/e2e/support/main_field.h"
#include "tests/e2e/support/wine_process.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* Port = "COM5";
constexpr const char* ToolTitle = "VQ8 config";
constexpr const char* MinimalTitle = "Minimal window";
constexpr double ByteMs = 1.0416667;
constexpr double ReadTimeoutMs = 200.0;
constexpr auto CpuWindow = std::chrono::seconds(10);
constexpr auto StartDeadline = std::chrono::seconds(30);

double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The microseconds a "selectus" or "clickus" answer carries, in ms.
std::optional<double> AnsweredMs(const std::string& answer) {
    if (answer.rfind("ok ", 0) != 0) return std::nullopt;
    return std::strtod(answer.c_str() + 3, nullptr) / 1000.0;
}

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

// Line bytes of the trace entries from `first` on, and the time the
// simulator's pacing gives them (a frame's first byte goes, or counts as
// come, at once; each further byte one byte time later). The time beyond
// that is the tool's own; on a real line it would come on top of the floor.
struct LineBytes {
    std::size_t bytes = 0;
    double pacedMs = 0.0;
};

LineBytes BytesSince(const std::vector<sim::TraceEntry>& trace, std::size_t first) {
    LineBytes line;
    for (std::size_t i = first; i < trace.size(); ++i) {
        if (trace[i].direction == sim::TraceDirection::Event || trace[i].bytes.empty()) continue;
        line.bytes += trace[i].bytes.size();
        line.pacedMs += static_cast<double>(trace[i].bytes.size() - 1) * ByteMs;
    }
    return line;
}

// From each answer's last byte written to the next request's first byte
// come, in ms: the tool's own time between two transactions.
std::vector<double> TurnaroundsSince(const std::vector<sim::TraceEntry>& trace, std::size_t first) {
    std::vector<double> gaps;
    for (std::size_t i = first + 1; i < trace.size(); ++i) {
        if (trace[i].direction != sim::TraceDirection::Request || trace[i - 1].direction != sim::TraceDirection::Answer) continue;
        double firstByte = std::chrono::duration<double, std::milli>(trace[i].time - trace[i - 1].time).count() -
                           static_cast<double>(trace[i].bytes.size() - 1) * ByteMs;
        gaps.push_back(firstByte);
    }
    return gaps;
}

struct Row {
    std::string what;
    double median = 0.0;
    double floor = 0.0;
    std::string unit;
    std::string floorNote;
    double paced = -1.0;  // the simulator's paced line time, when it applies
};

class Bench {
public:
    Bench(int runCount, int cpuRunCount) : runs(runCount), cpuRuns(cpuRunCount), device(Options()) {}

    bool Run() {
        if (std::getenv("DISPLAY") == nullptr) return Fail("no DISPLAY");
        if (!device.Start()) return Fail("the simulator did not start");
        driver = std::make_unique<DriverClient>();
        if (driver->Command(std::string("ports ") + Port, StartDeadline) != "ok") return Fail("the driver did not start");
        port = std::make_unique<ComPortLink>(Port, device.SlavePath());
        if (!port->Ready()) return Fail("no COM link");

        StartUp();
        SerialCalls();
        tool = std::make_unique<WineProcess>(WindowsBuildDir() + "/vq8config.exe");
        if (driver->Command(std::string("window ") + ToolTitle, StartDeadline) != "ok") return Fail("no main window");
        auto nothing = [] {};
        const std::string readCheck = MainField::ReadCheck;
        Transaction("connect (identity, 11 values, poll)", 30, nothing,
                    std::string("selectus ") + MainField::PortList + " " + Port, nothing);
        Transaction("poll cycle (\"Read\" on)", 6, nothing, "clickus " + readCheck,
                    [&] { driver->Command("click " + readCheck); });
        Transaction(
            "write offset and its echo", 2,
            [&] { driver->Command(std::string("settext ") + MainField::Offset + " 1.500"); },
            std::string("clickus ") + MainField::WriteOffset, nothing);
        ClickCost();
        SilentConnect();
        Cpu();
        Memory();
        Print();
        End();
        return true;
    }

private:
    static sim::SimulatorOptions Options() {
        sim::SimulatorOptions options;
        options.pace = true;
        options.turnaround = std::chrono::milliseconds(0);
        return options;
    }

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
        device.Stop();
    }

    std::optional<double> Timed(const std::string& command) { return AnsweredMs(driver->Command(command)); }

    // One timed command per run, after one run to warm up; the floor from
    // the bytes the device saw during the run.
    void Transaction(const std::string& what, std::size_t entries, const std::function<void()>& prepare,
                     const std::string& command, const std::function<void()>& finish) {
        std::vector<double> times;
        std::vector<double> turnarounds;
        std::vector<double> heads;
        std::vector<double> tails;
        LineBytes line;
        for (int run = 0; run <= runs; ++run) {
            prepare();
            std::size_t before = device.Trace().size();
            auto start = Clock::now();
            std::optional<double> ms = Timed(command);
            auto end = Clock::now();
            device.WaitForTrace(before + entries, std::chrono::seconds(2));
            finish();
            if (!ms.has_value() || run == 0) continue;
            times.push_back(*ms);
            const std::vector<sim::TraceEntry> trace = device.Trace();
            line = BytesSince(trace, before);
            std::vector<double> gaps = TurnaroundsSince(trace, before);
            turnarounds.insert(turnarounds.end(), gaps.begin(), gaps.end());
            if (trace.size() >= before + entries && entries >= 2) {
                const sim::TraceEntry& first = trace[before];
                const sim::TraceEntry& last = trace[before + entries - 1];
                heads.push_back(std::chrono::duration<double, std::milli>(first.time - start).count() -
                                static_cast<double>(first.bytes.size() - 1) * ByteMs);
                tails.push_back(std::chrono::duration<double, std::milli>(end - last.time).count());
            }
        }
        rows.push_back({what + ", " + std::to_string(line.bytes) + " bytes", Median(times),
                        static_cast<double>(line.bytes) * ByteMs, "ms", "bytes x 1.0417 ms", line.pacedMs});
        if (!turnarounds.empty()) {
            rows.push_back({"  tool's turnaround between its transactions", Median(turnarounds), 0.0, "ms", "", -1.0});
        }
        if (!heads.empty()) {
            rows.push_back({"  from the command to the first request byte (driver, message, open)", Median(heads), 0.0, "ms",
                            "", -1.0});
            rows.push_back({"  from the last answer byte to the driver's answer (read, fields, return)", Median(tails), 0.0,
                            "ms", "", -1.0});
        }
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
                rows.push_back({"Wine: " + name + ", 15 bytes", ms, 15 * ByteMs, "ms", "bytes x 1.0417 ms", 13 * ByteMs});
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
        std::printf("Medians of %d runs (start-up: %d; CPU: %d runs of 10 s); simulator paced at 9600 baud, no turnaround.\n\n",
                    runs, 2 * runs, cpuRuns);
        std::printf("| measure | median | floor | ratio | floor is | simulated line | tool's own | (floor + own) / floor |\n");
        std::printf("|---|---:|---:|---:|---|---:|---:|---:|\n");
        for (const Row& row : rows) {
            const char* unit = row.unit.c_str();
            const int decimals = row.unit == "s" ? 3 : row.unit == "KiB" ? 0 : row.median < 1 ? 3 : row.median < 10 ? 2 : 1;
            std::printf("| %s | %.*f %s | ", row.what.c_str(), decimals, row.median, unit);
            if (row.floor > 0) {
                std::printf("%.*f %s | ", decimals, row.floor, unit);
                if (row.unit == "ms") {
                    std::printf("%.2f", row.median / row.floor);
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
            std::printf("\n");
        }
    }

    int runs;
    int cpuRuns;
    sim::Simulator device;
    std::unique_ptr<DriverClient> driver;
    std::unique_ptr<ComPortLink> port;
    std::unique_ptr<WineProcess> tool;
    std::vector<Row> rows;
};

}  // namespace

int main(int argc, char** argv) {
    int runs = 7;
    int cpuRuns = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string option = argv[i];
        if (option == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
        if (option == "--cpu-runs") cpuRuns = std::max(1, std::atoi(argv[i + 1]));
    }
    Bench bench(runs, cpuRuns);
    return bench.Run() ? 0 : 1;
}
