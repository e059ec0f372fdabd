// Finding the transmitter: each port probed with the identity request
// only, against real pseudo-terminals and simulators.
#include "link/serial_port.h"
#include "link/trace_file.h"
#include "link/transmitter_link.h"
#include "link/transmitter_search.h"
#include "sim/simulator.h"

#include "tests/support/param_name.h"
#include "tests/support/request_codes.h"
#include "tests/support/scripted_terminal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr const char* MissingPort = "/dev/no-such-serial-device";
// Code 21 hex, the 33 that the simulators' traces are compared with below, with no data: 01 + 21 +
// 00 + DE is 100 hex.
const std::vector<std::uint8_t> IdentityRequest{0x01, 0x21, 0x00, 0xDE};

// The question a search asks before each port, answered with yes.
bool Always(const std::string&) {
    return true;
}

// A missing device, a terminal that never answers, a foreign device and
// the transmitter, in that order.
class SearchTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(silent.Ready());
        ASSERT_TRUE(foreign.Start());
        // The one setting that makes this simulator a foreign device; the other keeps its default
        // identity, "VQ8".
        ASSERT_TRUE(foreign.SetValue("identity", "XY12"));
        ASSERT_TRUE(transmitter.Start());
        // Filled in here because the simulators' paths are asked for after Start. The transmitter
        // stands last, so a full search has to get past each other kind of port.
        ports = {MissingPort, silent.Path(), foreign.SlavePath(), transmitter.SlavePath()};
    }

    ScriptedTerminal silent;
    sim::Simulator foreign;
    sim::Simulator transmitter;
    std::vector<std::string> ports;
    TransmitterLink link;
};

TEST_F(SearchTest, FindsTheTransmitterAfterSkippingTheOthers) {
    const SearchResult result = SearchPorts(link, ports, Always);
    EXPECT_FALSE(result.stopped);
    EXPECT_EQ(result.Found(), transmitter.SlavePath());
    // Probes follow the order of the ports and include the one that was found, so an index here is
    // an index into ports.
    ASSERT_EQ(result.probes.size(), 4u);
    EXPECT_EQ(result.probes[0].outcome, PortOutcome::NotThere);
    EXPECT_EQ(result.probes[1].outcome, PortOutcome::Silent);
    EXPECT_EQ(result.probes[2].outcome, PortOutcome::Foreign);
    EXPECT_EQ(result.probes[2].identity, "XY12");
    EXPECT_EQ(result.probes[3].outcome, PortOutcome::Compatible);
    EXPECT_FALSE(link.IsOpen()) << "the search leaves every port closed";
}

TEST_F(SearchTest, EachPortGetsTheIdentityRequestOnly) {
    SearchPorts(link, ports, Always);
    // Asks for one byte more than the request has and waits 300 ms for it. A second request would
    // add a byte and break the comparison.
    EXPECT_EQ(silent.Receive(IdentityRequest.size() + 1, 300ms), IdentityRequest);
    // The simulator keeps its trace on its own time, so the test waits for two entries before it
    // reads the codes. One of them is the single request that RequestCodes returns.
    ASSERT_TRUE(foreign.WaitForTrace(2, 5s));
    EXPECT_EQ(RequestCodes(foreign), std::vector<int>{33});
    ASSERT_TRUE(transmitter.WaitForTrace(2, 5s));
    EXPECT_EQ(RequestCodes(transmitter), std::vector<int>{33});
}

TEST_F(SearchTest, TraceOfTheSearchHoldsOneIdentityRequestPerOpenedPort) {
    // Writes one line for each call of the sink, so a further request or a lost port would show as
    // an extra line. Size 4 is a request without data. The missing port has no line, since nothing
    // could be sent to it.
    struct Collect : LinkTraceSink {
        std::vector<std::string> lines;
        void Record(const LinkTransaction& t) override { lines.push_back(std::string(t.port) + " " + Kind(t)); }
        void RecordLoss(const char* port, const SerialLoss&) override { lines.push_back(std::string(port) + " lost"); }
        static std::string Kind(const LinkTransaction& t) {
            return t.code == 33 && t.requestSize == 4 ? "identity" : "other";
        }
    } sink;
    link.SetTrace(&sink);
    SearchPorts(link, ports, Always);
    EXPECT_EQ(sink.lines, (std::vector<std::string>{silent.Path() + " identity", foreign.SlavePath() + " identity",
                                                    transmitter.SlavePath() + " identity"}));
}

TEST_F(SearchTest, StopsBeforeThePortWhereProceedSaysNo) {
    std::vector<std::string> told;
    const SearchResult result = SearchPorts(link, ports, [&](const std::string& port) {
        told.push_back(port);
        // The port is noted before the answer is given: the third call finds three names and says
        // no. The foreign device is therefore in the list of ports asked about but has no probe
        // and received no request.
        return told.size() < 3;
    });
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(result.Found(), "");
    EXPECT_EQ(result.probes.size(), 2u);
    EXPECT_EQ(told, (std::vector<std::string>{MissingPort, silent.Path(), foreign.SlavePath()}));
    EXPECT_TRUE(foreign.Trace().empty());
    EXPECT_TRUE(transmitter.Trace().empty());
    EXPECT_EQ(SearchReport(result), "The search was stopped.\n\n" + std::string(MissingPort) + ": not there\n" +
                                        silent.Path() + ": silent");
}

TEST_F(SearchTest, NoneAnswersListsEveryPort) {
    // Drops the transmitter, the last entry, and leaves the three ports that cannot succeed.
    ports.pop_back();
    const SearchResult result = SearchPorts(link, ports, Always);
    EXPECT_EQ(result.Found(), "");
    EXPECT_TRUE(SearchNeedsReport(result));
    EXPECT_EQ(SearchReport(result), "No transmitter answered.\n\n" + std::string(MissingPort) + ": not there\n" +
                                        silent.Path() + ": silent\n" + foreign.SlavePath() +
                                        ": foreign identity \"XY12\"");
}

TEST_F(SearchTest, FoundAfterAForeignOneIsReported) {
    const SearchResult result = SearchPorts(link, ports, Always);
    // A find alone does not spare the report: ports were passed over on the way, and the report
    // lists them together with the hit.
    EXPECT_TRUE(SearchNeedsReport(result));
    EXPECT_EQ(SearchReport(result), "Transmitter found on " + transmitter.SlavePath() + ".\n\n" + MissingPort +
                                        ": not there\n" + silent.Path() + ": silent\n" + foreign.SlavePath() +
                                        ": foreign identity \"XY12\"\n" + transmitter.SlavePath() +
                                        ": transmitter \"VQ8\"");
}

TEST_F(SearchTest, FoundAtOnceNeedsNoReport) {
    const SearchResult result = SearchPorts(link, {transmitter.SlavePath(), foreign.SlavePath()}, Always);
    EXPECT_EQ(result.Found(), transmitter.SlavePath());
    // The second port has no probe at all, which is also why there is nothing to report.
    EXPECT_EQ(result.probes.size(), 1u);
    EXPECT_FALSE(SearchNeedsReport(result));
    EXPECT_TRUE(foreign.Trace().empty()) << "the search ends at the first transmitter";
}

TEST(PortProbe, BusyPortIsNamedSo) {
    sim::Simulator device;
    ASSERT_TRUE(device.Start());
    SerialPort holder;
    // Held open for the rest of the test, so the probe meets a port in use. It has to give up
    // before it sends, as the empty trace below shows.
    ASSERT_TRUE(holder.Open(device.SlavePath().c_str()));
    TransmitterLink link;
    const PortProbe probe = ProbePort(link, device.SlavePath());
    EXPECT_EQ(probe.outcome, PortOutcome::Busy);
    EXPECT_EQ(OutcomeText(probe), "busy (another program uses it)");
    EXPECT_TRUE(device.Trace().empty());
}

TEST(PortProbe, NotATerminalCannotBeOpened) {
    TransmitterLink link;
    // /dev/null exists and can be opened as a file but has no terminal settings, so the result is
    // neither a missing port nor a silent one.
    EXPECT_EQ(ProbePort(link, "/dev/null").outcome, PortOutcome::CannotOpen);
}

TEST(PortProbe, ForeignIdentityWithOddBytesIsShownEscaped) {
    sim::Simulator device;
    ASSERT_TRUE(device.Start());
    // The lower case and the tab both differ from the accepted text. The tab, byte 09, comes out
    // as \x09 so that it can be seen in the message.
    ASSERT_TRUE(device.SetValue("identity", "vq8\t"));
    TransmitterLink link;
    const PortProbe probe = ProbePort(link, device.SlavePath());
    EXPECT_EQ(probe.outcome, PortOutcome::Foreign);
    EXPECT_EQ(OutcomeText(probe), "foreign identity \"vq8\\x09\"");
}

TEST(PortProbe, EmptyListSaysSo) {
    TransmitterLink link;
    const SearchResult result = SearchPorts(link, {}, Always);
    // An empty list has its own text, distinct from the one for ports that were tried without
    // success.
    EXPECT_EQ(SearchReport(result), "No serial port is listed.");
}

}  // namespace
