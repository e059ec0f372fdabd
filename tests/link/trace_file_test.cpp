// The communication trace: what the link hands its sink and the lines the
// trace file writes, against the simulator and its faults.
#include "link/trace_file.h"
#include "link/transaction_text.h"
#include "link/transmitter_commands.h"
#include "link/transmitter_link.h"
#include "sim/simulator.h"

#include "tests/support/param_name.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Every field, the empty ones at the end too.
std::vector<std::string> Split(const std::string& line, char separator) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t end; (end = line.find(separator, start)) != std::string::npos; start = end + 1) {
        fields.push_back(line.substr(start, end - start));
    }
    // The tail after the last separator is pushed whether or not it is empty: "a\tb\t" gives "a",
    // "b" and "". With start equal to the line's length, substr returns an empty string and does
    // not throw. The line of a dropped port ends in an empty command and still counts six fields
    // because of this.
    fields.push_back(line.substr(start));
    return fields;
}

// A file that cannot be opened gives an empty list rather than a failure, so callers check the
// count before they index. A last line without its newline is returned too, which is how a line
// cut short by a write error can turn up.
std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The fields of one transaction line.
struct TraceLine {
    std::string time, port, request, answer, taken, command;
};

TraceLine Parse(const std::string& line) {
    const std::vector<std::string> fields = Split(line, '\t');
    // EXPECT rather than ASSERT, because a fatal assertion needs a function returning void. The
    // size is tested again below so that a malformed line yields empty fields and no index past
    // the end.
    EXPECT_EQ(fields.size(), 6u) << line;
    if (fields.size() != 6) return {};
    return {fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]};
}

int Milliseconds(const std::string& taken) {
    // atoi stops at the decimal point, so "12.7 ms" counts as 12 and an empty field as 0.
    return std::atoi(taken.c_str());
}

class TraceFileTest : public testing::Test {
protected:
    // mkstemp is used for its unique name; the empty file it creates is removed again so that the
    // trace starts on a path where nothing exists. The sink is attached last, when simulator, link
    // and trace file are all open. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        char pattern[] = "/tmp/vq8-trace-XXXXXX";
        const int fd = mkstemp(pattern);
        ASSERT_GE(fd, 0);
        close(fd);
        path = pattern;
        std::remove(path.c_str());
        ASSERT_TRUE(device.Start());
        ASSERT_TRUE(link.Open(device.SlavePath().c_str()));
        ASSERT_TRUE(trace.Open(path));
        link.SetTrace(&trace);
    }
    void TearDown() override {
        // Detached before the trace is closed. Members are destroyed in reverse order, trace
        // before link, so without this the link would still point to a sink that is gone.
        link.SetTrace(nullptr);
        trace.Close();
        std::remove(path.c_str());
    }

    // The ASSERT ends this helper and not the calling test, which would go on without its fault;
    // the message therefore names the text that did not parse.
    void Fault(const char* text) {
        auto fault = sim::ParseFault(text);
        ASSERT_TRUE(fault.has_value()) << text;
        device.AddFault(*fault);
    }

    // The transaction lines written so far (the two heading lines left out).
    std::vector<TraceLine> Lines() const {
        std::vector<std::string> lines = ReadLines(path);
        std::vector<TraceLine> parsed;
        // Skipping two lines fits a file with one heading. A test that opens the trace twice has
        // to use ReadLines instead.
        for (std::size_t i = 2; i < lines.size(); ++i) parsed.push_back(Parse(lines[i]));
        return parsed;
    }

    std::string path;
    sim::Simulator device;
    TransmitterLink link;
    TraceFile trace;
};

TEST_F(TraceFileTest, HeadingNamesTheColumns) {
    const std::vector<std::string> lines = ReadLines(path);
    ASSERT_EQ(lines.size(), 2u);
    // rfind with position 0 looks at the start of the line and nowhere else, so this is a prefix
    // test; the start time behind it varies from run to run and is left open.
    EXPECT_EQ(lines[0].rfind("# VQ8 config communication trace, started ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "# time\tport\trequest\tanswer\ttaken\tcommand");
}

TEST_F(TraceFileTest, AnsweredGetShowsBytesTimeAndValue) {
    ASSERT_TRUE(device.SetValue("offset", "1.235"));
    float offset = 0;
    ASSERT_TRUE(GetOffset(link, offset));
    const std::vector<TraceLine> lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(std::regex_match(lines[0].time, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3})")))
        << lines[0].time;
    EXPECT_EQ(lines[0].port, device.SlavePath());
    EXPECT_EQ(lines[0].request, "01 30 00 CF");
    // 1.235 as a float is 3F9E147B, sent low byte first as 7B 14 9E 3F. 06 is the acknowledgement,
    // 04 the data length, and 8A brings the sum of all the bytes to 200 hex, zero in its low byte.
    EXPECT_EQ(lines[0].answer, "06 04 7B 14 9E 3F 8A");
    EXPECT_TRUE(std::regex_match(lines[0].taken, std::regex(R"(\d+\.\d ms)"))) << lines[0].taken;
    // An answer's time is its own, not a time-out's.
    EXPECT_LT(Milliseconds(lines[0].taken), 190);
    EXPECT_EQ(lines[0].command, "offset = 1.235");
}

// A port dropped because the system no longer lists it: one line, and none
// for the requests after it, which never go out.
TEST_F(TraceFileTest, DroppedPortIsOneLine) {
    // The loss is recorded by this call itself, without a transaction. The line puts the reason
    // into the answer column and leaves request and command empty.
    link.DropUnlistedPort();
    EXPECT_FALSE(link.IsOpen());
    EXPECT_TRUE(link.PortLost());
    float offset = 0;
    EXPECT_FALSE(GetOffset(link, offset));
    const std::vector<TraceLine> lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].port, device.SlavePath());
    EXPECT_EQ(lines[0].request, "");
    EXPECT_EQ(lines[0].answer, "port lost: no longer listed");
    EXPECT_EQ(lines[0].command, "");
    EXPECT_TRUE(device.Trace().empty()) << "nothing reached the device";
}

// One command against one fault of the simulator: the answer field and the
// command field the line must hold.
struct FaultCase {
    const char* name;
    const char* fault;  // empty: none
    // A plain function pointer, so each row names one of the small wrappers below. They give every
    // command the same signature and drop the value read, since the trace line is what gets
    // compared.
    bool (*operation)(TransmitterLink&);
    const char* request;
    const char* answer;
    const char* command;
};

bool ReadOffset(TransmitterLink& link) {
    float value = 0;
    return GetOffset(link, value);
}
bool ReadDamping(TransmitterLink& link) {
    std::uint8_t value = 0;
    return GetDamping(link, value);
}
bool WriteDampingFive(TransmitterLink& link) {
    // A variable, not a constant, because SetDamping takes a reference and stores the device's
    // echo in it.
    std::uint8_t damping = 5;
    return SetDamping(link, damping);
}
bool ReadIdentity(TransmitterLink& link) {
    return Identity(link).has_value();
}
bool ReadFirmware(TransmitterLink& link) {
    std::uint16_t value = 0;
    return FirmwareVersion(link, value);
}
bool ReadSerial(TransmitterLink& link) {
    std::int32_t value = 0;
    return SerialNumber(link, value);
}
bool ReadDate(TransmitterLink& link) {
    std::uint32_t value = 0;
    return GetCalibrationDate(link, value);
}

class TraceFaultTest : public TraceFileTest, public testing::WithParamInterface<FaultCase> {};

TEST_P(TraceFaultTest, LineShowsWhatTheLinkFound) {
    const FaultCase& row = GetParam();
    ASSERT_TRUE(device.SetValue("offset", "1.235"));
    ASSERT_TRUE(device.SetValue("serial", "-17"));
    if (*row.fault != '\0') Fault(row.fault);
    // The result is ignored on purpose: the table mixes commands that succeed with ones that fail,
    // and both must leave exactly one line.
    row.operation(link);
    const std::vector<TraceLine> lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].port, device.SlavePath());
    EXPECT_EQ(lines[0].request, row.request);
    EXPECT_EQ(lines[0].answer, row.answer);
    EXPECT_EQ(lines[0].command, row.command);
    const int taken = Milliseconds(lines[0].taken);
    // The prefix also matches "no answer (06 04)", where the head of an answer came and the rest
    // did not. Both cases wait for the time-out, while a NAK, a bad checksum, a wrong length or a
    // hang-up must be reported without that wait.
    if (std::string(row.answer).rfind("no answer", 0) == 0) {
        // The wait of a silent answer is the read's time-out; the upper
        // bound only tells it from something else gone wrong.
        EXPECT_GE(taken, 190);
        EXPECT_LT(taken, 2000);
    } else {
        EXPECT_LT(taken, 190);
    }
}

// The bytes in brackets are what arrived before the link gave up. The checksum fault sends 8B
// where 8A is right, so the sum is off by one. The length fault is different: 06 03 7B 14 9E CA
// adds up correctly, but three data bytes are not the four a float needs. A set shows the value
// sent and names the echo when it differs, as in 5 answered by 4. A failed get shows its name
// without a value.
INSTANTIATE_TEST_SUITE_P(
    Faults, TraceFaultTest,
    testing::Values(
        FaultCase{"Silence", "silence@offset", ReadOffset, "01 30 00 CF", "no answer", "offset"},
        FaultCase{"Checksum", "checksum@offset", ReadOffset, "01 30 00 CF", "bad checksum (06 04 7B 14 9E 3F 8B)",
                  "offset"},
        FaultCase{"Nak", "nak@offset", ReadOffset, "01 30 00 CF", "NAK (15 00)", "offset"},
        FaultCase{"Length", "length@offset", ReadOffset, "01 30 00 CF", "wrong length (06 03 7B 14 9E CA)", "offset"},
        FaultCase{"SplitTooLong", "split:300@offset", ReadOffset, "01 30 00 CF", "no answer (06 04)", "offset"},
        FaultCase{"Garbage", "garbage@offset", ReadOffset, "01 30 00 CF", "bad checksum (FF 00)", "offset"},
        FaultCase{"Set", "", WriteDampingFive, "01 2C 01 05 CD", "06 01 05 F4", "set damping = 5"},
        FaultCase{"SetEchoesAnother", "echo@damping", WriteDampingFive, "01 2C 01 05 CD", "06 01 04 F5",
                  "set damping = 5, echo 4"},
        FaultCase{"SetSilent", "silence@damping", WriteDampingFive, "01 2C 01 05 CD", "no answer", "set damping = 5"},
        FaultCase{"HangUp", "hangup@offset", ReadOffset, "01 30 00 CF", "port lost: hung up", "offset"},
        FaultCase{"Damping", "", ReadDamping, "01 2C 00 D3", "06 01 00 F9", "damping = 0"},
        FaultCase{"Identity", "", ReadIdentity, "01 21 00 DE", "06 08 56 51 38 00 00 00 00 00 13",
                  "identity = \"VQ8\""},
        FaultCase{"Firmware", "", ReadFirmware, "01 22 00 DD", "06 02 03 01 F4", "firmware = 1.03"},
        FaultCase{"SerialNumber", "", ReadSerial, "01 23 00 DC", "06 04 EF FF FF FF 0A", "serial number = -17"},
        FaultCase{"CalibrationDate", "", ReadDate, "01 2D 00 D2", "06 04 15 03 24 20 9A",
                  "calibration date = 2024-03-15"}),
    ByName{});

TEST_F(TraceFileTest, ForeignIdentityIsQuotedWithOddBytesEscaped) {
    // The identity is the five characters A, B, quote, backslash and x. The quote becomes \x22 and
    // the backslash \x5C, so neither can be taken for the closing quote or for the start of an
    // escape.
    ASSERT_TRUE(device.SetValue("identity", "AB\"\\x"));
    ASSERT_TRUE(Identity(link).has_value());
    const std::vector<TraceLine> lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].command, "identity = \"AB\\x22\\x5Cx\"");
}

TEST_F(TraceFileTest, ClosedLinkRecordsNothing) {
    // Closing on request is not a loss, so unlike a dropped port it leaves no line, and neither
    // does the request that fails afterwards.
    link.Close();
    float offset = 0;
    EXPECT_FALSE(GetOffset(link, offset));
    EXPECT_TRUE(Lines().empty());
}

TEST_F(TraceFileTest, NoSinkNoLines) {
    link.SetTrace(nullptr);
    float offset = 0;
    EXPECT_TRUE(GetOffset(link, offset));
    EXPECT_TRUE(Lines().empty());
}

TEST_F(TraceFileTest, EachLineIsOnDiskBeforeTheNextTransaction) {
    float offset = 0;
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(GetOffset(link, offset));
        // Read through a second handle while the trace is still open, so a line held back in a
        // buffer would be missing from the count.
        EXPECT_EQ(Lines().size(), static_cast<std::size_t>(i));
    }
}

TEST_F(TraceFileTest, ReopeningAppends) {
    float offset = 0;
    ASSERT_TRUE(GetOffset(link, offset));
    ASSERT_TRUE(trace.Open(path));
    ASSERT_TRUE(GetOffset(link, offset));
    const std::vector<std::string> lines = ReadLines(path);
    // Two heading lines and one transaction, twice over. Index 3 is where the second heading
    // begins, behind the transaction at index 2.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[3].rfind("# VQ8 config communication trace", 0), 0u);
}

TEST(TraceFileErrors, FullDeviceRefusesTheHeading) {
    TraceFile trace;
    int reported = 0;
    trace.SetWriteErrorHandler([&] { ++reported; });
    // The heading is written, and fails, at once: Open says so itself.
    EXPECT_FALSE(trace.Open("/dev/full"));
    EXPECT_FALSE(trace.IsOpen());
    EXPECT_EQ(reported, 0);
}

TEST(TraceFileErrors, UnwritablePathIsRefused) {
    TraceFile trace;
    EXPECT_FALSE(trace.Open("/nonexistent-folder/trace.txt"));
    EXPECT_FALSE(trace.IsOpen());
}

// The disk fills up while recording: a file-size limit stands in for it.
TEST(TraceFileErrors, WriteErrorWhileRecordingReportsOnceAndStops) {
    sim::Simulator device;
    ASSERT_TRUE(device.Start());
    TransmitterLink link;
    ASSERT_TRUE(link.Open(device.SlavePath().c_str()));
    char pattern[] = "/tmp/vq8-trace-XXXXXX";
    const int fd = mkstemp(pattern);
    ASSERT_GE(fd, 0);
    close(fd);
    TraceFile trace;
    int reported = 0;
    trace.SetWriteErrorHandler([&] { ++reported; });
    ASSERT_TRUE(trace.Open(pattern));
    link.SetTrace(&trace);

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
    // the write fail with an error the trace can handle, so this has to come before the limit is
    // set.
    const auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = 400;  // the heading and a few lines
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    float offset = 0;
    // An offset line takes some 70 characters even without port and separators, so ten of them
    // cannot fit into 400 bytes. EXPECT keeps the loop going on a failure, so the limit and the
    // signal, which hold for the whole process, are restored below in any case.
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(GetOffset(link, offset)) << "the link goes on";
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedSignal);

    EXPECT_EQ(reported, 1);
    EXPECT_FALSE(trace.IsOpen());
    const std::vector<std::string> lines = ReadLines(pattern);
    // Removed before the assertions, so that a failing one leaves no file behind.
    std::remove(pattern);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_LT(lines.size(), 12u);
    // The last line may have been cut off by the limit and is left out. All ten transactions would
    // have made twelve lines, hence the bound above.
    for (std::size_t i = 2; i + 1 < lines.size(); ++i) EXPECT_EQ(Parse(lines[i]).command, "offset = 0");
}

}  // namespace
