// The demonstration transmitter inside the tool, end to end: chosen from the
// port list as a device, the status bar's states taught by the Demo menu's
// faults, its events in the history marked, never waiting for a server and
// hidden from the history window unless shown; a two-point calibration with
// the buffers changed through the Demo menu (the calibration dialog offers
// it), the assistant judging each point's stability as on a site, and the
// certificate's watermark. The simulator behind COM5 stays idle.
#include "tests/e2e/history_session.h"
#include "tests/e2e/support/calibration_item.h"
#include "resources/resource_ids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace history_session;
using namespace std::chrono_literals;

constexpr const char* DemoButton = "id:122";
constexpr const char* Watermark =
    "DEMONSTRATION</span> <span class=\"why\">\u2013 not a calibration of a real device";

class DemoTransmitterTest : public CertificateSession {
protected:
    // Chooses "Demo transmitter" in the port list as a user does; the connect has ended.
    void ConnectToTheDemo() {
        ASSERT_TRUE(UseMainWindow());
        ASSERT_TRUE(Ok(std::string("select ") + MainField::PortList + " Demo transmitter"));
        ASSERT_TRUE(WaitForText(MainField::Serial, "900001"));
    }

    std::string MenuState(int command) { return Ask("menustate " + std::to_string(command)); }

    // Sends the main window a command of its Demo menu, and waits for its radio item's check.
    void ChooseInTheDemoMenu(int command) {
        ASSERT_TRUE(UseMainWindow());
        ASSERT_TRUE(Ok("command " + std::to_string(command)));
        ASSERT_TRUE(WaitForMenuState(command, "enabled checked"));
    }

    testing::AssertionResult WaitForMenuState(int command, const std::string& state) {
        return WaitForAnswer("menustate " + std::to_string(command), state);
    }

    // Starts a calibration point and waits until its 66 readings are taken
    // (its button enabled again): its figures.
    std::string SamplePoint(int row, const std::string& normal) {
        using namespace CalibrationItem;
        const std::string button = row == 1 ? Point1 : Point2;
        EXPECT_TRUE(Ok(std::string("settext ") + (row == 1 ? Normal1 : Normal2) + " " + normal));
        EXPECT_TRUE(Ok("click " + button));
        EXPECT_TRUE(WaitForAnswer("enabled " + button, "1", 60s));
        return Ask(std::string("text ") + (row == 1 ? Figures1 : Figures2));
    }

    // Waits until the driver answers `question` (an item's state, a field's colour) with `answer`.
    testing::AssertionResult WaitForAnswer(const std::string& question, const std::string& answer,
                                           std::chrono::milliseconds deadline = 10s) {
        const auto end = std::chrono::steady_clock::now() + deadline;
        std::string last;
        while ((last = Ask(question)) != answer) {
            if (std::chrono::steady_clock::now() > end) return testing::AssertionFailure() << question << ": " << last;
            std::this_thread::sleep_for(100ms);
        }
        return testing::AssertionSuccess();
    }
};

TEST_F(DemoTransmitterTest, IsADeviceOfThePortListWhoseFaultsTeachTheStatusBarAndWhoseEventsStayApart) {
    ConnectToTheDemo();
    EXPECT_EQ(Text(MainField::Converter), "VQ8");
    EXPECT_EQ(Ask("title"), Title);
    EXPECT_TRUE(WaitForStatusTip(0, "Demo: VQ8 900001"));
    EXPECT_EQ(MenuState(DemoProbe700Command), "enabled checked") << "the probe starts in pH 7.00";
    EXPECT_EQ(MenuState(DemoProbe401Command), "enabled");
    EXPECT_EQ(MenuState(DemoNormalLineCommand), "enabled checked");

    ASSERT_TRUE(Ok(std::string("click ") + MainField::ReadCheck));
    ChooseInTheDemoMenu(DemoNoAnswerCommand);
    EXPECT_TRUE(WaitForStatusTip(0, R"(Demo: no answer since \d\d:\d\d:\d\d)"));
    EXPECT_TRUE(WaitForStatusTip(2, R"(Last error: no answer \(voltage\))"));
    ChooseInTheDemoMenu(DemoDamagedAnswerCommand);
    EXPECT_TRUE(WaitForStatusTip(2, R"(Last error: bad checksum \((voltage|value|ratio)\))"));
    EXPECT_EQ(MenuState(DemoNoAnswerCommand), "enabled") << "one fault at a time";
    ChooseInTheDemoMenu(DemoConverterPulledOutCommand);
    EXPECT_TRUE(WaitForStatusTip(0, "Demo: converter removed"));
    EXPECT_TRUE(WaitForAnswer("textcolour " + std::string(MainField::Serial), "grey"));
    EXPECT_EQ(MenuState(DemoNormalLineCommand), "enabled") << "the Demo menu stays while the converter is out";
    ChooseInTheDemoMenu(DemoNormalLineCommand);
    EXPECT_TRUE(WaitForStatusTip(0, "Demo: VQ8 900001")) << "the converter back, taken up";
    EXPECT_TRUE(WaitForAnswer("textcolour " + std::string(MainField::Serial), "normal"));
    ASSERT_TRUE(Ok(std::string("click ") + MainField::ReadCheck));

    // Its visit in the file, marked, and never among the events waiting for a server.
    SqliteHistoryStore store;
    ASSERT_TRUE(store.OpenForReading(files.LinuxPath(HistoryFile)).ok);
    const std::vector<VisitEvent> visits = store.Visits(900001);
    ASSERT_EQ(visits.size(), 1u);
    EXPECT_TRUE(visits[0].place.demonstration);
    EXPECT_EQ(visits[0].place.port, "demo");
    for (const WaitingEvent& waiting : store.WaitingEvents(1000)) EXPECT_NE(waiting.eventId, visits[0].place.eventId);
    store.Close();

    // The history window hides it until "Show demonstrations" is ticked.
    OpenHistory();
    std::vector<std::string> serials = Column(Transmitters, 0);
    EXPECT_EQ(std::count(serials.begin(), serials.end(), "900001"), 0) << "hidden";
    ASSERT_TRUE(Ok(std::string("click ") + ShowDemonstrations));
    serials = Column(Transmitters, 0);
    const auto demo = std::find(serials.begin(), serials.end(), "900001");
    ASSERT_NE(demo, serials.end()) << "shown";
    EXPECT_EQ(Row(Transmitters, static_cast<int>(demo - serials.begin())).at(1), "VQ8 (demo)");
}

TEST_F(DemoTransmitterTest, CalibratesInTwoPointsWithTheBuffersChangedThroughTheDemoMenu) {
    using namespace CalibrationItem;
    ConnectToTheDemo();
    ASSERT_TRUE(Ok(std::string("postclick ") + MainField::CalibrationButton));
    ASSERT_TRUE(Ok("dialog Calibration"));
    EXPECT_EQ(Text(DemoButton), "Demo") << "the Demo menu within reach while the dialog is open";
    EXPECT_EQ(Ask("room " + std::string(DemoButton) + " 100"), "yes") << "as the template's items";

    // Point 1 in the buffer the probe settled in since the start.
    EXPECT_TRUE(std::regex_match(SamplePoint(1, "7.00"), std::regex(R"(Drift -?0\.\d\d mV/min, noise 0\.\d\d mV, stable)")))
        << Ask(std::string("text ") + Figures1);

    // Into pH 4.01 through the Demo button's menu: its mnemonics, Put the probe into, pH 4.01.
    ASSERT_TRUE(Ok(std::string("postclick ") + DemoButton));
    ASSERT_TRUE(Ok("key 0x50"));
    ASSERT_TRUE(Ok("key 0x34"));
    ASSERT_TRUE(UseMainWindow());
    ASSERT_TRUE(WaitForMenuState(DemoProbe401Command, "enabled checked"));
    ASSERT_TRUE(Ok("dialog Calibration"));

    // Sampled at once the probe still settles: unstable; once settled, stable.
    const std::string settling = SamplePoint(2, "4.01");
    EXPECT_NE(settling.find(", unstable"), std::string::npos) << settling;
    const std::string settled = SamplePoint(2, "4.01");
    EXPECT_NE(settled.find(", stable"), std::string::npos) << settled;
    EXPECT_EQ(Text(Hint2), "") << "the buffer fits its standard";
    // The aged probe as it is: -57.70 mV/pH, 97.5 % of the Nernst slope.
    const std::string result = Text(Result);
    EXPECT_TRUE(std::regex_search(result, std::regex(R"(^Slope -57\.[67]\d mV/pH \(97\.[45] %\))"))) << result;
    EXPECT_EQ(Text(Quality), "Quality: good");
    ASSERT_TRUE(Ok("postclick id:1"));
    ASSERT_TRUE(Ok("gone Calibration"));

    // Its certificate says across the page that it is no real device's.
    ASSERT_TRUE(UseMainWindow());
    ASSERT_TRUE(Ok("command " + std::to_string(CertificateCommand)));
    ASSERT_TRUE(Ok("dialog Certificate"));
    SaveAs("postclick id:1", "Save As", "demo-certificate.html");
    const std::optional<std::string> html = files.WaitFor("demo-certificate.html");
    ASSERT_TRUE(html.has_value()) << files.Names();
    EXPECT_NE(html->find(Watermark), std::string::npos);
    EXPECT_NE(html->find("<td>900001</td>"), std::string::npos);
    ASSERT_TRUE(files.WaitFor("opened.txt").has_value()) << "opened through the association";

    // The calibration and its writes in the file, marked as a demonstration's.
    SqliteHistoryStore store;
    ASSERT_TRUE(store.OpenForReading(files.LinuxPath(HistoryFile)).ok);
    const std::vector<CalibrationEvent> calibrations = store.Calibrations(900001);
    ASSERT_EQ(calibrations.size(), 1u);
    EXPECT_TRUE(calibrations[0].place.demonstration);
    EXPECT_TRUE(calibrations[0].record.demonstration);
    const std::vector<WriteEventRecord> writes = store.Writes(900001);
    ASSERT_FALSE(writes.empty());
    for (const WriteEventRecord& write : writes) EXPECT_TRUE(write.place.demonstration) << write.value;
}

}  // namespace
