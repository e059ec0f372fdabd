// File names outside the PC's ANSI code page end to end: every file the
// tool saves, loads or opens lives in a folder named in three scripts,
// which the prefix's ANSI code page (1252 in the test runs) cannot hold, and
// the messages that name such a file show it as it is.
#include "tests/e2e/calibration_session.h"
#include "tests/e2e/support/exchange_folder.h"
#include "tests/support/param_name.h"
#include "core/configuration_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* Folder = "Überprüfung Ωμέγα 測試";

class FileNamesTest : public CalibrationSession {
protected:
    FileNamesTest() { std::filesystem::create_directories(files.LinuxPath(Folder)); }

    // A file in the folder, for the exchange folder's calls.
    static std::string InFolder(const std::string& name) { return std::string(Folder) + "/" + name; }

    // Runs a menu command that opens a file dialog and chooses `name` in the folder.
    void ChooseFile(const char* command, const char* dialogTitle, const std::string& name) {
        ASSERT_TRUE(UseMainWindow());
        ASSERT_TRUE(Ok(std::string("command ") + command));
        ASSERT_TRUE(Ok(std::string("dialog ") + dialogTitle));
        ASSERT_TRUE(Ok("filename " + files.WinePath(InFolder(name))));
        ASSERT_TRUE(Ok("postclick id:1"));
        ASSERT_TRUE(Ok(std::string("gone ") + dialogTitle));
    }

    ExchangeFolder files;
};

// A file the tool writes through a menu command and its file dialog.
struct SavedFile {
    const char* name;
    const char* command;
    const char* dialog;
    const char* file;
    bool calibrates;  // the records item needs a calibration of the session first
    bool stops;       // the item, chosen again, stops the recording
    const char* begins;
};

void PrintTo(const SavedFile& row, std::ostream* os) { *os << row.name; }

class SavedFiles : public FileNamesTest, public testing::WithParamInterface<SavedFile> {};

TEST_P(SavedFiles, AreWrittenUnderTheChosenName) {
    const SavedFile& row = GetParam();
    if (row.calibrates) {
        ASSERT_TRUE(device.SetValue("probe", "1"));  // Redox
        ASSERT_TRUE(device.SetValue("voltage", "231.5"));
    }
    Connect();
    if (row.calibrates) CalibrateRedox("225");
    ChooseFile(row.command, row.dialog, row.file);
    if (row.stops) {
        ASSERT_TRUE(UseMainWindow());
        ASSERT_TRUE(Ok(std::string("commandwait ") + row.command));
    }
    const std::optional<std::string> text = files.WaitFor(InFolder(row.file));
    ASSERT_TRUE(text.has_value()) << "no file " << files.LinuxPath(InFolder(row.file));
    EXPECT_EQ(text->rfind(row.begins, 0), 0u) << *text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SavedFiles,
    testing::Values(
        SavedFile{"Configuration", "201", "Save As", "Konfiguration Ωμέγα.json", false, false,
                  "{\n  \"format\": \"VQ8 configuration\",\n"},
        SavedFile{"CalibrationRecords", "203", "Save As", "Kalibrierung 測試.csv", true, false,
                  "time,identity,serial number,"},
        SavedFile{"LiveValues", "204", "Save As", "Messwerte Ωμέγα.csv", false, true,
                  "time,voltage [mV],value,ratio [%]\r\n"},
        SavedFile{"CommunicationTrace", "211", "Record communication trace", "Verkehr 測試.txt", false, true,
                  "# VQ8 config communication trace, started "}),
    ByName());

TEST_F(FileNamesTest, ConfigurationLoadsFromTheFolder) {
    ConfigurationFile file;
    file.toolVersion = "0.1.0";
    file.savedAt = "2026-12-20T10:00:00+01:00";
    file.device = {"VQ8", 0x0103, 100001, 0, 0, 0x20240315, 0, 3.0f, -59.16f, 0.0f, 0.0f, 14.0f};
    files.Write(InFolder("Konfiguration Ωμέγα.json"), ConfigurationJson(file));
    Connect();
    ChooseFile("202", "Open", "Konfiguration Ωμέγα.json");
    ASSERT_TRUE(Ok("dialog Load configuration"));
    EXPECT_EQ(Ask("text id:111"), "Offset");
    ASSERT_TRUE(Ok("postclick id:1"));
    ASSERT_TRUE(UseMainWindow());
    ASSERT_TRUE(Ok("box Load configuration"));
    EXPECT_EQ(Ask("text id:65535"), "Written to the transmitter: Offset.");
    ASSERT_TRUE(Ok("dismiss"));
    EXPECT_EQ(device.Model().Values().offset, 3.0f);
}

// A file the tool cannot use, and the message that names it.
struct NamedFile {
    const char* name;
    const char* command;
    const char* dialog;
    const char* file;
    bool full;  // a link to /dev/full, where every write fails; else an empty file
    const char* caption;
    const char* before;  // the message up to the file's path
    const char* after;   // and what it begins with after the path
};

void PrintTo(const NamedFile& row, std::ostream* os) { *os << row.name; }

class NamedFiles : public FileNamesTest, public testing::WithParamInterface<NamedFile> {};

TEST_P(NamedFiles, AreShownAsChosenInTheMessage) {
    const NamedFile& row = GetParam();
    if (row.full) {
        std::filesystem::create_symlink("/dev/full", files.LinuxPath(InFolder(row.file)));
    } else {
        files.Write(InFolder(row.file), "");
    }
    Connect();
    ChooseFile(row.command, row.dialog, row.file);
    ASSERT_TRUE(UseMainWindow());
    ASSERT_TRUE(Ok(std::string("box ") + row.caption));
    const std::string text = Ask("text id:65535");
    const std::string expected = row.before + files.WinePath(InFolder(row.file)) + row.after;
    EXPECT_EQ(text.substr(0, expected.size()), expected);
    ASSERT_TRUE(Ok("dismiss"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NamedFiles,
    testing::Values(
        NamedFile{"RefusedConfiguration", "202", "Open", "leer Ωμέγα.json", false, "Load configuration", "",
                  ": line 1: the file is empty\\n\\nNothing was written to the transmitter."},
        NamedFile{"LiveValuesWriteError", "204", "Save As", "voll 測試.csv", true, "Record live values", "",
                  ": writing stopped: "},
        NamedFile{"TraceWriteError", "211", "Record communication trace", "voll 測試.txt", true,
                  "Record communication trace", "The trace file cannot be written:\\n", ""}),
    ByName());

// F1 with the program in the folder: the guide beside it, and a program
// that shows HTML files (Wine's notepad, registered for .html in the
// prefix, which has none of its own), or not.
struct GuideCase {
    const char* name;
    bool guide;
    bool viewer;
    const char* find;     // the driver's command for the window that must show
    const char* control;  // its control with the text
    const char* before;   // the text, up to the guide's path; none: the guide's text
};

void PrintTo(const GuideCase& row, std::ostream* os) { *os << row.name; }

constexpr const char* GuideText = "<!DOCTYPE html><title>VQ8 config</title><p>The user guide.</p>";
// The prefix's file types, and the one the test gives .html for the case.
constexpr const char* FileTypes = "HKLM\\Software\\Classes\\";
constexpr const char* ViewerType = "Vq8GuideViewer";

// Runs Wine's reg.exe in the test's prefix; true when it succeeded.
bool Registry(const std::vector<std::string>& arguments) {
    WineProcess reg("reg", arguments);
    return reg.Wait(std::chrono::seconds(30)) == 0;
}

class UserGuide : public FileNamesTest, public testing::WithParamInterface<GuideCase> {
protected:
    std::string PrepareProgram() override {
        folder = WinePrefix() + "/drive_c/" + Folder;
        std::filesystem::create_directories(folder);
        const std::string program = folder + "/vq8config.exe";
        std::filesystem::copy_file(WindowsBuildDir() + "/vq8config.exe", program,
                                   std::filesystem::copy_options::overwrite_existing);
        if (GetParam().guide) {
            std::ofstream(folder + "/User guide.html", std::ios::binary) << GuideText;
        }
        if (GetParam().viewer) {
            const std::string command = std::string(FileTypes) + ViewerType + "\\shell\\open\\command";
            EXPECT_TRUE(Registry({"add", command, "/ve", "/d", "notepad.exe \"%1\"", "/f"}));
            EXPECT_TRUE(Registry({"add", std::string(FileTypes) + ".html", "/ve", "/d", ViewerType, "/f"}));
            registered = true;
        }
        return program;
    }

    void TearDown() override {
        FileNamesTest::TearDown();
        if (registered) {
            EXPECT_TRUE(Registry({"delete", std::string(FileTypes) + ".html", "/f"}));
            EXPECT_TRUE(Registry({"delete", std::string(FileTypes) + ViewerType, "/f"}));
        }
        if (!folder.empty()) std::filesystem::remove_all(folder);
    }

    std::string folder;
    bool registered = false;
};

TEST_P(UserGuide, OpensBesideTheProgramOrSaysWhere) {
    const GuideCase& row = GetParam();
    ASSERT_TRUE(Ok("keys f1"));
    ASSERT_TRUE(Ok(row.find));
    const std::string expected =
        row.before == nullptr ? GuideText : row.before + std::string("C:\\") + Folder + "\\User guide.html";
    EXPECT_EQ(Ask(std::string("text ") + row.control), expected);
    ASSERT_TRUE(Ok(row.before == nullptr ? "close" : "dismiss"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UserGuide,
    testing::Values(
        GuideCase{"Opened", true, true, "window User guide.html - Notepad", "Edit#0", nullptr},
        GuideCase{"NoViewer", true, false, "box User guide", "id:65535",
                  "The user guide could not be opened; no program shows HTML files here:\\n"},
        GuideCase{"NotFound", false, false, "box User guide", "id:65535",
                  "The user guide was not found beside the program:\\n"}),
    ByName());

}  // namespace
