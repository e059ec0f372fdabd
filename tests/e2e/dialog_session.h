#pragma once

// What the probe and calibration dialog tests share: the tool connected to
// the simulated transmitter, the requests it made from a point on, and the
// texts of the main window.
#include "tests/e2e/support/tool_session.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <regex>
#include <string>
#include <thread>
#include <vector>

// What a trend chart reports through the driver: its axis limits, the
// readings it shows and those marked.
struct TrendFigures {
    double low = 0.0;
    double high = 0.0;
    int readings = 0;
    int marked = 0;
};

class DialogSession : public ToolSession {
protected:
    std::string Text(const char* field) { return driver->Value(std::string("text ") + field); }
    std::string Ask(const std::string& line) { return driver->Value(line); }
    bool Ok(const std::string& line) { return driver->Ok(line); }

    // The figures of the trend chart `control` of the current window.
    TrendFigures Trend(const std::string& control) {
        TrendFigures figures;
        const std::string answer = Ask("trend " + control);
        EXPECT_EQ(std::sscanf(answer.c_str(), "%lf %lf %d %d", &figures.low, &figures.high, &figures.readings,
                              &figures.marked),
                  4)
            << answer;
        return figures;
    }

    // The driver acts on the main window again.
    bool UseMainWindow() { return Ok(std::string("window ") + Title); }

    // The main window's status bar parts: the state, the live values' age, the errors, the history.
    std::vector<std::string> StatusParts() {
        const std::string answer = driver->Command(std::string("statusbar ") + MainField::StatusBar);
        std::vector<std::string> parts;
        if (answer.rfind("ok ", 0) != 0) return parts;
        std::size_t start = 3;
        for (std::size_t end; (end = answer.find('|', start)) != std::string::npos; start = end + 1) {
            parts.push_back(answer.substr(start, end - start));
        }
        parts.push_back(answer.substr(start));
        return parts;
    }

    // Waits until the status bar's parts are `expected`: the tool hands its
    // texts to the bar from a posted message, after the work that set them.
    testing::AssertionResult WaitForStatusParts(const std::vector<std::string>& expected,
                                                std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
        const auto end = std::chrono::steady_clock::now() + deadline;
        for (;;) {
            const std::vector<std::string> parts = StatusParts();
            if (parts == expected) return testing::AssertionSuccess();
            if (std::chrono::steady_clock::now() > end) {
                return testing::AssertionFailure() << "the status bar shows " << testing::PrintToString(parts);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    // Waits until `control` shows `text`: what the device answered shows once
    // the tool has taken the answer in; the control's last text when it never does.
    testing::AssertionResult WaitForText(const std::string& control, const std::string& text,
                                         std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
        const auto end = std::chrono::steady_clock::now() + deadline;
        for (;;) {
            const std::string shown = Ask("text " + control);
            if (shown == text) return testing::AssertionSuccess();
            if (std::chrono::steady_clock::now() > end) {
                return testing::AssertionFailure() << control << " shows \"" << shown << "\", not \"" << text << "\"";
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    // Waits until the driver answers `question` with `wanted` (a message box
    // just dismissed hands the focus back a moment later); its last answer
    // when it never does.
    testing::AssertionResult WaitForAnswer(const std::string& question, const std::string& wanted,
                                           std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
        const auto end = std::chrono::steady_clock::now() + deadline;
        for (;;) {
            const std::string last = Ask(question);
            if (last == wanted) return testing::AssertionSuccess();
            if (std::chrono::steady_clock::now() > end) {
                return testing::AssertionFailure() << question << ": \"" << last << "\", not \"" << wanted << "\"";
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    // Waits until status bar part `part` matches `pattern` (a regular
    // expression); the part's last text when it never does.
    testing::AssertionResult WaitForStatus(std::size_t part, const std::string& pattern,
                                           std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
        const std::regex wanted(pattern);
        const auto end = std::chrono::steady_clock::now() + deadline;
        std::string last;
        for (;;) {
            const std::vector<std::string> parts = StatusParts();
            if (part < parts.size()) {
                last = parts[part];
                if (std::regex_match(last, wanted)) return testing::AssertionSuccess();
            }
            if (std::chrono::steady_clock::now() > end) {
                return testing::AssertionFailure() << "status part " << part << " is \"" << last << "\", not " << pattern;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }

    // The tooltip over status bar part `part`: the part's whole text, which
    // the part itself may show in a short form.
    std::string StatusTip(std::size_t part) {
        const std::string answer = driver->Command(std::string("tooltip ") + MainField::StatusBar + " " + std::to_string(part));
        return answer.rfind("ok ", 0) == 0 ? answer.substr(3) : std::string();
    }

    // Waits until the tooltip of status bar part `part` matches `pattern`
    // (a regular expression); its last text when it never does.
    testing::AssertionResult WaitForStatusTip(std::size_t part, const std::string& pattern,
                                              std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
        const std::regex wanted(pattern);
        const auto end = std::chrono::steady_clock::now() + deadline;
        std::string last;
        for (;;) {
            last = StatusTip(part);
            if (std::regex_match(last, wanted)) return testing::AssertionSuccess();
            if (std::chrono::steady_clock::now() > end) {
                return testing::AssertionFailure() << "the tooltip of status part " << part << " is \"" << last
                                                   << "\", not " << pattern;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }

    // The requests made after the first `first` ones.
    std::vector<DeviceRequest> RequestsFrom(std::size_t first) const {
        std::vector<DeviceRequest> all = Requests();
        if (first >= all.size()) return {};
        return {all.begin() + static_cast<long>(first), all.end()};
    }

    // The requests from `first` on, without those of the given code.
    std::vector<DeviceRequest> RequestsWithout(std::size_t first, int code) const {
        std::vector<DeviceRequest> kept;
        for (DeviceRequest& request : RequestsFrom(first)) {
            if (request.code != code) kept.push_back(request);
        }
        return kept;
    }

    // Voltage readings that the device answered, from trace entry `first` on.
    std::size_t VoltageAnswers(std::size_t first) const {
        std::vector<sim::TraceEntry> trace = device.Trace();
        std::size_t answers = 0;
        for (std::size_t i = first + 1; i < trace.size(); ++i) {
            const sim::TraceEntry& asked = trace[i - 1];
            if (trace[i].direction == sim::TraceDirection::Answer && asked.direction == sim::TraceDirection::Request &&
                asked.bytes.size() >= 2 && asked.bytes[1] == VoltageCode && trace[i].bytes.at(0) == 0x06) {
                ++answers;
            }
        }
        return answers;
    }

    // Waits until the device has answered `count` voltage readings from trace entry `first` on.
    bool WaitForVoltageAnswers(std::size_t first, std::size_t count,
                               std::chrono::milliseconds deadline = std::chrono::seconds(60)) const {
        auto end = std::chrono::steady_clock::now() + deadline;
        for (;;) {
            std::size_t entries = device.Trace().size();
            if (VoltageAnswers(first) >= count) return true;
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !device.WaitForTrace(entries + 1, left)) return false;
        }
    }

    // Waits for a trace entry from `first` on whose text holds `text`.
    bool WaitForTraceText(std::size_t first, const std::string& text,
                          std::chrono::milliseconds deadline = std::chrono::seconds(10)) const {
        auto end = std::chrono::steady_clock::now() + deadline;
        for (;;) {
            std::vector<sim::TraceEntry> trace = device.Trace();
            for (std::size_t i = first; i < trace.size(); ++i) {
                if (trace[i].text.find(text) != std::string::npos) return true;
            }
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !device.WaitForTrace(trace.size() + 1, left)) return false;
        }
    }
};

// Today as the calibration date goes on the wire: day, month, year low and
// high, each in packed BCD; and as the main window shows it.
struct Today {
    std::vector<std::uint8_t> wire;
    std::string shown;

    static Today Now() {
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        auto bcd = [](int n) { return static_cast<std::uint8_t>((n / 10) << 4 | n % 10); };
        int year = local.tm_year + 1900;
        char text[40];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, local.tm_mon + 1, local.tm_mday);
        return {{bcd(local.tm_mday), bcd(local.tm_mon + 1), bcd(year % 100), bcd(year / 100)}, text};
    }
};
