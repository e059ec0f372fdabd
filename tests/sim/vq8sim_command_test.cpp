// vq8sim itself, started as a process.
#include "sim/frame.h"
#include "tests/sim/simulator_process.h"
#include "tests/sim/terminal_client.h"

#include <gtest/gtest.h>

namespace {

using sim::Bytes;

const Bytes IdentityRequest{0x01, 0x21, 0x00, 0xDE};
const Bytes IdentityAnswer{0x06, 0x08, 'V', 'Q', '8', 0, 0, 0, 0, 0, 0x13};

// With standard input left unread, the signal is what ends the process, and it must still exit
// with 0.
TEST(SimCommandProcess, PrintsItsTerminalFirstAnswersAndEndsOnSigterm) {
    SimulatorProcess simulator({"--no-stdin", "--set", "damping=5"});
    ASSERT_TRUE(simulator.Started());
    // The path is only known from this first line, so nothing can be opened before it is read.
    const std::optional<std::string> path = simulator.ReadLine();
    ASSERT_TRUE(path.has_value());
    ASSERT_EQ(path->rfind("/dev/pts/", 0), 0u) << *path;
    TerminalClient tool(*path);
    ASSERT_TRUE(tool.Write(IdentityRequest));
    EXPECT_EQ(tool.Read(IdentityAnswer.size()), IdentityAnswer);
    ASSERT_TRUE(tool.Write(sim::BuildRequest(44)));
    // The 5 comes from the command line; 0x06 + 0x01 + 0x05 + 0xF4 = 0x100.
    EXPECT_EQ(tool.Read(4), (Bytes{0x06, 0x01, 0x05, 0xF4}));
    simulator.Signal(SIGTERM);
    EXPECT_EQ(simulator.WaitForExit(), 0);
}

TEST(SimCommandProcess, TakesControlLinesTracesAndEndsWithItsStdin) {
    SimulatorProcess simulator({"--trace"});
    const std::optional<std::string> path = simulator.ReadLine();
    ASSERT_TRUE(path.has_value());
    TerminalClient tool(*path);
    ASSERT_TRUE(simulator.WriteLine("fault nak@identityx1"));
    ASSERT_TRUE(simulator.WriteLine("reopen"));  // answered in order: the fault is in force after this line
    // This path is the reply to reopen; the client on the old terminal is left alone from here on.
    const std::optional<std::string> newPath = simulator.ReadLine();
    ASSERT_TRUE(newPath.has_value());
    ASSERT_EQ(newPath->rfind("/dev/pts/", 0), 0u) << *newPath;
    TerminalClient reopened(*newPath);
    ASSERT_TRUE(reopened.Write(IdentityRequest));
    EXPECT_EQ(reopened.Read(3), (Bytes{0x15, 0x00, 0xEB}));
    const std::optional<std::string> request = simulator.ReadLine();
    const std::optional<std::string> answer = simulator.ReadLine();
    ASSERT_TRUE(request.has_value() && answer.has_value());
    // Searched for within the line because the time printed in front varies.
    EXPECT_NE(request->find(">> 01 21 00 DE  identity?"), std::string::npos) << *request;
    // The fault was given by name but is traced by code, 33, and the text still describes the
    // identity although the bytes sent are the refusal.
    EXPECT_NE(answer->find("<< 15 00 EB  identity \"VQ8\"  [fault nak@33x1]"), std::string::npos) << *answer;
    // The end of standard input is the signal to finish here.
    simulator.CloseStdin();
    EXPECT_EQ(simulator.WaitForExit(), 0);
}

TEST(SimCommandProcess, HelpAndBadOptions) {
    SimulatorProcess help({"--help"});
    const std::optional<std::string> first = help.ReadLine();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->rfind("Usage: vq8sim", 0), 0u) << *first;
    EXPECT_EQ(help.WaitForExit(), 0);

    SimulatorProcess bad({"--fault", "bogus"});
    // A bad option ends the process with 2 and explains itself on standard error.
    EXPECT_EQ(bad.WaitForExit(), 2);
    EXPECT_NE(bad.Errors().find("bad value for --fault: bogus"), std::string::npos);
}

}  // namespace
