// The calibration dialog end to end: opened from the main window of the real
// program under Wine, against the simulated transmitter, whose probe voltage
// the test sets for each point. A point takes 66 readings at 300 ms, so the
// slow scenarios share their points between several checks.
#include "tests/e2e/calibration_session.h"
#include "tests/support/param_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr const char* Caption = "Calibration";
constexpr const char* EscapeKey = "key 27";
constexpr const char* PointsError = "Calibration points error.";
constexpr const char* IncompleteWrite = "The calibration was not completely written to the transmitter.";
constexpr const char* OutOfRange = "Probe parameters are outside the expected range!";
// An out-of-range result fails the tool's own limits too, which apply without a policy.
constexpr const char* SlopeTooFlat = "slope 82.8 % is below 90.0 %";
namespace Item = CalibrationItem;

const std::vector<const char*> Row2{Item::Normal2, Item::Value2, Item::Voltage2, Item::Point2};

class CalibrationDialogTest : public CalibrationSession {
protected:

    // Waits until the dialog has closed; the driver is then on the main window.
    void DialogClosed() {
        ASSERT_TRUE(Ok(std::string("gone ") + Caption));
        ASSERT_TRUE(UseMainWindow());
    }

    // Starts the point and waits for its 66 readings.
    void SamplePoint(int row, const std::string& normal) {
        std::size_t from = StartPoint(row, normal);
        ASSERT_TRUE(WaitForVoltageAnswers(from, SamplesPerPoint)) << "point " << row;
    }

    // Presses OK and expects the message box that it opens over the dialog;
    // a result that fails the plant's limits (`failure`) is asked about first
    // and written.
    void ExpectBoxOnOk(const char* text, const char* failure = nullptr) {
        ASSERT_TRUE(Ok("postclick id:1"));
        if (failure != nullptr) {
            WriteAllTheSame(failure);
            // The dialog again, which the main window owns: the box has the same title.
            ASSERT_TRUE(UseMainWindow());
            ASSERT_TRUE(Ok(std::string("owned ") + Caption));
        }
        ASSERT_TRUE(Ok(std::string("box ") + Caption)) << "a message box owned by the dialog";
        EXPECT_EQ(Ask("text id:65535"), text);
        ASSERT_TRUE(Ok("dismiss"));
    }

    // The question before a result that fails the plant's limits (by the
    // tool's defaults, pH's acceptable band), answered Yes.
    void WriteAllTheSame(const char* failure) {
        ASSERT_TRUE(Ok(std::string("box ") + Caption)) << "the question, owned by the dialog";
        EXPECT_EQ(Ask("text id:65535"), std::string("The result fails the plant's limits: ") + failure +
                                            ". Write it to the transmitter all the same?");
        ASSERT_TRUE(Ok("postclick id:6"));
    }

    // The damping requests since the dialog opened: reads as -1, writes as their value.
    std::vector<int> DampingRequests() const {
        std::vector<int> damping;
        for (const DeviceRequest& request : RequestsFrom(opened)) {
            if (request.code == DampingCode) damping.push_back(request.data.empty() ? -1 : request.data[0]);
        }
        return damping;
    }

    // The offset, slope and date writes since the dialog opened (a read carries no data).
    std::vector<DeviceRequest> CalibrationWrites() const {
        std::vector<DeviceRequest> writes;
        for (const DeviceRequest& request : RequestsFrom(opened)) {
            if (request.data.empty()) continue;
            if (request.code == OffsetCode || request.code == SlopeCode || request.code == DateCode) {
                writes.push_back(request);
            }
        }
        return writes;
    }

    // After the dialog: once the damping restore (the third damping request)
    // has reached the device and the main window has answered, a warning
    // would be up.
    void ExpectNoWarningAfterRestore() {
        while (DampingRequests().size() < 3) ASSERT_TRUE(WaitForRequests(Requests().size() + 1)) << "the restore";
        ASSERT_TRUE(UseMainWindow());
        ASSERT_TRUE(Ok(std::string("text ") + MainField::Probe));
        EXPECT_EQ(Ask(std::string("count ") + Caption), "0") << "no warning";
    }
};

std::vector<DeviceRequest> WritesOf(float offset, float slope, const std::vector<std::uint8_t>& date) {
    return {Write(OffsetCode, offset), Write(SlopeCode, slope), {DateCode, date}};
}

// Two points of a pH probe, with the checks that fit on the way: OK and
// button 2 ignored while sampling, the progress bar counting only answered
// readings, the points check with one point done, the damping held at 0.
TEST_F(CalibrationDialogTest, TwoPointPhWritesSlopeOffsetAndTodaysDate) {
    ASSERT_TRUE(device.SetValue("damping", "5"));
    ASSERT_TRUE(device.SetValue("voltage", "171"));
    Connect();
    OpenDialog();
    EXPECT_EQ(device.Model().Values().damping, 0) << "damping 0 while the dialog is open";
    EXPECT_EQ(Ask(std::string("text ") + Item::ProbeName), "pH");
    EXPECT_EQ(Ask(std::string("text ") + Item::LiveVoltage), "171.000");
    EXPECT_EQ(Ask(std::string("check ") + Item::SinglePoint), "0");
    EXPECT_EQ(Ask(std::string("enabled ") + Item::SinglePoint), "1");
    EXPECT_EQ(Ask(std::string("range ") + Item::Progress), "0 66");
    EXPECT_EQ(Ask(std::string("position ") + Item::Progress), "0");

    std::size_t point1 = StartPoint(1, "4");
    EXPECT_EQ(Ask(std::string("text ") + Item::Value1), "4.00");
    EXPECT_EQ(Ask(std::string("enabled ") + Item::Point1), "0") << "until the point is done";

    // While sampling: OK and button 2 do nothing. A synchronous click that
    // returns has run its handler; one that opened a box would not return.
    ASSERT_TRUE(Ok("click id:1"));
    ASSERT_TRUE(Ok(std::string("settext ") + Item::Normal2 + " 7"));
    ASSERT_TRUE(Ok(std::string("click ") + Item::Point2));
    EXPECT_EQ(Ask(std::string("text ") + Item::Value2), "") << "button 2 ignored";
    EXPECT_EQ(Ask(std::string("text ") + Item::Voltage1), "");
    EXPECT_TRUE(CalibrationWrites().empty());

    // Failed readings neither count nor move the bar: with every reading
    // lost, the bar holds as many steps as readings were answered.
    ASSERT_TRUE(WaitForVoltageAnswers(point1, 5));
    std::size_t silenced = device.Trace().size();
    Fault("silence@voltage");
    ASSERT_TRUE(WaitForTraceText(silenced, "fault silence")) << "a reading lost";
    EXPECT_EQ(Ask(std::string("position ") + Item::Progress), std::to_string(VoltageAnswers(point1)));
    device.ClearFaults();
    ASSERT_TRUE(WaitForVoltageAnswers(point1, SamplesPerPoint));
    EXPECT_EQ(Ask(std::string("text ") + Item::Voltage1), "171.000");
    EXPECT_EQ(Ask(std::string("enabled ") + Item::Point1), "1");
    EXPECT_EQ(Ask(std::string("position ") + Item::Progress), "0");

    // Two-point mode with only point 1 done.
    ExpectBoxOnOk(PointsError);
    EXPECT_EQ(Ask(std::string("text ") + Item::Value1), "4.00") << "the dialog stays open";
    EXPECT_TRUE(CalibrationWrites().empty());

    ASSERT_TRUE(device.SetValue("voltage", "0"));
    SamplePoint(2, "7");
    EXPECT_EQ(Ask(std::string("text ") + Item::Value2), "7.00");
    EXPECT_EQ(Ask(std::string("text ") + Item::Voltage2), "0.000");
    EXPECT_EQ(Ask(std::string("enabled ") + Item::Point2), "1");

    Today before = Today::Now();
    ASSERT_TRUE(Ok("click id:1"));
    DialogClosed();
    Today after = Today::Now();
    std::vector<DeviceRequest> writes = CalibrationWrites();
    EXPECT_TRUE(writes == WritesOf(0.0f, -57.0f, before.wire) || writes == WritesOf(0.0f, -57.0f, after.wire))
        << testing::PrintToString(writes);
    EXPECT_EQ(Text(MainField::Slope), "-57.000");
    EXPECT_EQ(Text(MainField::Offset), "0.000");
    std::string date = Text(MainField::Calibration);
    EXPECT_TRUE(date == before.shown || date == after.shown) << date;

    ExpectNoWarningAfterRestore();
    EXPECT_EQ(DampingRequests(), (std::vector<int>{-1, 0, 5}));
    EXPECT_EQ(device.Model().Values().damping, 5) << "restored after the dialog";
}

// An out-of-range pH result, first written incompletely: the dialog reports
// it and stays open, and the warning follows the complete write, after the
// dialog has closed. Damping 0 is not written at all.
TEST_F(CalibrationDialogTest, OutOfRangeWarnsAfterTheDialogHasClosed) {
    ASSERT_TRUE(device.SetValue("voltage", "147"));
    Connect();
    OpenDialog();
    SamplePoint(1, "4");
    ASSERT_TRUE(device.SetValue("voltage", "0"));
    SamplePoint(2, "7");

    Fault("silence@slopex1");
    ExpectBoxOnOk(IncompleteWrite, SlopeTooFlat);
    EXPECT_EQ(Ask(std::string("text ") + Item::Voltage2), "0.000") << "the dialog stays open";
    ASSERT_TRUE(UseMainWindow());
    EXPECT_EQ(Text(MainField::Slope), "-59.160") << "the unconfirmed write is not shown";
    EXPECT_EQ(Ask(std::string("count ") + Caption), "1") << "no warning yet";
    ASSERT_TRUE(Ok(std::string("dialog ") + Caption));

    ASSERT_TRUE(Ok("postclick id:1"));
    WriteAllTheSame(SlopeTooFlat);
    ASSERT_TRUE(UseMainWindow());
    ASSERT_TRUE(Ok(std::string("box ") + Caption)) << "the warning, owned by the main window";
    EXPECT_EQ(Ask("text id:65535"), OutOfRange);
    EXPECT_EQ(Ask(std::string("count ") + Caption), "1") << "the dialog has closed";
    ASSERT_TRUE(Ok("dismiss"));
    EXPECT_EQ(Text(MainField::Slope), "-49.000");
    EXPECT_EQ(Text(MainField::Offset), "0.000");

    std::vector<DeviceRequest> writes = CalibrationWrites();
    ASSERT_EQ(writes.size(), 6u) << "written twice";
    EXPECT_EQ(writes[4], Write(SlopeCode, -49.0f));
    EXPECT_EQ(DampingRequests(), (std::vector<int>{-1})) << "damping 0: read, never written";
}

// Single point, sampled and then cancelled: nothing written, no warning
// although the result would be out of range, the damping back at 5. On the
// way: the single-point box and the normals that are refused.
TEST_F(CalibrationDialogTest, CancelAfterSamplingWritesNothing) {
    ASSERT_TRUE(device.SetValue("damping", "5"));
    ASSERT_TRUE(device.SetValue("voltage", "30"));
    Connect();
    OpenDialog();
    EXPECT_EQ(device.Model().Values().damping, 0) << "damping 0 while the dialog is open";

    StartPoint(2, "-1");
    EXPECT_EQ(Ask(std::string("text ") + Item::Value2), "Error") << "point 2 takes no negative normal";
    ASSERT_TRUE(Ok(std::string("click ") + Item::SinglePoint));
    for (const char* item : Row2) EXPECT_EQ(Ask(std::string("enabled ") + item), "0") << item;
    ASSERT_TRUE(Ok(std::string("click ") + Item::SinglePoint));
    for (const char* item : Row2) EXPECT_EQ(Ask(std::string("enabled ") + item), "1") << item;
    ASSERT_TRUE(Ok(std::string("click ") + Item::SinglePoint));
    EXPECT_EQ(Ask(std::string("check ") + Item::SinglePoint), "1");

    StartPoint(1, "");
    EXPECT_EQ(Ask(std::string("text ") + Item::Value1), "Error") << "an empty normal";
    SamplePoint(1, "4,01");
    EXPECT_EQ(Ask(std::string("text ") + Item::Value1), "4.01");
    EXPECT_EQ(Ask(std::string("text ") + Item::Voltage1), "30.000");

    ASSERT_TRUE(Ok(EscapeKey));
    DialogClosed();
    ExpectNoWarningAfterRestore();
    EXPECT_TRUE(CalibrationWrites().empty());
    EXPECT_EQ(DampingRequests(), (std::vector<int>{-1, 0, 5}));
    EXPECT_EQ(device.Model().Values().damping, 5) << "restored after cancel";
}

// An out-of-range result whose write failed, and Escape then: the warning
// follows only a calibration that is on the device.
TEST_F(CalibrationDialogTest, NoWarningAfterAnIncompleteWrite) {
    ASSERT_TRUE(device.SetValue("damping", "5"));
    ASSERT_TRUE(device.SetValue("voltage", "30"));
    Connect();
    OpenDialog();
    ASSERT_TRUE(Ok(std::string("click ") + Item::SinglePoint));
    SamplePoint(1, "7");

    Fault("silence@datex1");
    Today before = Today::Now();
    ExpectBoxOnOk(IncompleteWrite, "offset 30.0 mV is more than 25.0 mV from 0");
    Today after = Today::Now();
    ASSERT_TRUE(Ok(EscapeKey));
    DialogClosed();
    ExpectNoWarningAfterRestore();
    std::vector<DeviceRequest> writes = CalibrationWrites();
    EXPECT_TRUE(writes == WritesOf(30.0f, -58.0f, before.wire) || writes == WritesOf(30.0f, -58.0f, after.wire))
        << testing::PrintToString(writes);
    EXPECT_EQ(Text(MainField::Offset), "30.000") << "the confirmed writes are shown";
    EXPECT_EQ(Text(MainField::Slope), "-58.000");
    EXPECT_EQ(Text(MainField::Calibration), "2024-03-15") << "the unconfirmed one is not";
}

TEST_F(CalibrationDialogTest, RedoxOpensInSinglePointMode) {
    ASSERT_TRUE(device.SetValue("probe", "1"));
    Connect();
    OpenDialog();
    EXPECT_EQ(Ask(std::string("text ") + Item::ProbeName), "Redox");
    EXPECT_EQ(Ask(std::string("check ") + Item::SinglePoint), "1");
    EXPECT_EQ(Ask(std::string("enabled ") + Item::SinglePoint), "0");
    for (const char* item : Row2) EXPECT_EQ(Ask(std::string("enabled ") + item), "0") << item;
    StartPoint(1, "-100");
    EXPECT_EQ(Ask(std::string("text ") + Item::Value1), "-100.00") << "point 1 of a Redox probe may be negative";
    EXPECT_EQ(Ask(std::string("enabled ") + Item::Point1), "0") << "sampling";
    ASSERT_TRUE(UseMainWindow());
    EXPECT_EQ(Ask("title"), Title) << "during a calibration";
    ASSERT_TRUE(Ok("dialog Calibration"));
    ASSERT_TRUE(Ok("close"));
    DialogClosed();
    ASSERT_TRUE(Ok(std::string("click ") + MainField::ReadCheck));
    EXPECT_TRUE(CalibrationWrites().empty());
    EXPECT_EQ(DampingRequests(), (std::vector<int>{-1})) << "damping 0: read, never written";
}

TEST_F(CalibrationDialogTest, FailedProbeReadLeavesOnlyCancel) {
    Connect();
    Fault("silence@probex1");
    OpenDialog();
    EXPECT_EQ(Ask(std::string("text ") + Item::ProbeName), "Communication error");
    for (const char* item : {Item::SinglePoint, Item::Point1, Item::Point2}) {
        EXPECT_EQ(Ask(std::string("enabled ") + item), "0") << item;
    }
    EXPECT_EQ(Ask(std::string("text ") + Item::LiveVoltage), "");
    ExpectBoxOnOk(PointsError);
    ASSERT_TRUE(Ok(EscapeKey));
    DialogClosed();
    EXPECT_TRUE(CalibrationWrites().empty());
}

// The damping restore tries again after a lost answer, three attempts in all.
TEST_F(CalibrationDialogTest, DampingRestoreTriesThreeTimes) {
    ASSERT_TRUE(device.SetValue("damping", "5"));
    Connect();
    std::size_t start = Requests().size();
    struct Case {
        int lostAnswers;
        std::vector<int> damping;  // reads as -1, writes as their value
    };
    const std::vector<Case> cases{
        {1, {-1, 0, 5, 5}},
        {2, {-1, 0, 5, 5, 5}},
        {3, {-1, 0, 5, 5, 5}},
    };
    std::vector<int> expected;
    for (const Case& row : cases) {
        OpenDialog();
        Fault(("silence@dampingx" + std::to_string(row.lostAnswers)).c_str());
        ASSERT_TRUE(Ok(EscapeKey));
        DialogClosed();
        expected.insert(expected.end(), row.damping.begin(), row.damping.end());
    }
    // A poll that reaches the device comes after every attempt.
    ASSERT_TRUE(Ok(std::string("click ") + MainField::ReadCheck));
    opened = start;
    EXPECT_EQ(DampingRequests(), expected);
    EXPECT_EQ(device.Model().Values().damping, 5);
}

struct TemplateItem {
    const char* control;
    const char* className;
    const char* text;
    const char* style;
    const char* exStyle;
};

// Opens each dialog and compares its controls with the template's items.
// The dialog manager gives every item WS_EX_NOPARENTNOTIFY, and draws an
// item's border (WS_BORDER) as a sunken edge: WS_EX_CLIENTEDGE in its place.
TEST_F(CalibrationDialogTest, TemplatesHoldTheirItems) {
    constexpr const char* None = "0x00000004";
    constexpr const char* Sunken = "0x00000204";
    const std::vector<TemplateItem> probe{
        {"id:1", "Button", "OK", "0x50030001", None},
        {"Static#0", "Static", "&Type", "0x50020000", None},
        {"id:101", "ComboBox", "Communication error", "0x50030003", None},
    };
    const std::vector<TemplateItem> calibration{
        {"id:1", "Button", "OK", "0x50030001", None},
        {"Static#0", "Static", "Probe", "0x50020000", None},
        {"id:101", "Static", "Communication error", "0x50000002", Sunken},
        {"Static#2", "Static", "[mV]", "0x50020000", None},
        {"id:102", "Static", "", "0x50000002", Sunken},
        {"id:103", "Button", "&Single-point", "0x58030003", None},
        {"Static#4", "Static", "&Normal", "0x50020001", None},
        {"Static#5", "Static", "Value", "0x50020001", None},
        {"Static#6", "Static", "Voltage", "0x50020001", None},
        {"id:104", "Edit", "", "0x50030002", Sunken},
        {"id:105", "Static", "", "0x50000002", Sunken},
        {"id:106", "Static", "", "0x50000002", Sunken},
        {"id:107", "Button", "&1", "0x58030000", None},
        {"id:108", "Edit", "", "0x50030002", Sunken},
        {"id:109", "Static", "", "0x50000002", Sunken},
        {"id:110", "Static", "", "0x50000002", Sunken},
        {"id:111", "Button", "&2", "0x58030000", None},
        {"id:112", "msctls_progress32", "", "0x50020000", None},
    };
    auto compare = [this](const std::vector<TemplateItem>& items) {
        for (const TemplateItem& item : items) {
            EXPECT_EQ(Ask(std::string("class ") + item.control), item.className) << item.control;
            EXPECT_EQ(Ask(std::string("text ") + item.control), item.text) << item.control;
            EXPECT_EQ(Ask(std::string("style ") + item.control), item.style) << item.control;
            EXPECT_EQ(Ask(std::string("exstyle ") + item.control), item.exStyle) << item.control;
        }
    };
    // Unconnected, the probe type read fails at once: the calibration dialog
    // disables its check box and row buttons (WS_DISABLED, 0x08000000).
    ASSERT_TRUE(Ok(std::string("postclick ") + MainField::ProbeButton));
    ASSERT_TRUE(Ok("dialog Probe"));
    compare(probe);
    ASSERT_TRUE(Ok(EscapeKey));
    ASSERT_TRUE(Ok("gone Probe"));
    ASSERT_TRUE(UseMainWindow());
    OpenDialog();
    compare(calibration);
    ASSERT_TRUE(Ok(EscapeKey));
    DialogClosed();
}

}  // namespace
