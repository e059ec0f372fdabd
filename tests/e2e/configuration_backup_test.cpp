// Saving and loading a configuration end to end: the real program under
// Wine, its File menu and Wine's own file dialogs, against the simulated
// transmitter; the saved file's content and the writes in the trace.
#include "tests/e2e/dialog_session.h"
#include "tests/e2e/support/exchange_folder.h"
#include "tests/support/param_name.h"
#include "core/configuration_file.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr const char* SaveCommand = "201";
constexpr const char* LoadCommand = "202";
constexpr const char* LoadCaption = "Load configuration";
constexpr const char* NothingWritten = "\\n\\nNothing was written to the transmitter.";

// Row N of the differences dialog: its check box, the device's and the file's value.
std::string CheckItem(int row) { return "id:" + std::to_string(111 + row); }
std::string DeviceItem(int row) { return "id:" + std::to_string(121 + row); }
std::string FileItem(int row) { return "id:" + std::to_string(131 + row); }

// What the simulator holds at start, as a file would hold it.
ConfigurationFile SimulatorDefaults() {
    ConfigurationFile file;
    file.toolVersion = "0.1.0";
    file.savedAt = "2026-12-20T10:00:00+01:00";
    file.device = {"VQ8", 0x0103, 100001, 0, 0, 0x20240315, 0, 0.0f, -59.16f, 0.0f, 0.0f, 14.0f};
    return file;
}

class ConfigurationBackupTest : public DialogSession {
protected:
    ExchangeFolder files;

    // Runs a menu command that opens a file dialog and chooses `name` in it.
    void ChooseFile(const char* command, const char* dialogTitle, const std::string& name) {
        ASSERT_TRUE(UseMainWindow());
        ASSERT_TRUE(Ok(std::string("command ") + command));
        ASSERT_TRUE(Ok(std::string("dialog ") + dialogTitle));
        ASSERT_TRUE(Ok("filename " + files.WinePath(name)));
        ASSERT_TRUE(Ok("postclick id:1"));
        ASSERT_TRUE(Ok(std::string("gone ") + dialogTitle));
    }

    // The text of the message box `caption` over the main window; it is dismissed.
    std::string MessageText(const char* caption) {
        if (!UseMainWindow() || !Ok(std::string("box ") + caption)) return "<no message box " + std::string(caption) + ">";
        std::string text = Ask("text id:65535");
        EXPECT_TRUE(Ok("dismiss"));
        return text;
    }

    // The requests from `first` on that write a value.
    std::vector<DeviceRequest> WritesFrom(std::size_t first) const {
        std::vector<DeviceRequest> writes;
        for (DeviceRequest& request : RequestsFrom(first)) {
            if (!request.data.empty()) writes.push_back(request);
        }
        return writes;
    }
};

TEST_F(ConfigurationBackupTest, SaveReadsEverythingAfreshAndWritesTheFile) {
    ASSERT_TRUE(device.SetValue("serial", "4711"));
    ASSERT_TRUE(device.SetValue("output", "2"));
    ASSERT_TRUE(device.SetValue("probe", "3"));
    ASSERT_TRUE(device.SetValue("date", "2025-06-30"));
    ASSERT_TRUE(device.SetValue("damping", "12"));
    ASSERT_TRUE(device.SetValue("offset", "0.1"));
    ASSERT_TRUE(device.SetValue("slope", "-57.25"));
    ASSERT_TRUE(device.SetValue("depth", "1e-7"));
    ASSERT_TRUE(device.SetValue("min", "-2.5"));
    ASSERT_TRUE(device.SetValue("max", "16777217"));
    Connect();
    const std::size_t before = Requests().size();
    ChooseFile(SaveCommand, "Save As", "saved.json");
    const std::optional<std::string> text = files.WaitFor("saved.json");
    ASSERT_TRUE(text.has_value());
    const std::vector<int> codes = RequestCodes();
    EXPECT_EQ(std::vector<int>(codes.begin() + static_cast<long>(before), codes.end()),
              (std::vector<int>{IdentityCode, FirmwareCode, SerialCode, OutputCode, ProbeCode, DateCode, DampingCode,
                                OffsetCode, SlopeCode, DepthCode, MinCode, MaxCode}));

    const ConfigurationReading reading = ReadConfiguration(*text);
    ASSERT_TRUE(reading.file.has_value()) << reading.problem.place << ": " << reading.problem.reason;
    const std::string& saved = reading.file->savedAt;
    ASSERT_EQ(saved.size(), 25u) << saved;
    EXPECT_EQ(*text, "{\n"
                     "  \"format\": \"VQ8 configuration\",\n"
                     "  \"formatVersion\": 1,\n"
                     "  \"tool\": \"0.1.0\",\n"
                     "  \"saved\": \"" + saved + "\",\n"
                     "  \"identity\": \"VQ8\",\n"
                     "  \"firmware\": \"1.03\",\n"
                     "  \"serialNumber\": 4711,\n"
                     "  \"outputType\": 2,\n"
                     "  \"probeType\": 3,\n"
                     "  \"calibrationDate\": \"2025-06-30\",\n"
                     "  \"damping\": 12,\n"
                     "  \"offset\": 0.1,\n"
                     "  \"slope\": -57.25,\n"
                     "  \"depth\": 1e-07,\n"
                     "  \"min\": -2.5,\n"
                     "  \"max\": 16777216.0\n"
                     "}\n");
    EXPECT_EQ(files.Names(), "saved.json") << "no temporary file is left";
}

TEST_F(ConfigurationBackupTest, SaveProposesSerialNumberAndDate) {
    Connect();
    ASSERT_TRUE(Ok(std::string("command ") + SaveCommand));
    ASSERT_TRUE(Ok("dialog Save As"));
    EXPECT_EQ(Ask("text id:1148"), "VQ8 100001 " + Today::Now().shown + ".json");
    ASSERT_TRUE(Ok("postclick id:2"));
    ASSERT_TRUE(Ok("gone Save As"));
}

TEST_F(ConfigurationBackupTest, SaveOverAnOldFileReplacesItWhole) {
    const std::string old(5000, 'x');
    files.Write("old.json", old);
    Connect();
    ASSERT_TRUE(Ok(std::string("command ") + SaveCommand));
    ASSERT_TRUE(Ok("dialog Save As"));
    ASSERT_TRUE(Ok("filename " + files.WinePath("old.json")));
    ASSERT_TRUE(Ok("postclick id:1"));
    // Wine asks before it replaces a file: "File already exists. Do you want to replace it?"
    ASSERT_TRUE(Ok("box Error"));
    ASSERT_TRUE(Ok("postclick id:6"));
    const std::optional<std::string> text = files.WaitFor("old.json", old);
    ASSERT_TRUE(text.has_value());
    EXPECT_TRUE(ReadConfiguration(*text).file.has_value()) << *text;
    EXPECT_EQ(files.Names(), "old.json");
}

TEST_F(ConfigurationBackupTest, FailedReadSaysWhichAndSavesNothing) {
    Connect();
    Fault("silence@slope");
    Fault("silence@max");
    ASSERT_TRUE(Ok(std::string("command ") + SaveCommand));
    EXPECT_EQ(MessageText("Save configuration"),
              "The transmitter did not answer when its slope and max were read.\\n\\nNothing was saved.");
    EXPECT_EQ(Ask("count Save As"), "0");
    EXPECT_EQ(files.Names(), "");
}

TEST_F(ConfigurationBackupTest, LoadListsTheDifferencesAndWritesTheCheckedOnes) {
    ConfigurationFile file = SimulatorDefaults();
    file.device.serialNumber = 100002;
    file.device.probeType = 3;
    file.device.damping = 5;
    file.device.slope = -58.5f;
    file.device.max = 20.0f;
    files.Write("other.json", ConfigurationJson(file));
    Connect();
    const std::size_t before = Requests().size();
    ChooseFile(LoadCommand, "Open", "other.json");
    ASSERT_TRUE(Ok(std::string("dialog ") + LoadCaption));
    EXPECT_EQ(Ask("text id:101"),
              "This file comes from another transmitter: serial number 100002, saved 2026-12-20T10:00:00+01:00. "
              "This transmitter is 100001.");
    const std::vector<std::vector<std::string>> rows{
        {"Probe type", "pH", "Oxygen"}, {"Damping", "0", "5"}, {"Slope", "-59.16", "-58.5"}, {"Max", "14", "20"}};
    for (int row = 0; row < 4; ++row) {
        const auto index = static_cast<std::size_t>(row);
        EXPECT_EQ(Ask("text " + CheckItem(row)), rows[index][0]);
        EXPECT_EQ(Ask("text " + DeviceItem(row)), rows[index][1]);
        EXPECT_EQ(Ask("text " + FileItem(row)), rows[index][2]);
        EXPECT_EQ(Ask("check " + CheckItem(row)), "1") << "checked at first";
    }
    // A screen reader hears each value under its column's header (role 41, a static text).
    EXPECT_EQ(Ask("accessible " + DeviceItem(1)).rfind("41|Transmitter|0|", 0), 0u) << Ask("accessible " + DeviceItem(1));
    EXPECT_EQ(Ask("accessible " + FileItem(1)).rfind("41|File|5|", 0), 0u) << Ask("accessible " + FileItem(1));
    EXPECT_EQ(Ask("text " + CheckItem(4)), "") << "no fifth row";
    EXPECT_EQ(Ask("enabled " + CheckItem(4)), "0");
    EXPECT_TRUE(std::vector<DeviceRequest>(WritesFrom(before)).empty()) << "nothing written before Write";

    ASSERT_TRUE(Ok("click " + CheckItem(2)));  // keep the device's slope
    ASSERT_EQ(Ask("check " + CheckItem(2)), "0");
    ASSERT_TRUE(Ok("postclick id:1"));
    EXPECT_EQ(MessageText(LoadCaption), "Written to the transmitter: Probe type, Damping and Max.");

    EXPECT_EQ(WritesFrom(before), (std::vector<DeviceRequest>{{ProbeCode, {3}}, {DampingCode, {5}}, Write(MaxCode, 20.0f)}));
    const sim::TransmitterValues values = device.Model().Values();
    EXPECT_EQ(values.probeType, 3);
    EXPECT_EQ(values.damping, 5);
    EXPECT_EQ(values.slope, -59.16f);
    EXPECT_EQ(values.max, 20.0f);
    EXPECT_EQ(Text(MainField::Probe), "Oxygen");
    EXPECT_EQ(Ask(std::string("selection ") + MainField::DampingList), "5 5");
    EXPECT_EQ(Text(MainField::Max), "20.00");
    EXPECT_EQ(Text(MainField::Slope), "-59.160");
}

TEST_F(ConfigurationBackupTest, SavedFileLoadsOntoAnotherDeviceWithEveryValue) {
    ASSERT_TRUE(device.SetValue("probe", "1"));
    ASSERT_TRUE(device.SetValue("date", "2025-01-02"));
    ASSERT_TRUE(device.SetValue("damping", "3"));
    ASSERT_TRUE(device.SetValue("offset", "12.345678"));
    ASSERT_TRUE(device.SetValue("slope", "1"));
    ASSERT_TRUE(device.SetValue("depth", "0.3"));
    ASSERT_TRUE(device.SetValue("min", "-1000"));
    ASSERT_TRUE(device.SetValue("max", "1000"));
    Connect();
    ChooseFile(SaveCommand, "Save As", "copy.json");
    ASSERT_TRUE(files.WaitFor("copy.json").has_value());
    const sim::TransmitterValues saved = device.Model().Values();

    // The replacement: the simulator's defaults and another serial number.
    for (const char* value : {"probe=0", "date=2024-03-15", "damping=0", "offset=0", "slope=-59.16", "depth=0",
                              "min=0", "max=14", "serial=100002"}) {
        const std::string text = value;
        ASSERT_TRUE(device.SetValue(text.substr(0, text.find('=')), text.substr(text.find('=') + 1)));
    }
    const std::size_t before = Requests().size();
    ChooseFile(LoadCommand, "Open", "copy.json");
    ASSERT_TRUE(Ok(std::string("dialog ") + LoadCaption));
    EXPECT_EQ(Ask("text " + CheckItem(7)), "Calibration") << "all eight rows";
    ASSERT_TRUE(Ok("postclick id:1"));
    EXPECT_EQ(MessageText(LoadCaption),
              "Written to the transmitter: Probe type, Damping, Offset, Slope, Depth, Min, Max and Calibration.");
    const sim::TransmitterValues loaded = device.Model().Values();
    EXPECT_EQ(loaded.probeType, saved.probeType);
    EXPECT_EQ(loaded.calibrationDate, saved.calibrationDate);
    EXPECT_EQ(loaded.damping, saved.damping);
    EXPECT_EQ(FloatBytes(loaded.offset), FloatBytes(saved.offset));
    EXPECT_EQ(FloatBytes(loaded.slope), FloatBytes(saved.slope));
    EXPECT_EQ(FloatBytes(loaded.depth), FloatBytes(saved.depth));
    EXPECT_EQ(FloatBytes(loaded.min), FloatBytes(saved.min));
    EXPECT_EQ(FloatBytes(loaded.max), FloatBytes(saved.max));
    EXPECT_EQ(WritesFrom(before).front().code, ProbeCode) << "the probe type first";
}

TEST_F(ConfigurationBackupTest, CancelWritesNothing) {
    ConfigurationFile file = SimulatorDefaults();
    file.device.offset = 3.0f;
    files.Write("c.json", ConfigurationJson(file));
    Connect();
    const std::size_t before = Requests().size();
    ChooseFile(LoadCommand, "Open", "c.json");
    ASSERT_TRUE(Ok(std::string("dialog ") + LoadCaption));
    EXPECT_EQ(Ask("text id:101"),
              "This file comes from this transmitter (serial number 100001), saved 2026-12-20T10:00:00+01:00.");
    ASSERT_TRUE(Ok("postclick id:2"));
    ASSERT_TRUE(Ok(std::string("gone ") + LoadCaption));
    ASSERT_TRUE(UseMainWindow());
    ASSERT_TRUE(Ok("alive"));
    EXPECT_TRUE(WritesFrom(before).empty());
    EXPECT_EQ(device.Model().Values().offset, 0.0f);
}

TEST_F(ConfigurationBackupTest, NothingDiffersWritesNothing) {
    files.Write("same.json", ConfigurationJson(SimulatorDefaults()));
    Connect();
    const std::size_t before = Requests().size();
    ChooseFile(LoadCommand, "Open", "same.json");
    EXPECT_EQ(MessageText(LoadCaption), "The transmitter holds every value of the file already.\\n\\nNothing was written.");
    EXPECT_TRUE(WritesFrom(before).empty());
}

TEST_F(ConfigurationBackupTest, FailedReadBeforeTheDialogWritesNothing) {
    ConfigurationFile file = SimulatorDefaults();
    file.device.offset = 3.0f;
    files.Write("r.json", ConfigurationJson(file));
    Connect();
    const std::size_t before = Requests().size();
    Fault("silence@damping");
    ChooseFile(LoadCommand, "Open", "r.json");
    EXPECT_EQ(MessageText(LoadCaption), std::string("The transmitter did not answer when its damping was read.") + NothingWritten);
    EXPECT_TRUE(WritesFrom(before).empty());
}

// A file the tool must refuse, and the message's text after the file's path.
struct RefusedFile {
    const char* name;
    std::string content;
    const char* message;
};

void PrintTo(const RefusedFile& row, std::ostream* os) { *os << row.name; }

std::string DefaultsWith(const std::string& from, const std::string& to) {
    std::string text = ConfigurationJson(SimulatorDefaults());
    return text.replace(text.find(from), from.size(), to);
}

class RefusedFiles : public ConfigurationBackupTest, public testing::WithParamInterface<RefusedFile> {};

TEST_P(RefusedFiles, SayFilePlaceAndReasonAndWriteNothing) {
    files.Write("bad.json", GetParam().content);
    Connect();
    const std::size_t before = Requests().size();
    ChooseFile(LoadCommand, "Open", "bad.json");
    EXPECT_EQ(MessageText(LoadCaption), files.WinePath("bad.json") + ": " + GetParam().message + NothingWritten);
    EXPECT_TRUE(RequestsFrom(before).empty()) << "the file is checked before the device is asked";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedFiles,
    testing::Values(
        RefusedFile{"Empty", "", "line 1: the file is empty"},
        RefusedFile{"Larger", std::string(64 * 1024 + 1, ' '), "line 1: the file is larger than 64 KiB"},
        RefusedFile{"NotJson", "VQ8 100001\n", "line 1, column 1: not JSON: syntax error while parsing value - invalid literal; last read: 'V'"},
        RefusedFile{"NewerVersion", DefaultsWith("\"formatVersion\": 1", "\"formatVersion\": 2"),
                    "key \"formatVersion\": version 2 is newer than this tool reads (1)"},
        RefusedFile{"DampingOutOfRange", DefaultsWith("\"damping\": 0", "\"damping\": 31"),
                    "key \"damping\": 31 is outside 0 to 30"}),
    ByName());

}  // namespace
