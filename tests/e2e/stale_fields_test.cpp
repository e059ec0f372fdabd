// Fields that say what they are: a live field whose last read failed, and
// every device field while no device is connected, keep their texts and are
// drawn in the disabled text colour (the tool's own colour message, read
// through the driver's "textcolour").
#include "tests/e2e/dialog_session.h"
#include "tests/e2e/support/trace_recording.h"
#include "resources/resource_ids.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr const char* LiveFields[] = {MainField::Voltage, MainField::Value, MainField::Ratio};
constexpr const char* DeviceFields[] = {
    MainField::Converter, MainField::Firmware, MainField::Serial, MainField::Output, MainField::Probe,
    MainField::Calibration, MainField::DampingList, MainField::Offset, MainField::Slope, MainField::Depth,
    MainField::Min, MainField::Max, MainField::Voltage, MainField::Value, MainField::Ratio};
constexpr const char* ConfigurationFields[] = {MainField::Serial, MainField::Probe, MainField::DampingList,
                                               MainField::Offset, MainField::Max};

class StaleFieldsTest : public DialogSession {
protected:
    std::string Colour(const char* field) { return Ask(std::string("textcolour ") + field); }

    // Waits until `field` is drawn in `colour` ("grey", "normal").
    testing::AssertionResult WaitForColour(const char* field, const std::string& colour) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::string last;
        while ((last = Colour(field)) != colour) {
            if (std::chrono::steady_clock::now() > end) {
                return testing::AssertionFailure() << field << " is drawn " << last << ", not " << colour;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return testing::AssertionSuccess();
    }

    // File > Find transmitter; the text of its report, which is dismissed.
    std::string SearchAndDismiss() {
        EXPECT_TRUE(Ok("command " + std::to_string(FindTransmitterCommandId)));
        EXPECT_TRUE(Ok("box Find transmitter"));
        const std::string text = Ask("text id:65535");
        EXPECT_TRUE(Ok("dismiss"));
        EXPECT_TRUE(UseMainWindow());
        return text;
    }

    // The texts of the fields, in order.
    template <std::size_t N>
    std::vector<std::string> Texts(const char* const (&fields)[N]) {
        std::vector<std::string> texts;
        for (const char* field : fields) {
            texts.push_back(field == MainField::DampingList ? Ask(std::string("selection ") + field) : Text(field));
        }
        return texts;
    }
};

// The tests' own reading of a live field's text while its reads fail: the
// text stays, only the colour tells.
TEST_F(StaleFieldsTest, SilenceGreysTheLiveFieldsUntilTheyAnswerAgain) {
    ASSERT_TRUE(device.SetValue("voltage", "42.5"));
    Connect();
    ASSERT_TRUE(Ok(std::string("click ") + MainField::ReadCheck));
    for (const char* field : DeviceFields) EXPECT_EQ(Colour(field), "normal") << field;
    const std::vector<std::string> shown = Texts(LiveFields);

    const std::size_t from = device.Trace().size();
    Fault("silence@voltage");
    ASSERT_TRUE(WaitForStatus(0, R"(COM5: no answer since \d\d:\d\d:\d\d)"));
    for (const char* field : LiveFields) EXPECT_TRUE(WaitForColour(field, "grey"));
    EXPECT_EQ(Texts(LiveFields), shown) << "the texts stay";
    for (const char* field : ConfigurationFields) EXPECT_EQ(Colour(field), "normal") << field << " was not read";
    EXPECT_TRUE(WaitForTraceText(from, "[fault silence@36: no answer]")) << "the device got the silent readings";

    device.ClearFaults();
    ASSERT_TRUE(WaitForStatus(0, "COM5: VQ8 100001"));
    for (const char* field : LiveFields) EXPECT_TRUE(WaitForColour(field, "normal"));
}

// Before the first connect, after a failed one, after an empty search and
// after the port was lost, nothing of an earlier device looks current.
TEST_F(StaleFieldsTest, WithoutAConnectionEveryFieldIsGreyAndKeepsItsText) {
    for (const char* field : DeviceFields) EXPECT_EQ(Colour(field), "grey") << field << " before the first connect";
    // The demo transmitter, tried last by a search, with its converter pulled out: a search can come out empty.
    ASSERT_TRUE(Ok(std::string("select ") + MainField::PortList + " Demo transmitter"));
    ASSERT_TRUE(Ok("command " + std::to_string(DemoConverterPulledOutCommand)));
    ASSERT_TRUE(WaitForStatus(0, "Demo: converter removed"));
    Connect();
    ASSERT_TRUE(Ok(std::string("click ") + MainField::ReadCheck));
    for (const char* field : DeviceFields) EXPECT_EQ(Colour(field), "normal") << field;
    const std::vector<std::string> kept = Texts(ConfigurationFields);

    Fault("silence@identity");
    ASSERT_EQ(SearchAndDismiss(), "No transmitter answered.\\n\\nCOM5: silent\\nDemo transmitter: not there");
    EXPECT_TRUE(WaitForStatus(0, "Not connected"));
    for (const char* field : DeviceFields) EXPECT_EQ(Colour(field), "grey") << field << " after an empty search";
    std::vector<std::string> after = Texts(ConfigurationFields);
    EXPECT_EQ(after[0], "") << "the serial number is emptied as before";
    after[0] = kept[0];
    EXPECT_EQ(after, kept) << "the other texts stay";

    device.ClearFaults();
    Connect();
    for (const char* field : DeviceFields) EXPECT_EQ(Colour(field), "normal") << field;
    Fault("silence@identity");
    Connect();
    EXPECT_TRUE(WaitForStatus(0, "Not connected"));
    for (const char* field : DeviceFields) EXPECT_EQ(Colour(field), "grey") << field << " after a failed connect";

    device.ClearFaults();
    Connect();
    Fault("hangup@voltagex1");
    EXPECT_TRUE(WaitForStatus(0, "COM5: converter removed"));
    for (const char* field : DeviceFields) EXPECT_EQ(Colour(field), "grey") << field << " after the port was lost";
    EXPECT_EQ(Text(MainField::Converter), "VQ8");
}

}  // namespace
