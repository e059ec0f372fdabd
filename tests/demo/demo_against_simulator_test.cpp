// The demonstration transmitter answers as the simulator does: one table of
// requests sent in turn to the simulator on a pseudo-terminal (through the
// platform's serial port) and to the demo's in-process port, both answers
// compared byte for byte. Both start from the demo's values, the probe held
// still at the simulator's voltage.
#include "demo/demo_settings.h"
#include "demo/demo_transmitter.h"
#include "link/serial_port.h"
#include "link/transmitter_commands.h"
#include "link/transmitter_link.h"
#include "sim/fault.h"
#include "sim/frame.h"
#include "sim/simulator.h"
#include "sim/wire_value.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Reads to the end of an answer: 40 ms without a byte, or 300 ms without any.
constexpr SerialTimeouts UntilQuiet{40, 0, 300, 0, 100};

struct Exchange {
    const char* name;
    sim::Bytes request;
    DemoFault fault;  // in force for this request alone
    bool answered;
};

DemoSettings StillProbe() {
    DemoSettings settings = DefaultDemoSettings();
    settings.probe.noiseMillivolts = 0.0f;
    settings.probe.driftMillivolts = 0.0f;
    return settings;
}

sim::Bytes Request(std::uint8_t code, sim::Bytes data = {}) {
    return sim::BuildRequest(code, data);
}

sim::Bytes WithChecksumOff(sim::Bytes frame) {
    frame.back() = static_cast<std::uint8_t>(frame.back() + 1);
    return frame;
}

sim::Bytes Joined(sim::Bytes first, const sim::Bytes& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

const std::vector<Exchange>& Exchanges() {
    using C = Command;
    const auto code = [](Command command) { return static_cast<std::uint8_t>(command); };
    const float notANumber = std::numeric_limits<float>::quiet_NaN();
    static const std::vector<Exchange> table = {
        {"identity", Request(code(C::Identity)), DemoFault::None, true},
        {"firmware", Request(code(C::FirmwareVersion)), DemoFault::None, true},
        {"serial number", Request(code(C::SerialNumber)), DemoFault::None, true},
        {"output type", Request(code(C::OutputType)), DemoFault::None, true},
        {"probe type", Request(code(C::ProbeType)), DemoFault::None, true},
        {"calibration date", Request(code(C::CalibrationDate)), DemoFault::None, true},
        {"damping", Request(code(C::Damping)), DemoFault::None, true},
        {"offset", Request(code(C::Offset)), DemoFault::None, true},
        {"slope", Request(code(C::Slope)), DemoFault::None, true},
        {"depth", Request(code(C::Depth)), DemoFault::None, true},
        {"min", Request(code(C::Min)), DemoFault::None, true},
        {"max", Request(code(C::Max)), DemoFault::None, true},
        {"voltage", Request(code(C::Voltage)), DemoFault::None, true},
        {"value", Request(code(C::Value)), DemoFault::None, true},
        {"ratio", Request(code(C::Ratio)), DemoFault::None, true},
        {"damping 31, kept at 30", Request(code(C::Damping), {31}), DemoFault::None, true},
        {"probe type 7, refused", Request(code(C::ProbeType), {7}), DemoFault::None, true},
        {"probe type Redox", Request(code(C::ProbeType), {1}), DemoFault::None, true},
        {"offset NaN, refused", Request(code(C::Offset), sim::EncodeF32(notANumber)), DemoFault::None, true},
        {"offset 1.5", Request(code(C::Offset), sim::EncodeF32(1.5f)), DemoFault::None, true},
        {"slope -57.5", Request(code(C::Slope), sim::EncodeF32(-57.5f)), DemoFault::None, true},
        {"min 2", Request(code(C::Min), sim::EncodeF32(2.0f)), DemoFault::None, true},
        {"calibration date 2025-06-30", Request(code(C::CalibrationDate), {0x30, 0x06, 0x25, 0x20}), DemoFault::None,
         true},
        {"value of Redox by the new offset", Request(code(C::Value)), DemoFault::None, true},
        {"ratio by the new min", Request(code(C::Ratio)), DemoFault::None, true},
        {"bad checksum", WithChecksumOff(Request(code(C::Identity))), DemoFault::None, false},
        {"unknown code 39", Request(39), DemoFault::None, false},
        {"damping with two bytes", Request(code(C::Damping), {1, 2}), DemoFault::None, false},
        {"serial number set, read-only", Request(code(C::SerialNumber), sim::EncodeI32(5)), DemoFault::None, false},
        {"bytes before the start byte", Joined({0xFF, 0x00}, Request(code(C::FirmwareVersion))), DemoFault::None, true},
        {"a length above 8 starts no request", Joined({0x01, 0x21, 0x3E}, Request(code(C::Identity))),
         DemoFault::None, true},
        {"no answer", Request(code(C::SerialNumber)), DemoFault::NoAnswer, false},
        {"a damaged answer", Request(code(C::Slope)), DemoFault::DamagedAnswer, true},
        {"a damaged set's answer, the set done", Request(code(C::Depth), sim::EncodeF32(3.25f)),
         DemoFault::DamagedAnswer, true},
        {"depth after it", Request(code(C::Depth)), DemoFault::None, true},
    };
    return table;
}

// The simulator's fault for the demo's.
const char* SimulatorFault(DemoFault fault) {
    return fault == DemoFault::NoAnswer ? "silence" : "checksum";
}

sim::Bytes Answer(SerialDevice& port, const sim::Bytes& request) {
    port.Purge(PurgeFlags::All);
    EXPECT_EQ(port.Write(request.data(), static_cast<std::uint32_t>(request.size())), request.size());
    std::array<std::uint8_t, 128> answer{};
    const std::uint32_t count = port.Read(answer.data(), static_cast<std::uint32_t>(answer.size()));
    return sim::Bytes(answer.begin(), answer.begin() + count);
}

TEST(DemoAgainstSimulator, AnswersEveryRequestByteForByteAsTheSimulator) {
    const DemoSettings settings = StillProbe();
    sim::SimulatorOptions options;
    options.values = settings.values;
    options.values.voltage = settings.probe.zeroMillivolts;  // the still probe in pH 7.00
    sim::Simulator simulator(options);
    ASSERT_TRUE(simulator.Start());
    SerialPort terminal;
    ASSERT_TRUE(terminal.Open(simulator.SlavePath().c_str()));
    ASSERT_TRUE(terminal.SetTimeouts(UntilQuiet));

    DemoTransmitter demo(settings);
    const std::unique_ptr<SerialDevice, void (*)(SerialDevice*)> port(demo.MakePort(DemoPortName),
                                                                      [](SerialDevice* made) { made->Dispose(); });
    ASSERT_TRUE(port && port->Open(DemoPortName));
    ASSERT_TRUE(port->SetTimeouts(UntilQuiet));

    for (const Exchange& exchange : Exchanges()) {
        if (exchange.fault != DemoFault::None) {
            simulator.AddFault(*sim::ParseFault(SimulatorFault(exchange.fault)));
            demo.SetFault(exchange.fault);
        }
        const sim::Bytes expected = Answer(terminal, exchange.request);
        const sim::Bytes got = Answer(*port, exchange.request);
        simulator.ClearFaults();
        demo.SetFault(DemoFault::None);
        EXPECT_EQ(sim::HexText(got), sim::HexText(expected)) << exchange.name << ": " << sim::HexText(exchange.request);
        EXPECT_EQ(!expected.empty(), exchange.answered) << exchange.name;
    }
}

// One link, the port by its name: the demo's, a terminal's, the demo's again.
TEST(DemoAgainstSimulator, OneLinkOpensEitherKindOfPortByItsName) {
    sim::Simulator simulator;
    ASSERT_TRUE(simulator.Start());
    DemoTransmitter demo;
    TransmitterLink link;
    link.SetPortMaker(&demo);
    std::int32_t serial = 0;

    ASSERT_TRUE(link.Open(DemoPortName));
    float offset = 3.0f;
    ASSERT_TRUE(SetOffset(link, offset));
    ASSERT_TRUE(SerialNumber(link, serial));
    EXPECT_EQ(serial, 900001);

    ASSERT_TRUE(link.Open(simulator.SlavePath().c_str()));
    ASSERT_TRUE(SerialNumber(link, serial));
    EXPECT_EQ(serial, 100001);
    ASSERT_TRUE(GetOffset(link, offset));
    EXPECT_EQ(offset, 0.0f);

    ASSERT_TRUE(link.Open(DemoPortName));
    ASSERT_TRUE(GetOffset(link, offset));
    EXPECT_EQ(offset, 3.0f);

    link.SetPortMaker(nullptr);
    EXPECT_FALSE(link.Open("/nonexistent/demo"));
    EXPECT_EQ(link.OpenError(), SerialOpenError::Missing) << "without the maker a name is the platform's port";
}

}  // namespace
