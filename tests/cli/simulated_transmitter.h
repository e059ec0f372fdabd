#pragma once

// The transmitter of a vq8ctl test: vq8sim on a pseudo-terminal of its
// own, with its trace, and vq8ctl run against it.
#include "tests/cli/ctl_process.h"
#include "tests/sim/simulator_process.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

struct CtlResult {
    std::optional<int> exitCode;
    std::string out;
    std::string err;
};

class SimulatedTransmitter {
public:
    explicit SimulatedTransmitter(std::vector<std::string> options = {}) : simulator(WithTrace(std::move(options))) {
        const std::optional<std::string> line = simulator.ReadLine();
        if (line) path = *line;
    }

    const std::string& Path() const { return path; }

    // vq8ctl with `arguments` and --port, `input` on its standard input.
    CtlResult Run(std::vector<std::string> arguments, const std::string& input = "") const {
        arguments.push_back("--port");
        arguments.push_back(path);
        CtlProcess ctl(arguments);
        ctl.Write(input);
        ctl.CloseInput();
        const std::optional<int> code = ctl.WaitForExit();
        return {code, ctl.Out(), ctl.Err()};
    }

    // The trace lines that came since the last call, once `quiet` passed without one.
    std::vector<std::string> Trace(std::chrono::milliseconds quiet = std::chrono::milliseconds(300)) {
        std::vector<std::string> lines;
        while (const std::optional<std::string> line = simulator.ReadLine(quiet)) lines.push_back(*line);
        return lines;
    }

    // The next trace line, as it comes; nothing after `deadline` without one.
    std::optional<std::string> NextTraceLine(std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
        return simulator.ReadLine(deadline);
    }

    // The writes among trace lines: "offset := 1.5", in order.
    static std::vector<std::string> Writes(const std::vector<std::string>& trace) {
        std::vector<std::string> writes;
        for (const std::string& line : trace) {
            const std::size_t set = line.find(" := ");
            if (line.find(" >> ") == std::string::npos || set == std::string::npos) continue;
            const std::size_t name = line.rfind("  ", set);
            writes.push_back(line.substr(name + 2, line.find("  [", set) - name - 2));
        }
        return writes;
    }

    // Every request among trace lines: "identity?", "offset := 1.5", ...
    static std::vector<std::string> Requests(const std::vector<std::string>& trace) {
        std::vector<std::string> requests;
        for (const std::string& line : trace) {
            if (line.find(" >> ") == std::string::npos) continue;
            const std::size_t text = line.find("  ", line.find(" >> ") + 4);
            requests.push_back(line.substr(text + 2, line.find("  [", text + 2) - text - 2));
        }
        return requests;
    }

private:
    static std::vector<std::string> WithTrace(std::vector<std::string> options) {
        options.insert(options.begin(), "--trace");
        options.push_back("--no-stdin");
        return options;
    }

    SimulatorProcess simulator;
    std::string path;
};

// The lines of a text.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}
