/*
 * Drives the tool's trace recording through a DriverClient and reads the written file back.
 * TraceFilePath reserves a name under /tmp, whose Windows form goes to StartRecording. Lines()
 * splits what RawLines() reads into TraceLine fields, and each call reads the file afresh.
 */
#include "tests/e2e/support/trace_recording.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

constexpr const char* DialogTitle = "Record communication trace";

}  // namespace

int TraceLine::Milliseconds() const {
    // atoi stops at the first character that is not a digit: "12 ms" gives 12, text without a
    // leading number 0.
    return std::atoi(taken.c_str());
}

TraceFilePath::TraceFilePath() {
    char pattern[] = "/tmp/vq8-e2e-trace-XXXXXX.txt";
    // The 4 is the length of ".txt", which mkstemps leaves in place behind the X's.
    const int fd = mkstemps(pattern, 4);
    if (fd >= 0) close(fd);
    linux = pattern;
    // Only the unique name is kept, so Save As meets no existing file.
    std::remove(linux.c_str());
}

TraceFilePath::~TraceFilePath() {
    std::remove(linux.c_str());
}

std::string TraceFilePath::Windows() const {
    std::string path = "Z:" + linux;
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path;
}

std::vector<std::string> TraceFilePath::RawLines() const {
    std::ifstream in(linux);
    std::vector<std::string> lines;
    // The tool writes a Windows text file: lines end in CR LF.
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::vector<TraceLine> TraceFilePath::Lines() const {
    std::vector<TraceLine> lines;
    for (const std::string& line : RawLines()) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::stringstream stream(line);
        for (std::string field; std::getline(stream, field, '\t');) fields.push_back(field);
        // A short line gets empty fields and a long one loses its extras, so the six indexes below
        // are valid.
        fields.resize(6);
        lines.push_back({fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]});
    }
    return lines;
}

std::string StartRecording(DriverClient& driver, const std::string& windowsPath, const std::string& mainTitle) {
    const std::vector<std::string> steps = {"command " + std::to_string(RecordTraceCommandId),
                                            std::string("dialog ") + DialogTitle,
                                            "filename " + windowsPath,
                                            "dismiss",
                                            "window " + mainTitle};
    // The order matters: each step acts on the window the one before it reached.
    for (const std::string& step : steps) {
        const std::string answer = driver.Command(step);
        if (answer.rfind("ok", 0) != 0) return step + ": " + answer;
    }
    return {};
}

bool StopRecording(DriverClient& driver) {
    return driver.Ok("commandwait " + std::to_string(RecordTraceCommandId));
}
