// vq8sim: a VQ8 transmitter on a pseudo-terminal, for tests and scripts.

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "sim/command_line.h"
#include "sim/control_command.h"
#include "sim/simulator.h"

namespace {

// Whole lines on stdout, flushed, from any thread.
class LinePrinter {
public:
    // The lock spans the text and its newline, so a trace line from the serving thread and a
    // result from the control loop can't mix within a line.
    void Print(const std::string& line) {
        const std::lock_guard lock(mutex_);
        std::cout << line << std::endl;
    }

private:
    std::mutex mutex_;
};

// SIGTERM and SIGINT as a readable descriptor; blocked before any thread
// starts, so every thread leaves them to it.
int TerminationSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    // Unblocked, either signal would end the process by its default action before the loop could
    // stop the simulator.
    if (pthread_sigmask(SIG_BLOCK, &signals, nullptr) != 0) return -1;
    // With SIGPIPE ignored, writing to a closed pipe fails with an error instead of ending the
    // process.
    signal(SIGPIPE, SIG_IGN);
    return signalfd(-1, &signals, SFD_CLOEXEC);
}

// Runs the control lines from stdin (when asked to) until a signal or the
// end of stdin.
void Serve(sim::Simulator& simulator, LinePrinter& printer, int signals, bool readStdin) {
    std::string pending;
    for (;;) {
        // poll skips an entry with a negative descriptor and leaves its revents at 0, so without
        // stdin the loop waits for signals alone.
        std::array<pollfd, 2> fds{{{signals, POLLIN, 0}, {readStdin ? STDIN_FILENO : -1, POLLIN, 0}}};
        if (poll(fds.data(), fds.size(), -1) < 0) continue;
        // Signals are looked at first: when both are ready, the input still unread is left alone.
        if (fds[0].revents != 0) return;
        if (fds[1].revents == 0) continue;
        std::array<char, 512> buffer{};
        const ssize_t count = read(STDIN_FILENO, buffer.data(), buffer.size());
        // End of input and a read error both end the loop; a last line without its newline is not
        // run.
        if (count <= 0) return;
        pending.append(buffer.data(), static_cast<std::size_t>(count));
        // One read may bring several lines or part of one: "a\nb\nc" runs a and b, and c waits in
        // pending for its newline.
        for (std::size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            const sim::ControlResult result =
                sim::ApplyControlLine(simulator, std::string_view(pending).substr(0, end));
            if (!result.ok) {
                std::cerr << "vq8sim: " << result.output << std::endl;
            } else if (!result.output.empty()) {
                printer.Print(result.output);
            }
            // The view passed above points into pending, so the line is removed only after it has
            // been run.
            pending.erase(0, end + 1);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    std::string error;
    const auto commandLine = sim::ParseCommandLine(arguments, error);
    if (!commandLine) {
        std::cerr << "vq8sim: " << error << "\n" << sim::UsageText();
        return 2;
    }
    if (commandLine->help) {
        std::cout << sim::UsageText();
        return 0;
    }
    const int signals = TerminationSignals();
    if (signals < 0) {
        std::perror("vq8sim: signals");
        return 1;
    }
    sim::Simulator simulator(commandLine->options);
    // Faults go in before Start, so the very first request can meet them.
    for (const sim::Fault& fault : commandLine->faults) simulator.AddFault(fault);
    if (!simulator.Start()) {
        std::perror("vq8sim: pseudo-terminal");
        return 1;
    }
    LinePrinter printer;
    // Printed before the listener is set, which makes the path the first line on stdout.
    printer.Print(simulator.SlavePath());
    if (commandLine->trace) {
        simulator.SetTraceListener([&printer, origin = simulator.Origin()](const sim::TraceEntry& entry) {
            printer.Print(sim::FormatTraceLine(entry, origin));
        });
    }
    Serve(simulator, printer, signals, commandLine->readStdin);
    // The listener refers to printer, which is destroyed before simulator, so the serving thread
    // has to end here.
    simulator.Stop();
    close(signals);
    return 0;
}
