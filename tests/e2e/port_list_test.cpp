// The Port list follows the hardware: it is read again from the registry
// when it drops down and when Windows reports a device change, keeps the
// selected port while it is listed, and sends nothing to the device. The
// demonstration transmitter ends it in every state.
#include "tests/e2e/support/tool_session.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class PortListTest : public ToolSession {
protected:
    std::string Items() { return driver->Value(std::string("items ") + MainField::PortList); }
    std::string Selection() { return driver->Value(std::string("selection ") + MainField::PortList); }
    void SetPorts(const std::string& names) { ASSERT_EQ(driver->Command("ports " + names), "ok"); }
    void DropDown() { ASSERT_EQ(driver->Command(std::string("dropdown ") + MainField::PortList), "ok"); }
};

TEST_F(PortListTest, PortsAddedWhileRunningAppearOnDropDownInOrder) {
    SetPorts("COM12 COM5 COM3 COM12345678 COM10");
    EXPECT_EQ(Items(), "COM5|Demo transmitter") << "the list changes only when asked to";

    DropDown();

    EXPECT_EQ(Items(), "COM3|COM5|COM10|COM12|Demo transmitter");
    EXPECT_EQ(Selection(), "-1");
    EXPECT_TRUE(Requests().empty());

    ASSERT_EQ(driver->Command("ports"), "ok");
    DropDown();
    EXPECT_EQ(Items(), "Demo transmitter") << "without a serial port";
}

TEST_F(PortListTest, TheConnectedPortStaysSelectedAndNothingIsSent) {
    Connect();
    const std::size_t requests = Requests().size();
    SetPorts("COM7 COM5 COM3");

    DropDown();

    EXPECT_EQ(Items(), "COM3|COM5|COM7|Demo transmitter");
    EXPECT_EQ(Selection(), "1 COM5");
    EXPECT_EQ(driver->Value(std::string("text ") + MainField::Converter), "VQ8");
    EXPECT_EQ(Requests().size(), requests);
}

TEST_F(PortListTest, AVanishedSelectedPortLeavesNoSelectionAndTheFields) {
    Connect();
    const std::size_t requests = Requests().size();
    SetPorts("COM3");

    DropDown();

    EXPECT_EQ(Items(), "COM3|Demo transmitter");
    EXPECT_EQ(Selection(), "-1");
    EXPECT_EQ(driver->Value(std::string("text ") + MainField::Converter), "VQ8");
    EXPECT_EQ(driver->Value(std::string("text ") + MainField::Serial), "100001");
    EXPECT_EQ(Requests().size(), requests);
}

TEST_F(PortListTest, AnUnchangedListKeepsItsSelection) {
    Connect();
    const std::size_t requests = Requests().size();

    DropDown();

    EXPECT_EQ(Items(), "COM5|Demo transmitter");
    EXPECT_EQ(Selection(), "0 COM5");
    EXPECT_EQ(Requests().size(), requests);
}

// Each device change Windows reports for a plugged or pulled converter.
class DeviceChangeTest : public PortListTest, public testing::WithParamInterface<const char*> {};

TEST_P(DeviceChangeTest, ReadsThePortsAgain) {
    Connect();
    const std::size_t requests = Requests().size();
    SetPorts("COM5 COM4");

    EXPECT_EQ(driver->Value(std::string("devicechange ") + GetParam()), "1");

    EXPECT_EQ(Items(), "COM4|COM5|Demo transmitter");
    EXPECT_EQ(Selection(), "1 COM5");
    EXPECT_EQ(Requests().size(), requests);
}

INSTANTIATE_TEST_SUITE_P(Events, DeviceChangeTest, testing::Values("nodes", "arrival", "removal"),
                         [](const testing::TestParamInfo<const char*>& row) { return std::string(row.param); });

}  // namespace
