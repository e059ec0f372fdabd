// Recording a communication trace end to end: the file dialog, then the
// file's lines for a connect, a write, a silent answer and a checksum fault,
// field by field.
#include "tests/e2e/support/device_request.h"
#include "tests/e2e/support/tool_session.h"
#include "tests/e2e/support/trace_recording.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The request and answer of each read of a connect to the simulator's
// default values, and the command as the trace names it.
struct ExpectedLine {
    // Hex bytes: 01, the request code, the number of data bytes, the data, and a last byte that
    // brings the sum of all bytes to a multiple of 256. A read has no data: 01 + 21 + 00 + DE =
    // 100 hex.
    const char* request;
    // 06, the number of data bytes, the data and the same kind of closing byte. Numbers come low
    // byte first: A1 86 01 00 is 000186A1 hex, which is 100001, and 15 03 24 20 is 20240315, whose
    // hex digits are the date.
    const char* answer;
    const char* command;
};

// The order counts: entry i is compared with line i of the recorded file, and the size marks where
// the lines of the writes begin.
const std::vector<ExpectedLine> ConnectLines = {
    {"01 21 00 DE", "06 08 56 51 38 00 00 00 00 00 13", "identity = \"VQ8\""},
    {"01 22 00 DD", "06 02 03 01 F4", "firmware = 1.03"},
    {"01 23 00 DC", "06 04 A1 86 01 00 CE", "serial number = 100001"},
    {"01 2A 00 D5", "06 01 00 F9", "output type = 0"},
    {"01 2B 00 D4", "06 01 00 F9", "probe type = 0"},
    {"01 2D 00 D2", "06 04 15 03 24 20 9A", "calibration date = 2024-03-15"},
    {"01 2C 00 D3", "06 01 00 F9", "damping = 0"},
    {"01 30 00 CF", "06 04 00 00 00 00 F6", "offset = 0"},
    {"01 31 00 CE", "06 04 D7 A3 6C C2 4E", "slope = -59.16"},
    {"01 32 00 CD", "06 04 00 00 00 00 F6", "depth = 0"},
    {"01 2E 00 D1", "06 04 00 00 00 00 F6", "min = 0"},
    {"01 2F 00 D0", "06 04 00 00 60 41 55", "max = 14"},
    {"01 24 00 DB", "06 04 00 00 00 00 F6", "voltage = 0"},
    {"01 25 00 DA", "06 04 00 00 E0 40 D6", "value = 7"},
    {"01 26 00 D9", "06 04 00 00 00 3F B7", "ratio = 0.5"},
};

class CommunicationTraceTest : public ToolSession {
protected:
    // ASSERT_EQ returns from the function it stands in, so this has to be void. An empty string
    // from StartRecording means success.
    void Record() { ASSERT_EQ(StartRecording(*driver, file.Windows(), Title), ""); }

    // The program under Wine gets the path from Windows(); the test reads the same file back with
    // RawLines() and Lines().
    TraceFilePath file;
};

TEST_F(CommunicationTraceTest, ConnectWriteSilenceAndChecksumFaultLineByLine) {
    // Recording starts before the connect so that the connect's reads are the first lines of the
    // file.
    Record();
    Connect();
    ASSERT_TRUE(driver->Ok(std::string("settext ") + MainField::Offset + " 1.5"));
    ASSERT_TRUE(driver->Ok(std::string("click ") + MainField::WriteOffset));
    // Each failed write is reported once.
    Fault("silence@slopex1");
    ASSERT_TRUE(driver->Ok(std::string("settext ") + MainField::Slope + " -58"));
    // Posted, not clicked: the failed write opens a message box, and a synchronous click would not
    // return while it is up.
    ASSERT_TRUE(driver->Ok(std::string("postclick ") + MainField::WriteSlope));
    ASSERT_TRUE(driver->Ok("box Write"));
    ASSERT_TRUE(driver->Ok("dismiss"));
    Fault("checksum@depthx1");
    ASSERT_TRUE(driver->Ok(std::string("settext ") + MainField::Depth + " 2"));
    ASSERT_TRUE(driver->Ok(std::string("postclick ") + MainField::WriteDepth));
    ASSERT_TRUE(driver->Ok("box Write"));
    ASSERT_TRUE(driver->Ok("dismiss"));
    ASSERT_TRUE(StopRecording(*driver));
    // This write must leave no line; the exact line count below would be one too high if it did.
    ASSERT_TRUE(driver->Ok(std::string("click ") + MainField::WriteMin)) << "a write after the recording stopped";

    const std::vector<std::string> raw = file.RawLines();
    // The header and at least one line, so that raw[0] exists.
    ASSERT_GE(raw.size(), 2u);
    EXPECT_EQ(raw[0].rfind("# VQ8 config communication trace, started ", 0), 0u) << raw[0];
    std::vector<TraceLine> lines = file.Lines();
    // A line without an answer is tried again after 2 s (identity, serial
    // number): those lines may come between the writes.
    for (std::size_t i = ConnectLines.size(); i < lines.size();) {
        // The identity and serial number reads, as in ConnectLines. The loop starts behind the
        // connect's own lines, so the first reads of both stay in.
        const bool takeUp = lines[i].request == "01 21 00 DE" || lines[i].request == "01 23 00 DC";
        // The next line moves to index i, so i stays as it is after an erase.
        if (takeUp) lines.erase(lines.begin() + static_cast<long>(i));
        else ++i;
    }
    // 15 connect reads and three writes make 18 lines.
    ASSERT_EQ(lines.size(), ConnectLines.size() + 3);
    const std::regex localTime(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3})");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1));
        EXPECT_TRUE(std::regex_match(lines[i].time, localTime)) << lines[i].time;
        EXPECT_EQ(lines[i].port, Port);
        EXPECT_TRUE(std::regex_match(lines[i].taken, std::regex(R"(\d+\.\d ms)"))) << lines[i].taken;
    }
    for (std::size_t i = 0; i < ConnectLines.size(); ++i) {
        SCOPED_TRACE(ConnectLines[i].command);
        EXPECT_EQ(lines[i].request, ConnectLines[i].request);
        EXPECT_EQ(lines[i].answer, ConnectLines[i].answer);
        EXPECT_EQ(lines[i].command, ConnectLines[i].command);
        // An answered read stays below 150 ms, while the silent write further down must show at
        // least 180 ms, so the time column has to include the wait for the missing answer.
        EXPECT_LT(lines[i].Milliseconds(), 150);
    }
    const TraceLine& write = lines[ConnectLines.size()];
    EXPECT_EQ(write.request, "01 30 04 00 00 C0 3F CC");
    EXPECT_EQ(write.answer, "06 04 00 00 C0 3F F7");
    EXPECT_EQ(write.command, "set offset = 1.5");
    const TraceLine& silent = lines[ConnectLines.size() + 1];
    // -58 is C2680000 hex as a float, sent low byte first. 01 + 31 + 04 + 68 + C2 is 160 hex, and
    // A0 brings it to 200.
    EXPECT_EQ(silent.request, "01 31 04 00 00 68 C2 A0");
    EXPECT_EQ(silent.answer, "no answer");
    EXPECT_EQ(silent.command, "set slope = -58");
    EXPECT_GE(silent.Milliseconds(), 180);
    EXPECT_LT(silent.Milliseconds(), 1000);
    const TraceLine& checksum = lines[ConnectLines.size() + 2];
    EXPECT_EQ(checksum.request, "01 32 04 00 00 00 40 89");
    // 06 + 04 + 40 is 4A hex, so the right last byte would be B6. The trace has to show the bytes
    // as they arrived, with B7.
    EXPECT_EQ(checksum.answer, "bad checksum (06 04 00 00 00 40 B7)");
    EXPECT_EQ(checksum.command, "set depth = 2");
}

TEST_F(CommunicationTraceTest, NothingIsRecordedUntilChosen) {
    Connect();
    EXPECT_TRUE(file.RawLines().empty());
    Record();
    // The field still holds the 0 read at the connect, so this writes 0.
    ASSERT_TRUE(driver->Ok(std::string("click ") + MainField::WriteOffset));
    ASSERT_TRUE(StopRecording(*driver));
    const std::vector<TraceLine> lines = file.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].command, "set offset = 0");
}

TEST_F(CommunicationTraceTest, CancelledDialogRecordsNothing) {
    ASSERT_TRUE(driver->Ok("command " + std::to_string(RecordTraceCommandId)));
    ASSERT_TRUE(driver->Ok("dialog Record communication trace"));
    // Button 2 is IDCANCEL.
    ASSERT_TRUE(driver->Ok("postclick id:2"));
    ASSERT_TRUE(driver->Ok("gone Record communication trace"));
    // Puts the driver back on the main window, which Connect works with.
    ASSERT_TRUE(driver->Ok(std::string("window ") + Title));
    // Had the cancelled dialog started a recording, the reads of this connect would be in the
    // file.
    Connect();
    EXPECT_TRUE(file.RawLines().empty());
}

TEST_F(CommunicationTraceTest, FileInUseSaysSoAndAnotherCanBeChosen) {
    TraceFilePath inUse;
    ASSERT_TRUE(driver->Ok("hold " + inUse.Windows())) << "another program has the file open";
    ASSERT_TRUE(driver->Ok("command " + std::to_string(RecordTraceCommandId)));
    ASSERT_TRUE(driver->Ok("dialog Record communication trace"));
    ASSERT_TRUE(driver->Ok("filename " + inUse.Windows()));
    ASSERT_TRUE(driver->Ok("dismiss"));
    ASSERT_TRUE(driver->Ok("box Record communication trace"));
    // The expected text holds a backslash and an n, two characters, where the message has a line
    // break.
    EXPECT_EQ(driver->Value("text id:65535"), "The trace file cannot be written:\\n" + inUse.Windows());
    ASSERT_TRUE(driver->Ok("dismiss"));
    ASSERT_TRUE(driver->Ok("release"));
    // The refused file must not even have got the header line.
    EXPECT_TRUE(inUse.RawLines().empty());
    // Connected before the recording starts, so that the write is the only line in the file.
    Connect();
    ASSERT_EQ(StartRecording(*driver, file.Windows(), Title), "") << "the item asks again: nothing was recording";
    ASSERT_TRUE(driver->Ok(std::string("click ") + MainField::WriteOffset));
    ASSERT_TRUE(StopRecording(*driver));
    const std::vector<TraceLine> lines = file.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].command, "set offset = 0");
}

}  // namespace
