// The probe dialog end to end: opened from the main window of the real
// program under Wine, against the simulated transmitter.
#include "tests/e2e/dialog_session.h"
#include "tests/support/param_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr const char* Caption = "Probe";
constexpr const char* EscapeKey = "key 27";
constexpr const char* IncompleteWrite = "The probe parameters were not completely written to the transmitter.";

class ProbeDialogTest : public DialogSession {
protected:
    // Opens the dialog with the "..." button beside the Probe field.
    void OpenDialog() {
        opened = Requests().size();
        ASSERT_TRUE(Ok(std::string("postclick ") + MainField::ProbeButton));
        ASSERT_TRUE(Ok(std::string("dialog ") + Caption));
    }

    // Waits until the dialog has closed; the driver is then on the main window.
    void DialogClosed() {
        ASSERT_TRUE(Ok(std::string("gone ") + Caption));
        ASSERT_TRUE(UseMainWindow());
    }

    // The main window's fields that the dialog may change, and the depth, which it never does.
    std::vector<std::string> ProbeFields() {
        return {Text(MainField::Probe), Text(MainField::Offset), Text(MainField::Slope), Text(MainField::Min),
                Text(MainField::Max), Text(MainField::Calibration), Text(MainField::Depth)};
    }

    std::size_t opened = 0;  // requests made before the dialog opened
};

struct ChoiceCase {
    const char* name;
    const char* deviceProbe;
    const char* choice;  // null: OK without a change
    const char* fault;   // null: none
    std::vector<DeviceRequest> writes;
    std::vector<std::string> shown;  // probe, offset, slope, min, max, calibration, depth
};

void PrintTo(const ChoiceCase& row, std::ostream* os) { *os << row.name; }

const std::vector<std::uint8_t> ZeroDate{0, 0, 0, 0};

class ProbeChoices : public ProbeDialogTest, public testing::WithParamInterface<ChoiceCase> {};

TEST_P(ProbeChoices, OkWritesTheTypeAndItsDefaultsAndShowsTheEchoes) {
    const ChoiceCase& param = GetParam();
    ASSERT_TRUE(device.SetValue("probe", param.deviceProbe));
    ASSERT_TRUE(device.SetValue("depth", "1.5"));
    Connect();
    OpenDialog();
    EXPECT_EQ(Ask("items id:101"), "pH|Redox|Chlorine|Oxygen");
    if (param.choice != nullptr) {
        ASSERT_TRUE(Ok(std::string("select id:101 ") + param.choice));
    }
    if (param.fault != nullptr) Fault(param.fault);

    ASSERT_TRUE(Ok("click id:1"));
    DialogClosed();

    EXPECT_EQ(RequestsFrom(opened), param.writes) << "the opening read, then the writes in order";
    EXPECT_EQ(ProbeFields(), param.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProbeChoices,
    testing::Values(
        ChoiceCase{"ChlorineUnchanged", "2", nullptr, nullptr,
                   {{ProbeCode, {}}, {ProbeCode, {2}}, Write(OffsetCode, 0.0f), Write(SlopeCode, 200.0f), Write(MinCode, 0.0f),
                    Write(MaxCode, 2.0f), {DateCode, ZeroDate}},
                   {"Chlorine", "0.000", "200.000", "0.00", "2.00", "0000-00-00", "1.500"}},
        ChoiceCase{"EchoIsShown", "2", nullptr, "echo@maxx1",
                   {{ProbeCode, {}}, {ProbeCode, {2}}, Write(OffsetCode, 0.0f), Write(SlopeCode, 200.0f), Write(MinCode, 0.0f),
                    Write(MaxCode, 2.0f), {DateCode, ZeroDate}},
                   {"Chlorine", "0.000", "200.000", "0.00", "3.00", "0000-00-00", "1.500"}},
        ChoiceCase{"ChlorineToPh", "2", "pH", nullptr,
                   {{ProbeCode, {}}, {ProbeCode, {0}}, Write(OffsetCode, 0.0f), Write(SlopeCode, -59.16f), Write(MinCode, 0.0f),
                    Write(MaxCode, 14.0f), {DateCode, ZeroDate}},
                   {"pH", "0.000", "-59.160", "0.00", "14.00", "0000-00-00", "1.500"}},
        ChoiceCase{"PhToRedox", "0", "Redox", nullptr,
                   {{ProbeCode, {}}, {ProbeCode, {1}}, Write(OffsetCode, 0.0f), Write(SlopeCode, 1.0f), Write(MinCode, -1000.0f),
                    Write(MaxCode, 1000.0f), {DateCode, ZeroDate}},
                   {"Redox", "0.000", "1.000", "-1000.00", "1000.00", "0000-00-00", "1.500"}}),
    ByName());

TEST_F(ProbeDialogTest, OpensWithTheDevicesTypeSelected) {
    ASSERT_TRUE(device.SetValue("probe", "2"));
    Connect();
    OpenDialog();
    EXPECT_EQ(Ask("selection id:101"), "2 Chlorine");
    EXPECT_EQ(RequestsFrom(opened), (std::vector<DeviceRequest>{{ProbeCode, {}}}));
    ASSERT_TRUE(Ok(EscapeKey));
    DialogClosed();
}

// Ways to leave the dialog of a Chlorine device that must write nothing.
struct NoWriteCase {
    const char* name;
    const char* readFault;  // the simulator's fault for the opening read, if any
    std::vector<const char*> steps;
};

void PrintTo(const NoWriteCase& row, std::ostream* os) { *os << row.name; }

class ProbeDialogWritesNothing : public ProbeDialogTest, public testing::WithParamInterface<NoWriteCase> {};

TEST_P(ProbeDialogWritesNothing, WhenLeft) {
    const NoWriteCase& param = GetParam();
    ASSERT_TRUE(device.SetValue("probe", "2"));
    Connect();
    std::vector<std::string> before = ProbeFields();
    if (param.readFault != nullptr) Fault(param.readFault);
    OpenDialog();
    if (param.readFault != nullptr) {
        EXPECT_EQ(Ask("items id:101"), "Communication error");
        EXPECT_EQ(Ask("selection id:101"), "0 Communication error");
    }
    for (const char* step : param.steps) ASSERT_TRUE(Ok(step)) << step;
    DialogClosed();
    // A Write that gets through afterwards shows that the tool has gone on past the dialog.
    ASSERT_TRUE(Ok(std::string("click ") + MainField::WriteDepth));
    // After a failed read the silent line is asked who it is every 2 s: the
    // take-up's identity and serial-number requests are no writes.
    std::vector<DeviceRequest> after;
    for (const DeviceRequest& request : RequestsFrom(opened)) {
        if (request.code != IdentityCode && request.code != SerialCode) after.push_back(request);
    }
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0], (DeviceRequest{ProbeCode, {}}));
    EXPECT_EQ(after[1].code, DepthCode) << "the depth written by hand, nothing from the dialog";
    EXPECT_EQ(ProbeFields(), before);
    EXPECT_EQ(device.Model().Values().probeType, 2);
}

// One lost answer to the opening read must not turn the device into a pH
// device with its calibration date erased: OK then writes nothing either.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProbeDialogWritesNothing,
    testing::Values(NoWriteCase{"EscapeAfterAChange", nullptr, {"select id:101 Oxygen", EscapeKey}},
                    NoWriteCase{"CloseBoxAfterAChange", nullptr, {"select id:101 Oxygen", "close"}},
                    NoWriteCase{"OkAfterAFailedRead", "silence@probex1", {"click id:1"}}),
    ByName());

TEST_F(ProbeDialogTest, OkWithNothingSelectedWritesNothing) {
    ASSERT_TRUE(device.SetValue("probe", "7"));
    Connect();
    OpenDialog();
    EXPECT_EQ(Ask("selection id:101"), "-1");
    ASSERT_TRUE(Ok("click id:1"));
    DialogClosed();
    ASSERT_TRUE(Ok(std::string("click ") + MainField::WriteDepth));
    std::vector<DeviceRequest> after = RequestsFrom(opened);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[1].code, DepthCode) << "nothing written between the read and the depth";
    EXPECT_EQ(device.Model().Values().probeType, 7);
}

TEST_F(ProbeDialogTest, FailedWriteIsReportedAndOkTriesAgain) {
    ASSERT_TRUE(device.SetValue("probe", "0"));
    Connect();
    OpenDialog();
    ASSERT_TRUE(Ok("select id:101 Chlorine"));
    Fault("silence@slopex1");
    ASSERT_TRUE(Ok("postclick id:1"));
    ASSERT_TRUE(Ok(std::string("box ") + Caption)) << "a message box owned by the dialog";
    EXPECT_EQ(Ask("text id:65535"), IncompleteWrite);
    ASSERT_TRUE(Ok("dismiss"));
    EXPECT_EQ(Ask("selection id:101"), "2 Chlorine") << "the dialog stays open";
    ASSERT_TRUE(UseMainWindow());
    EXPECT_EQ(Text(MainField::Probe), "Chlorine") << "the confirmed writes are shown";
    EXPECT_EQ(Text(MainField::Slope), "-59.160") << "the unconfirmed one is not";

    ASSERT_TRUE(Ok(std::string("dialog ") + Caption));
    ASSERT_TRUE(Ok("click id:1"));
    DialogClosed();
    std::vector<DeviceRequest> sequence{{ProbeCode, {2}}, Write(OffsetCode, 0.0f), Write(SlopeCode, 200.0f), Write(MinCode, 0.0f),
                                        Write(MaxCode, 2.0f), {DateCode, ZeroDate}};
    std::vector<DeviceRequest> expected{{ProbeCode, {}}};
    expected.insert(expected.end(), sequence.begin(), sequence.end());
    expected.insert(expected.end(), sequence.begin(), sequence.end());
    EXPECT_EQ(RequestsFrom(opened), expected) << "the second OK writes everything again";
    EXPECT_EQ(Text(MainField::Slope), "200.000");
}

TEST_F(ProbeDialogTest, PollingGoesOnWhileItIsOpen) {
    Connect();
    ASSERT_TRUE(Ok(std::string("click ") + MainField::ReadCheck));
    OpenDialog();
    // The timer's polls may come before the dialog's read as well as after it.
    auto pollAfterTheRead = [this] {
        std::vector<int> codes;
        for (const DeviceRequest& request : RequestsFrom(opened)) codes.push_back(request.code);
        auto read = std::find(codes.begin(), codes.end(), ProbeCode);
        std::vector<int> poll{VoltageCode, ValueCode, RatioCode};
        return read != codes.end() && std::search(read, codes.end(), poll.begin(), poll.end()) != codes.end();
    };
    for (std::size_t count = opened + 1; !pollAfterTheRead(); ++count) {
        ASSERT_TRUE(WaitForRequests(count)) << "a poll from the timer after the dialog's read";
    }
    ASSERT_TRUE(Ok("alive")) << "with the dialog still open";
    EXPECT_EQ(Ask("selection id:101"), "0 pH");
    ASSERT_TRUE(Ok(EscapeKey));
    DialogClosed();
}

}  // namespace
