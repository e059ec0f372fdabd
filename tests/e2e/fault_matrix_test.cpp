// Every fault of the simulated line against every way the real program
// under Wine meets the device: one cell per fault and operation, each with
// its expected outcome. The Write buttons share one operation, WriteOffset:
// each goes through the same write of the session, whose rules for a
// fault tests/session/transmitter_session_test.cpp holds. In every cell the fault must have hit, the main window
// must still answer afterwards, and the device must have received exactly
// the writes that the user's action asks for.
#include "tests/e2e/dialog_session.h"
#include "tests/e2e/support/calibration_item.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

namespace Item = CalibrationItem;

// What the faulted transaction comes to in the tool.
enum class Outcome {
    Succeeds,  // read whole; a get's value or a set's echo is shown
    PassesBy,  // a get that a fault for sets leaves alone: as Succeeds
    Echoed,    // a set answered with another value than the one sent, which is shown
    Fails,     // the transaction fails; the line stays up
    FailsLate, // fails, and the rest of the answer comes late: into the next transaction
    LineLost,  // the transaction fails and the line is gone: later requests never arrive
    NotRun,    // the cell is left out (see the table)
};

constexpr std::size_t FaultCount = 10;
constexpr std::array<const char*, FaultCount> Faults{"silence", "nak", "checksum", "length", "overlong",
                                                     "garbage", "split:20", "split:300", "echo", "hangup"};
constexpr std::array<const char*, FaultCount> FaultNames{"Silence", "Nak", "Checksum", "Length", "Overlong",
                                                         "Garbage", "SplitUnder200", "SplitOver200", "Echo", "Hangup"};

constexpr Outcome S = Outcome::Succeeds;
constexpr Outcome P = Outcome::PassesBy;
constexpr Outcome E = Outcome::Echoed;
constexpr Outcome F = Outcome::Fails;
constexpr Outcome T = Outcome::FailsLate;
constexpr Outcome L = Outcome::LineLost;
constexpr Outcome N = Outcome::NotRun;

// Gets let `echo` pass by; sets meet it as a differing echo.
constexpr std::array<Outcome, FaultCount> OnGet{F, F, F, F, F, F, S, F, P, L};
constexpr std::array<Outcome, FaultCount> OnSet{F, F, F, F, F, F, S, F, E, L};
// Where another transaction follows at once, the rest of an answer split
// over 200 ms arrives while it waits and fails it too.
constexpr std::array<Outcome, FaultCount> OnSetFollowed{F, F, F, F, F, F, S, T, E, L};
// A calibration OK costs a sampled point (66 readings at 300 ms): one failing
// fault, the differing echo and the hang-up stand for the rest, whose effect
// on a set the Write rows show.
constexpr std::array<Outcome, FaultCount> OnCalibrationOk{F, N, N, N, N, N, N, N, E, L};


// A get that came back whole.
bool Answered(Outcome outcome) { return outcome == Outcome::Succeeds || outcome == Outcome::PassesBy; }

class FaultMatrix;
using Check = void (FaultMatrix::*)(const std::string& fault, Outcome outcome);

struct Operation {
    const char* name;
    Check run;
    std::array<Outcome, FaultCount> outcomes;
    // For the Write rows: the button, its field, the value's code, its name
    // in the tool's messages and the text of the value the device holds.
    const char* button = nullptr;
    const char* field = nullptr;
    int code = 0;
    const char* valueName = nullptr;
    const char* held = nullptr;
};

// Why a write the fault failed was not confirmed, as the tool's message says.
std::string FailureReason(const std::string& fault) {
    if (fault == "silence" || fault == "split:300") return "the transmitter did not answer";
    if (fault == "nak") return "the transmitter refused it (NAK)";
    if (fault == "hangup") return "the converter was removed";
    return "the transmitter's answer was damaged";
}

// The one message of a write that the device did not confirm.
std::string UnconfirmedText(const char* valueName, const std::string& fault, const char* held) {
    return std::string(valueName) + " was not written: " + FailureReason(fault) +
           ". The field shows the value it last confirmed (" + held + ").";
}

struct Cell {
    const Operation* operation;
    std::size_t fault;
};

class FaultMatrix : public DialogSession, public testing::WithParamInterface<Cell> {
protected:
    // The requests that carried data: the writes.
    std::vector<DeviceRequest> Writes() const {
        std::vector<DeviceRequest> writes;
        for (DeviceRequest& request : Requests()) {
            if (!request.data.empty()) writes.push_back(request);
        }
        return writes;
    }

    // Adds the cell's fault for `target` ("@offsetx1", "@voltage").
    std::size_t Inject(const std::string& fault, const std::string& target) {
        std::size_t from = device.Trace().size();
        Fault((fault + target).c_str());
        return from;
    }

    // The fault met a request: its answer (written last when split) or the
    // hang-up is in the trace; a passer-by left every answer alone.
    void ExpectHit(std::size_t from) {
        switch (GetParam().operation->outcomes[GetParam().fault]) {
        case Outcome::PassesBy:
            EXPECT_FALSE(WaitForTraceText(from, "[fault ", std::chrono::milliseconds(0)));
            return;
        case Outcome::LineLost: EXPECT_TRUE(WaitForTraceText(from, "hang-up")); return;
        default: EXPECT_TRUE(WaitForTraceText(from, "[fault ")) << "the fault met a request";
        }
    }

public:
    // The operations, one per row of the table.

    // Waits for the message of a write that the device did not confirm and dismisses it.
    void ExpectUnconfirmed(const std::string& text) {
        ASSERT_TRUE(Ok("box Write")) << "the write is reported";
        EXPECT_EQ(Ask("text id:65535"), text);
        ASSERT_TRUE(Ok("dismiss"));
        EXPECT_EQ(Ask("count Write"), "0") << "one message";
    }

    // A Write button: typed "1,5"; shown as the echo on success; on failure
    // the field goes back to the value the device holds, with one message.
    void WriteButton(const std::string& fault, Outcome outcome) {
        const Operation& op = *GetParam().operation;
        Connect();
        ASSERT_TRUE(Ok(std::string("settext ") + op.field + " 1,5"));
        std::size_t from = Inject(fault, "@" + std::to_string(op.code) + "x1");
        const bool confirmed = outcome == Outcome::Succeeds || outcome == Outcome::Echoed;
        if (confirmed) {
            ASSERT_TRUE(Ok(std::string("click ") + op.button));
        } else {
            ASSERT_TRUE(Ok(std::string("postclick ") + op.button));
            ExpectUnconfirmed(UnconfirmedText(op.valueName, fault, op.held));
        }
        ExpectHit(from);
        const bool realIsThreeDecimals = op.code != MinCode && op.code != MaxCode;
        const char* shown = outcome == Outcome::Succeeds ? (realIsThreeDecimals ? "1.500" : "1.50")
                            : outcome == Outcome::Echoed ? (realIsThreeDecimals ? "2.500" : "2.50")
                                                         : op.held;
        EXPECT_EQ(Text(op.field), shown);
        EXPECT_EQ(Writes(), (std::vector<DeviceRequest>{Write(op.code, 1.5f)}));
    }

    // Choosing a damping: the list shows the device's echo, or on failure
    // goes back to the damping the device holds, with one message.
    void Damping(const std::string& fault, Outcome outcome) {
        ASSERT_TRUE(device.SetValue("damping", "5"));
        Connect();
        std::size_t from = Inject(fault, "@dampingx1");
        const bool confirmed = outcome == Outcome::Succeeds || outcome == Outcome::Echoed;
        if (confirmed) {
            ASSERT_TRUE(Ok(std::string("select ") + MainField::DampingList + " 12"));
        } else {
            ASSERT_TRUE(Ok(std::string("postselect ") + MainField::DampingList + " 12"));
            ExpectUnconfirmed(UnconfirmedText("Damping", fault, "5"));
        }
        ExpectHit(from);
        EXPECT_EQ(Ask(std::string("selection ") + MainField::DampingList),
                  outcome == Outcome::Succeeds ? "12 12" : outcome == Outcome::Echoed ? "13 13" : "5 5");
        EXPECT_EQ(Writes(), (std::vector<DeviceRequest>{{DampingCode, {12}}}));
        EXPECT_EQ(device.Model().Values().damping, outcome == Outcome::Echoed ? 13 : 12);
    }

    // Connecting again after a good connect to a device whose values changed:
    // a failed identity read empties the identity fields and keeps the rest.
    void Connecting(const std::string& fault, Outcome outcome) {
        Connect();
        ASSERT_TRUE(device.SetValue("serial", "200002"));
        ASSERT_TRUE(device.SetValue("slope", "-50"));
        std::size_t from = Inject(fault, "@identityx1");
        Connect();
        ExpectHit(from);
        const bool connected = Answered(outcome);
        EXPECT_EQ(Text(MainField::Converter), connected ? "VQ8" : "");
        EXPECT_EQ(Text(MainField::Firmware), connected ? "1.03" : "");
        EXPECT_EQ(Text(MainField::Serial), connected ? "200002" : "");
        EXPECT_EQ(Text(MainField::Slope), connected ? "-50.000" : "-59.160");
        EXPECT_EQ(Text(MainField::Probe), "pH");
        EXPECT_TRUE(Writes().empty());
    }

    // "Read" with every voltage reading faulted: a failed reading leaves the
    // internal values as they were and asks for nothing more.
    void Polling(const std::string& fault, Outcome outcome) {
        Connect();
        ASSERT_TRUE(device.SetValue("voltage", "42.5"));
        std::size_t before = Requests().size();
        std::size_t from = Inject(fault, "@voltage");
        ASSERT_TRUE(Ok(std::string("click ") + MainField::ReadCheck));
        ExpectHit(from);
        const bool read = Answered(outcome);
        EXPECT_EQ(Text(MainField::Voltage), read ? "42.500" : "0.000");
        std::vector<int> codes = RequestCodes();
        std::vector<int> polled(codes.begin() + static_cast<long>(before), codes.end());
        ASSERT_FALSE(polled.empty());
        if (read) {
            ASSERT_GE(polled.size(), 3u);
            EXPECT_EQ(std::vector<int>(polled.begin(), polled.begin() + 3),
                      (std::vector<int>{VoltageCode, ValueCode, RatioCode}));
        } else {
            EXPECT_EQ(polled, std::vector<int>(polled.size(), VoltageCode)) << "no value or ratio after a failed voltage";
        }
        EXPECT_TRUE(Writes().empty());
    }

    // Opening the probe dialog with its probe type read faulted, then OK:
    // after a failed read there is no type to write, so nothing is written.
    void ProbeOpening(const std::string& fault, Outcome outcome) {
        ASSERT_TRUE(device.SetValue("probe", "2"));
        Connect();
        std::size_t from = Inject(fault, "@probex1");
        ASSERT_TRUE(Ok(std::string("postclick ") + MainField::ProbeButton));
        ASSERT_TRUE(Ok("dialog Probe"));
        ExpectHit(from);
        const bool read = Answered(outcome);
        if (read) {
            EXPECT_EQ(Ask("items id:101"), "pH|Redox|Chlorine|Oxygen");
            EXPECT_EQ(Ask("selection id:101"), "2 Chlorine");
        } else {
            EXPECT_EQ(Ask("items id:101"), "Communication error");
            EXPECT_EQ(Ask("selection id:101"), "0 Communication error");
        }
        ASSERT_TRUE(Ok("postclick id:1"));
        ASSERT_TRUE(Ok("gone Probe"));
        ASSERT_TRUE(UseMainWindow());
        // The echo fault that a get passed by meets the type's write.
        EXPECT_EQ(Text(MainField::Probe), outcome == Outcome::PassesBy ? "Oxygen" : "Chlorine");
        if (read) {
            EXPECT_EQ(Writes(), ChlorineWrites());
        } else {
            EXPECT_TRUE(Writes().empty());
        }
    }

    // What OK writes for a Chlorine probe: its type, defaults and the zero date.
    static std::vector<DeviceRequest> ChlorineWrites() {
        return {{ProbeCode, {2}},     Write(OffsetCode, 0.0f), Write(SlopeCode, 200.0f),
                Write(MinCode, 0.0f), Write(MaxCode, 2.0f),    {DateCode, {0, 0, 0, 0}}};
    }

    // OK in the probe dialog with the offset write faulted: a complete write
    // closes it, an incomplete one is reported and the dialog stays open.
    void ProbeOk(const std::string& fault, Outcome outcome) {
        ASSERT_TRUE(device.SetValue("probe", "2"));
        ASSERT_TRUE(device.SetValue("offset", "3"));
        Connect();
        ASSERT_TRUE(Ok(std::string("postclick ") + MainField::ProbeButton));
        ASSERT_TRUE(Ok("dialog Probe"));
        ASSERT_EQ(Ask("selection id:101"), "2 Chlorine");
        std::size_t from = Inject(fault, "@offsetx1");
        ASSERT_TRUE(Ok("postclick id:1"));
        if (outcome == Outcome::Succeeds || outcome == Outcome::Echoed) {
            ASSERT_TRUE(Ok("gone Probe"));
        } else {
            ASSERT_TRUE(Ok("box Probe")) << "the incomplete write is reported";
            EXPECT_EQ(Ask("text id:65535"), "The probe parameters were not completely written to the transmitter.");
            ASSERT_TRUE(Ok("dismiss"));
            EXPECT_EQ(Ask("selection id:101"), "2 Chlorine") << "the dialog stays open";
            ASSERT_TRUE(Ok("close"));
            ASSERT_TRUE(Ok("gone Probe"));
        }
        ExpectHit(from);
        ASSERT_TRUE(UseMainWindow());
        EXPECT_EQ(Text(MainField::Offset), outcome == Outcome::Succeeds ? "0.000"
                                           : outcome == Outcome::Echoed ? "1.000"
                                                                        : "3.000");
        if (outcome == Outcome::LineLost) {
            EXPECT_EQ(Text(MainField::Slope), "-59.160") << "later writes fail too";
        } else if (outcome != Outcome::FailsLate) {
            EXPECT_EQ(Text(MainField::Slope), "200.000");
            EXPECT_EQ(Text(MainField::Calibration), "0000-00-00");
        }
        std::vector<DeviceRequest> all = ChlorineWrites();
        if (outcome == Outcome::LineLost) all.resize(2);
        EXPECT_EQ(Writes(), all);
    }

    // Opens the calibration dialog (damping 0: no damping writes).
    void OpenCalibration() {
        ASSERT_TRUE(Ok(std::string("postclick ") + MainField::CalibrationButton));
        ASSERT_TRUE(Ok("dialog Calibration"));
    }

    void CloseCalibration() {
        ASSERT_TRUE(Ok("close"));
        ASSERT_TRUE(Ok("gone Calibration"));
        ASSERT_TRUE(UseMainWindow());
    }

    // Opening the calibration dialog with its probe type read faulted.
    void CalibrationOpening(const std::string& fault, Outcome outcome) {
        Connect();
        std::size_t from = Inject(fault, "@probex1");
        OpenCalibration();
        ExpectHit(from);
        const bool read = Answered(outcome);
        EXPECT_EQ(Ask(std::string("text ") + Item::ProbeName), read ? "pH" : "Communication error");
        EXPECT_EQ(Ask(std::string("enabled ") + Item::Point1), read ? "1" : "0");
        EXPECT_EQ(Ask(std::string("enabled ") + Item::SinglePoint), read ? "1" : "0");
        CloseCalibration();
        EXPECT_TRUE(Writes().empty());
    }

    // Sampling point 1 with every voltage reading faulted: failed readings
    // are not counted, so the point does not advance.
    void CalibrationSampling(const std::string& fault, Outcome outcome) {
        Connect();
        OpenCalibration();
        ASSERT_TRUE(Ok(std::string("settext ") + Item::Normal1 + " 7"));
        std::size_t from = Inject(fault, "@voltage");
        std::size_t before = Requests().size();
        ASSERT_TRUE(Ok(std::string("click ") + Item::Point1));
        if (outcome == Outcome::LineLost) {
            ASSERT_TRUE(WaitForTraceText(from, "hang-up"));
        } else {
            ASSERT_TRUE(WaitForRequests(before + 3, std::chrono::seconds(20))) << "three readings asked for";
        }
        ExpectHit(from);
        EXPECT_EQ(Ask(std::string("text ") + Item::Value1), "7.00");
        int position = std::stoi(Ask(std::string("position ") + Item::Progress));
        if (Answered(outcome)) {
            EXPECT_GE(position, 1) << "answered readings count";
        } else {
            EXPECT_EQ(position, 0) << "failed readings do not count";
        }
        EXPECT_EQ(Ask(std::string("text ") + Item::Voltage1), "") << "the point is not done";
        CloseCalibration();
        EXPECT_TRUE(Writes().empty());
    }

    // OK after a sampled single point (pH, normal 7, 3.0 mV: offset 3, slope
    // -58) with the offset write faulted.
    void CalibrationOk(const std::string& fault, Outcome outcome) {
        ASSERT_TRUE(device.SetValue("voltage", "3"));
        Connect();
        OpenCalibration();
        ASSERT_TRUE(Ok(std::string("click ") + Item::SinglePoint));
        ASSERT_TRUE(Ok(std::string("settext ") + Item::Normal1 + " 7"));
        Fault("silence@voltage");
        ASSERT_TRUE(Ok(std::string("click ") + Item::Point1));
        std::size_t sampling = device.Trace().size();
        device.ClearFaults();
        ASSERT_TRUE(WaitForVoltageAnswers(sampling, SamplesPerPoint));
        ASSERT_TRUE(WaitForText(Item::Voltage1, "3.000")) << "the point is done";
        std::size_t from = Inject(fault, "@offsetx1");
        Today before = Today::Now();
        ASSERT_TRUE(Ok("postclick id:1"));
        if (outcome == Outcome::Echoed) {
            ASSERT_TRUE(Ok("gone Calibration"));
            ASSERT_TRUE(UseMainWindow());
        } else {
            ASSERT_TRUE(Ok("box Calibration")) << "the incomplete write is reported";
            EXPECT_EQ(Ask("text id:65535"), "The calibration was not completely written to the transmitter.");
            ASSERT_TRUE(Ok("dismiss"));
            CloseCalibration();
        }
        Today after = Today::Now();
        ExpectHit(from);
        EXPECT_EQ(Text(MainField::Offset), outcome == Outcome::Echoed ? "4.000" : "0.000");
        EXPECT_EQ(Text(MainField::Slope), outcome == Outcome::LineLost ? "-59.160" : "-58.000");
        std::vector<DeviceRequest> writes = Writes();
        std::vector<DeviceRequest> expected{Write(OffsetCode, 3.0f), Write(SlopeCode, -58.0f), {DateCode, before.wire}};
        if (outcome == Outcome::LineLost) expected.resize(1);
        if (writes.size() == 3 && writes[2].data == after.wire) expected[2].data = after.wire;
        EXPECT_EQ(writes, expected);
        EXPECT_EQ(Ask("count Calibration"), "0") << "no warning";
    }

    // The damping restore after the calibration dialog, its first attempt faulted.
    void DampingRestore(const std::string& fault, Outcome outcome) {
        ASSERT_TRUE(device.SetValue("damping", "5"));
        Connect();
        OpenCalibration();
        ASSERT_EQ(device.Model().Values().damping, 0);
        std::size_t from = Inject(fault, "@dampingx1");
        CloseCalibration();
        // Every attempt fails on a lost port: the list goes back to the damping the device holds.
        if (outcome == Outcome::LineLost) ExpectUnconfirmed(UnconfirmedText("Damping", fault, "0"));
        // The main window answers once the restore has run.
        ASSERT_TRUE(Ok("alive"));
        ExpectHit(from);
        EXPECT_EQ(Ask(std::string("selection ") + MainField::DampingList),
                  outcome == Outcome::LineLost ? "0 0" : outcome == Outcome::Echoed ? "4 4" : "5 5");
        std::vector<DeviceRequest> expected{{DampingCode, {0}}, {DampingCode, {5}}};
        if (outcome == Outcome::Fails) expected.push_back({DampingCode, {5}});
        // The late rest fails the second attempt; the third succeeds.
        if (outcome == Outcome::FailsLate) expected.insert(expected.end(), 2, {DampingCode, {5}});
        EXPECT_EQ(Writes(), expected) << "a lost answer costs one more attempt";
        EXPECT_EQ(device.Model().Values().damping, outcome == Outcome::Echoed ? 4 : 5);
    }
};

const Operation Operations[] = {
    {"Connect", &FaultMatrix::Connecting, OnGet},
    {"WriteOffset", &FaultMatrix::WriteButton, OnSet, MainField::WriteOffset, MainField::Offset, OffsetCode, "Offset",
     "0.000"},
    {"Damping", &FaultMatrix::Damping, OnSet},
    {"Polling", &FaultMatrix::Polling, OnGet},
    {"ProbeDialogOpening", &FaultMatrix::ProbeOpening, OnGet},
    {"ProbeDialogOk", &FaultMatrix::ProbeOk, OnSetFollowed},
    {"CalibrationOpening", &FaultMatrix::CalibrationOpening, OnGet},
    {"CalibrationSampling", &FaultMatrix::CalibrationSampling, OnGet},
    {"CalibrationOk", &FaultMatrix::CalibrationOk, OnCalibrationOk},
    {"DampingRestore", &FaultMatrix::DampingRestore, OnSetFollowed},
};

std::vector<Cell> Cells() {
    std::vector<Cell> cells;
    for (const Operation& operation : Operations) {
        for (std::size_t fault = 0; fault < FaultCount; ++fault) {
            if (operation.outcomes[fault] != Outcome::NotRun) cells.push_back({&operation, fault});
        }
    }
    return cells;
}

void PrintTo(const Cell& cell, std::ostream* os) { *os << cell.operation->name << "/" << Faults[cell.fault]; }

TEST_P(FaultMatrix, ExpectedOutcomeNoUnaskedWriteWindowAnswers) {
    const Cell& cell = GetParam();
    (this->*cell.operation->run)(Faults[cell.fault], cell.operation->outcomes[cell.fault]);
    ASSERT_TRUE(UseMainWindow());
    EXPECT_TRUE(Ok("alive")) << "the main window answers";
    EXPECT_EQ(Ask(std::string("text ") + MainField::Probe).empty(), false) << "and shows its fields";
    EXPECT_TRUE(tool->Running());
}

INSTANTIATE_TEST_SUITE_P(Cells, FaultMatrix, testing::ValuesIn(Cells()), [](const testing::TestParamInfo<Cell>& cell) {
    return std::string(cell.param.operation->name) + "_" + FaultNames[cell.param.fault];
});

}  // namespace
