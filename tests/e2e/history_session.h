#pragma once

// The tool on a service history that the test writes before it starts,
// set as the technician's choice by the driver's historyfile (the
// default file again after the case): the history
// window's tests, and the layout's and the look's cases, which need a
// calibration in the history for the certificate's dialog.
#include "tests/e2e/dialog_session.h"
#include "tests/e2e/support/exchange_folder.h"
#include "tests/e2e/support/wine_process.h"
#include "history/sqlite_history_store.h"
#include "resources/resource_ids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace history_session {

constexpr const char* HistoryFile = "history.sqlite";

constexpr const char* Transmitters = "id:101";
constexpr const char* Events = "id:102";
constexpr const char* Details = "id:103";
constexpr const char* AgeingChart = "id:104";
constexpr const char* AgeingLine = "id:105";
constexpr const char* ExportButton = "id:106";
constexpr const char* AllTransmitters = "id:107";
constexpr const char* CertificateButton = "id:108";
constexpr const char* ShowDemonstrations = "id:114";
constexpr const char* StatusLine = "id:110";
constexpr const char* OnlyDue = "id:109";
constexpr const char* CertificateSearch = "id:111";
constexpr const char* FindCertificate = "id:112";
constexpr const char* SearchResult = "id:113";

inline EventPlace Place(const char* utc, int offset, const char* port = "COM5") {
    return {utc, offset, "anna", "BENCH-1", port, {}};
}

inline VisitEvent Visit(std::optional<std::int32_t> serial, const char* utc, int offset, std::uint8_t probe, float offsetValue,
                 const char* port = "COM5") {
    VisitEvent visit;
    visit.place = Place(utc, offset, port);
    visit.serialNumber = serial;
    visit.identity = "VQ8";
    visit.firmware = 0x0103;
    visit.outputType = 0;
    visit.probeType = probe;
    visit.calibrationDate = 0x20250115;
    visit.damping = 5;
    visit.offset = offsetValue;
    visit.slope = -59.16f;
    visit.depth = 0.0f;
    visit.min = 0.0f;
    visit.max = 14.0f;
    return visit;
}

inline CalibrationEvent Calibration(std::int32_t serial, const char* utc, std::uint8_t probe, bool singlePoint, double slope) {
    CalibrationEvent event;
    event.place = Place(utc, 60);
    CalibrationRecord& record = event.record;
    record.time = std::string(utc).substr(0, 10) + "T10:00:00+01:00";
    record.identity = "VQ8";
    record.serialNumber = serial;
    record.firmware = 0x0103;
    record.probeType = probe;
    record.singlePoint = singlePoint;
    record.points[0] = {true, 7.0f, 0.5f, true, 0.1, 0.05, true, ""};
    if (!singlePoint) record.points[1] = {true, 4.0f, 177.0f, true, 0.1, 0.05, true, ""};
    record.offsetLeft = record.slopeLeft = record.dateLeft = true;
    record.leftSlope = -57.0f;
    record.leftDate = 0x20250115;
    record.graded = probe == 0;
    record.slopePercent = slope;
    record.quality = "good";
    return event;
}

inline WriteEventRecord Write(std::optional<std::int32_t> serial, const char* utc, const char* port = "COM5") {
    WriteEventRecord write;
    write.place = Place(utc, 120, port);
    write.serialNumber = serial;
    write.value = "offset";
    write.asked = "1.25";
    write.before = "1.2";
    write.echo = "1.25";
    write.confirmed = true;
    write.startedBy = "Write button";
    return write;
}

// What the file holds: 100001 (pH, the simulator's serial number) with two
// visits, a write and four two-point calibrations of a falling slope;
// 200002 (Redox) with a single-point calibration; 300003 (pH) with two of a
// rising slope, visited last; a visit without a serial number on COM7 with
// its write, and a serial-less write on COM8 that is no part of it.
inline void WriteHistory(const std::string& path) {
    SqliteHistoryStore store;
    ASSERT_TRUE(store.Open(path).ok);
    ASSERT_TRUE(store.AddVisit(Visit(100001, "2026-01-10T08:00:00Z", 60, 0, 1.2f)).ok);
    ASSERT_TRUE(store.AddCalibration(Calibration(100001, "2025-01-15T09:00:00Z", 0, false, 99.0)).ok);
    ASSERT_TRUE(store.AddCalibration(Calibration(100001, "2025-07-15T09:00:00Z", 0, false, 98.1)).ok);
    ASSERT_TRUE(store.AddCalibration(Calibration(100001, "2026-01-15T09:00:00Z", 0, false, 97.2)).ok);
    ASSERT_TRUE(store.AddVisit(Visit(100001, "2026-06-10T08:00:00Z", 120, 0, 1.25f)).ok);
    ASSERT_TRUE(store.AddWrite(Write(100001, "2026-06-10T08:05:00Z")).ok);
    ASSERT_TRUE(store.AddCalibration(Calibration(100001, "2026-06-10T09:00:00Z", 0, false, 96.4)).ok);
    ASSERT_TRUE(store.AddVisit(Visit(200002, "2026-03-01T08:00:00Z", 60, 1, 0.0f)).ok);
    ASSERT_TRUE(store.AddCalibration(Calibration(200002, "2026-03-01T08:30:00Z", 1, true, 0.0)).ok);
    ASSERT_TRUE(store.AddVisit(Visit(std::nullopt, "2026-02-01T10:00:00Z", 60, 0, 0.5f, "COM7")).ok);
    ASSERT_TRUE(store.AddWrite(Write(std::nullopt, "2026-02-01T10:01:00Z", "COM7")).ok);
    ASSERT_TRUE(store.AddWrite(Write(std::nullopt, "2026-02-01T10:02:00Z", "COM8")).ok);
    ASSERT_TRUE(store.AddCalibration(Calibration(300003, "2026-02-01T09:00:00Z", 0, false, 95.0)).ok);
    ASSERT_TRUE(store.AddCalibration(Calibration(300003, "2026-09-01T09:00:00Z", 0, false, 96.5)).ok);
    ASSERT_TRUE(store.AddVisit(Visit(300003, "2026-12-01T08:00:00Z", 60, 0, 0.0f)).ok);
    store.Close();
}

inline std::vector<std::string> Cells(const std::string& row) {
    std::vector<std::string> cells;
    std::istringstream in(row);
    for (std::string cell; std::getline(in, cell, '\t');) cells.push_back(cell);
    if (!row.empty() && row.back() == '\t') cells.emplace_back();
    return cells;
}

class HistorySession : public DialogSession {
protected:
    // Called before the tool starts: the history file, named as the technician's choice.
    std::string PrepareProgram() override {
        PrepareHistory();
        EXPECT_EQ(driver->Command("historyfile " + files.WinePath(HistoryFile)), "ok");
        return DialogSession::PrepareProgram();
    }

    // The history file of the case; this one by default.
    virtual void PrepareHistory() { WriteHistory(files.LinuxPath(HistoryFile)); }

    void TearDown() override {
        // The prefix's next test starts on the default history again.
        if (driver != nullptr) {
            EXPECT_EQ(driver->Command("historyfile"), "ok");
        }
        DialogSession::TearDown();
    }

    // Opens the history window from the main window, by View > History or
    // by its shortcut (keys reach the window in the foreground only); it
    // becomes current. `title` is the window's in the interface language.
    void OpenHistory(bool byShortcut = false, const std::string& title = "History") {
        ASSERT_TRUE(UseMainWindow());
        ASSERT_TRUE(Ok(byShortcut ? std::string("keys ctrl+h") : "command " + std::to_string(HistoryWindowCommand)));
        ASSERT_TRUE(Ok("window " + title));
    }

    int Count(const char* list) { return std::stoi(Ask(std::string("listcount ") + list)); }
    std::vector<std::string> Row(const char* list, int row) {
        return Cells(Ask(std::string("listrow ") + list + " " + std::to_string(row)));
    }
    // The first cell of every row of a list, in order.
    std::vector<std::string> Column(const char* list, std::size_t column) {
        std::vector<std::string> cells;
        for (int row = 0, rows = Count(list); row < rows; ++row) {
            const std::vector<std::string> all = Row(list, row);
            cells.push_back(column < all.size() ? all[column] : "");
        }
        return cells;
    }
    // Selects the transmitter with this serial number's text.
    void SelectTransmitter(const std::string& serial) {
        const std::vector<std::string> serials = Column(Transmitters, 0);
        const auto found = std::find(serials.begin(), serials.end(), serial);
        ASSERT_NE(found, serials.end()) << serial;
        ASSERT_TRUE(Ok(std::string("listselect ") + Transmitters + " " + std::to_string(found - serials.begin())));
    }
    // Selects the event shown at this local time and of this kind.
    void SelectEvent(const std::string& time, const std::string& kind) {
        for (int row = 0, rows = Count(Events); row < rows; ++row) {
            const std::vector<std::string> cells = Row(Events, row);
            if (cells.size() > 1 && cells[0] == time && cells[1] == kind) {
                ASSERT_TRUE(Ok(std::string("listselect ") + Events + " " + std::to_string(row)));
                return;
            }
        }
        FAIL() << "no " << kind << " at " << time;
    }
    // Chooses `name` in the exchange folder in the file dialog `title` that `start` opens.
    void SaveAs(const std::string& start, const std::string& title, const std::string& name) {
        ASSERT_TRUE(Ok(start));
        ASSERT_TRUE(Ok("dialog " + title));
        ASSERT_TRUE(Ok("filename " + files.WinePath(name)));
        ASSERT_TRUE(Ok("postclick id:1"));
        ASSERT_TRUE(Ok("gone " + title));
    }

    ExchangeFolder files;
};

// Runs Wine's reg.exe in the test's prefix; true when it succeeded.
inline bool PrefixRegistry(const std::vector<std::string>& arguments) {
    WineProcess reg("reg", arguments);
    return reg.Wait(std::chrono::seconds(30)) == 0;
}

// The prefix's file types: Wine reads a file's association from the machine's.
constexpr const char* Classes = "HKLM\\Software\\Classes\\";
constexpr const char* RecorderType = "Vq8CertificateRecorder";

// A certificate the tool writes and opens through the association of
// .html: for the case, a file type whose "viewer" is cmd writing the name it
// was given into the exchange folder's opened.txt, so that no browser starts.
class CertificateSession : public HistorySession {
protected:
    std::string PrepareProgram() override {
        const std::string command = std::string(Classes) + RecorderType + "\\shell\\open\\command";
        const std::string recorder = "C:\\windows\\system32\\cmd.exe /c echo %1>" + files.WinePath("opened.txt");
        EXPECT_TRUE(PrefixRegistry({"add", command, "/ve", "/d", recorder, "/f"}));
        EXPECT_TRUE(PrefixRegistry({"add", std::string(Classes) + ".html", "/ve", "/d", RecorderType, "/f"}));
        return HistorySession::PrepareProgram();
    }

    void TearDown() override {
        HistorySession::TearDown();
        EXPECT_TRUE(PrefixRegistry({"delete", std::string(Classes) + ".html", "/f"}));
        EXPECT_TRUE(PrefixRegistry({"delete", std::string(Classes) + RecorderType, "/f"}));
    }
};

}  // namespace history_session

using history_session::CertificateSession;
using history_session::HistorySession;
