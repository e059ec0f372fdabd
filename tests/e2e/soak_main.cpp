// vq8soak: the real program under Wine polls the simulated transmitter for
// the given minutes while about 1 % of the device's answers are faulted at
// random, and the driver writes values and opens and closes both dialogs
// every few seconds. Prints the transactions, the faults, the crashes and
// the process's figures at the start and the end.
//
//   vq8soak [MINUTES]   (default 1; run through tools/soak)
#include "sim/simulator.h"
#include "tests/e2e/support/com_port_link.h"
#include "tests/e2e/support/driver_client.h"
#include "tests/e2e/support/main_field.h"
#include "tests/e2e/support/wine_process.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* Port = "COM5";
constexpr const char* Title = "VQ8 config";
constexpr auto StartDeadline = std::chrono::seconds(30);
constexpr auto ActionPeriod = std::chrono::seconds(3);
constexpr int FaultPercent = 1;
const std::vector<const char*> FaultKinds{"silence", "nak",       "checksum",  "length", "overlong",
                                          "garbage", "split:100", "split:300", "echo"};

// Adds a one-request fault after about 1 % of the requests, so that the
// next one meets it.
class FaultInjector {
public:
    explicit FaultInjector(sim::Simulator& simulator) : device(simulator), thread([this] { Run(); }) {}
    ~FaultInjector() {
        stop = true;
        thread.join();
    }
    FaultInjector(const FaultInjector&) = delete;
    FaultInjector& operator=(const FaultInjector&) = delete;

private:
    void Run() {
        std::mt19937 random(7);
        std::uniform_int_distribution<int> percent(0, 99);
        std::uniform_int_distribution<std::size_t> kind(0, FaultKinds.size() - 1);
        std::size_t seen = 0;
        while (!stop) {
            if (!device.WaitForTrace(seen + 1, std::chrono::milliseconds(200))) continue;
            std::vector<sim::TraceEntry> trace = device.Trace();
            for (; seen < trace.size(); ++seen) {
                const sim::TraceEntry& entry = trace[seen];
                if (entry.direction != sim::TraceDirection::Request || entry.bytes.size() < 4) continue;
                if (percent(random) >= FaultPercent) continue;
                if (auto fault = sim::ParseFault(std::string(FaultKinds[kind(random)]) + "x1")) device.AddFault(*fault);
            }
        }
    }

    sim::Simulator& device;
    std::atomic<bool> stop{false};
    std::thread thread;
};

// "ok private=1 handles=2 ..." as name and number.
std::map<std::string, long long> Figures(const std::string& answer) {
    std::map<std::string, long long> figures;
    std::istringstream words(answer);
    std::string word;
    while (words >> word) {
        std::size_t equals = word.find('=');
        if (equals != std::string::npos) figures[word.substr(0, equals)] = std::atoll(word.c_str() + equals + 1);
    }
    return figures;
}

// The Linux process's resident anonymous memory in kB and its open file descriptors.
std::string LinuxFigures(pid_t pid) {
    std::string figures;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("RssAnon:", 0) == 0) figures += " rssanon=" + std::to_string(std::atoll(line.c_str() + 8));
    }
    std::error_code error;
    long long descriptors = 0;
    for (auto it = std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        ++descriptors;
    }
    return figures + " fds=" + std::to_string(descriptors);
}

struct Counts {
    std::size_t requests = 0;
    std::size_t faulted = 0;
};

Counts Count(const sim::Simulator& device) {
    Counts counts;
    for (const sim::TraceEntry& entry : device.Trace()) {
        if (entry.direction == sim::TraceDirection::Request && entry.bytes.size() >= 4) ++counts.requests;
        if (entry.text.find("[fault ") != std::string::npos) ++counts.faulted;
    }
    return counts;
}

class Soak {
public:
    int Run(double minutes) {
        if (!device.Start()) return Fail("the simulator does not start");
        driver = std::make_unique<DriverClient>();
        if (!driver->Ok(std::string("ports ") + Port)) return Fail("the registry's ports");
        port = std::make_unique<ComPortLink>(Port, device.SlavePath());
        if (!port->Ready()) return Fail("the COM port link");
        tool = std::make_unique<WineProcess>(WindowsBuildDir() + "/vq8config.exe");
        if (driver->Command(std::string("window ") + Title, StartDeadline) != "ok") return Fail("no main window");
        if (!driver->Ok(std::string("select ") + MainField::PortList + " " + Port)) return Fail("connect");
        if (!driver->Ok(std::string("click ") + MainField::ReadCheck)) return Fail("Read");
        // One round of every action before the first figures.
        for (int action = 0; action < ActionCount; ++action) Act(action);
        const std::string start = driver->Command("stats") + LinuxFigures(tool->Pid());
        injector = std::make_unique<FaultInjector>(device);

        const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(minutes * 60));
        int step = 0;
        auto next = Clock::now();
        while (Clock::now() < end && tool->Running()) {
            Act(step++ % ActionCount);
            if (!driver->Ok("alive")) ++unanswered;
            // Pacing, not waiting for anything: one action every few seconds.
            next += ActionPeriod;
            std::this_thread::sleep_until(next);
        }
        injector.reset();
        const bool running = tool->Running();
        const std::string finish = running ? (Recover(), driver->Command("stats") + LinuxFigures(tool->Pid())) : "error not running";
        Counts counts = Count(device);
        std::optional<int> exitCode;
        if (running) {
            driver->Command("close");
            exitCode = tool->Wait(std::chrono::seconds(20));
            if (!exitCode.has_value()) tool->Kill();
        }

        std::printf("minutes            %.1f\n", minutes);
        std::printf("transactions       %zu\n", counts.requests);
        std::printf("faults injected    %zu (answers faulted)\n", counts.faulted);
        std::printf("actions            %d writes, %d probe dialogs, %d calibration dialogs, %d damping choices\n",
                    writes, probeDialogs, calibrationDialogs, dampings);
        std::printf("driver errors      %d\n", driverErrors);
        std::printf("window unanswered  %d\n", unanswered);
        std::printf("crashes            %d\n", running && exitCode == 0 ? 0 : 1);
        std::printf("exit code          %s\n", exitCode.has_value() ? std::to_string(*exitCode).c_str() : "none");
        PrintFigures(start, finish);
        return running && exitCode == 0 && unanswered == 0 ? 0 : 1;
    }

private:
    static constexpr int ActionCount = 4;

    static int Fail(const char* what) {
        std::fprintf(stderr, "soak: %s\n", what);
        return 2;
    }

    bool Do(const std::string& line) {
        if (driver->Ok(line)) return true;
        ++driverErrors;
        std::fprintf(stderr, "soak: %s failed\n", line.c_str());
        return false;
    }

    // Back on the main window whatever a failed step left open.
    void Recover() {
        if (driver->Command("count Probe") != "ok 0" && driver->Ok("dialog Probe")) driver->Command("close");
        if (driver->Command("count Calibration") != "ok 0" && driver->Ok("dialog Calibration")) driver->Command("close");
        driver->Command(std::string("window ") + Title);
    }

    void Dialog(const char* button, const char* caption) {
        if (Do(std::string("postclick ") + button) && Do(std::string("dialog ") + caption) && Do("close") &&
            Do(std::string("gone ") + caption)) {
            Do(std::string("window ") + Title);
            return;
        }
        Recover();
    }

    void Act(int action) {
        std::uniform_int_distribution<int> hundredths(-5000, 5000);
        std::uniform_int_distribution<int> damping(0, 30);
        switch (action) {
        case 0: {
            using namespace MainField;
            const char* edits[] = {Offset, Slope, Depth, Min, Max};
            const char* buttons[] = {WriteOffset, WriteSlope, WriteDepth, WriteMin, WriteMax};
            const int field = writes % 5;
            char value[32];
            std::snprintf(value, sizeof value, "%.2f", hundredths(random) / 100.0);
            if (Do(std::string("settext ") + edits[field] + " " + value)) Do(std::string("click ") + buttons[field]);
            ++writes;
            return;
        }
        case 1: Dialog(MainField::ProbeButton, "Probe"); ++probeDialogs; return;
        case 2: Do(std::string("select ") + MainField::DampingList + " " + std::to_string(damping(random))); ++dampings; return;
        default: Dialog(MainField::CalibrationButton, "Calibration"); ++calibrationDialogs; return;
        }
    }

    static void PrintFigures(const std::string& start, const std::string& finish) {
        std::map<std::string, long long> before = Figures(start);
        std::map<std::string, long long> after = Figures(finish);
        if (before.empty() || after.empty()) {
            std::printf("process figures    start: %s; end: %s\n", start.c_str(), finish.c_str());
            return;
        }
        const char* names[] = {"committed", "openhandles", "execregions", "rssanon", "fds",
                               "private", "handles", "gdi", "user"};
        const char* labels[] = {"private bytes", "handles", "exec regions", "Linux RssAnon kB", "Linux fds",
                                "PrivateUsage", "HandleCount", "GDI objects", "USER objects"};
        for (int i = 0; i < 9; ++i) {
            std::printf("%-18s %lld -> %lld (%+lld)\n", labels[i], before[names[i]], after[names[i]],
                        after[names[i]] - before[names[i]]);
        }
    }

    static sim::SimulatorOptions Options() {
        sim::SimulatorOptions options;
        options.noiseMillivolts = 2.0f;
        options.values.damping = 3;
        return options;
    }

    sim::Simulator device{Options()};
    std::unique_ptr<DriverClient> driver;
    std::unique_ptr<ComPortLink> port;
    std::unique_ptr<WineProcess> tool;
    std::unique_ptr<FaultInjector> injector;
    std::mt19937 random{11};
    int writes = 0;
    int probeDialogs = 0;
    int calibrationDialogs = 0;
    int dampings = 0;
    int driverErrors = 0;
    int unanswered = 0;
};

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const double minutes = argc > 1 ? std::atof(argv[1]) : 1.0;
    if (minutes <= 0) {
        std::fprintf(stderr, "usage: vq8soak [MINUTES]\n");
        return 2;
    }
    Soak soak;
    return soak.Run(minutes);
}
