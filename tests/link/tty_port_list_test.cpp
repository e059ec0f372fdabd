// The Linux list of serial ports, on a tree of real folders and symbolic
// links in a temporary folder, laid out as sysfs and udev lay theirs.
#include "link/tty_port_list.h"

#include "tests/support/param_name.h"

#include <stdlib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A terminal as /sys/class/tty shows it.
struct Tty {
    Tty(std::string ttyName, bool hasDevice = true, std::optional<int> portType = std::nullopt)
        : name(std::move(ttyName)), device(hasDevice), type(portType) {}

    std::string name;
    bool device;
    std::optional<int> type;  // the serial core's port type; none: no `type` file
};

// A name in /dev/serial/by-id and the terminal it links to.
struct ByIdLink {
    std::string name;
    std::string target;
};

// The node's name under /dev and its description.
using Listed = std::vector<std::pair<std::string, std::string>>;

struct TtyCase {
    std::string name;
    std::vector<Tty> ttys;
    std::optional<std::vector<ByIdLink>> byId;  // none: no by-id folder
    Listed listed;
};

void PrintTo(const TtyCase& row, std::ostream* os) {
    *os << row.name;
}

class TtyPortList : public testing::TestWithParam<TtyCase> {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/vq8-tty-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        roots = {root / "sys/class/tty", root / "dev/serial/by-id", root / "dev"};
        fs::create_directories(roots.sysClassTty);
        fs::create_directories(roots.dev);
    }

    void TearDown() override { fs::remove_all(root); }

    // The terminal's sysfs folder, its device (a folder elsewhere, linked
    // as sysfs links it) and its node.
    void Add(const Tty& tty) {
        const fs::path folder = roots.sysClassTty / tty.name;
        fs::create_directories(folder);
        if (tty.device) {
            const fs::path device = root / "sys/devices" / tty.name;
            fs::create_directories(device);
            fs::create_directory_symlink(device, folder / "device");
        }
        if (tty.type) std::ofstream(folder / "type") << *tty.type << '\n';
        std::ofstream(roots.dev / tty.name).put('\0');
    }

    // Relative, as udev makes them.
    void Add(const ByIdLink& link) {
        fs::create_symlink(fs::path("../..") / link.target, roots.serialById / link.name);
    }

    Listed ListedNow() const {
        Listed listed;
        for (const ListedPort& port : ListTtyPorts(roots)) {
            const fs::path path(port.path);
            EXPECT_EQ(path.parent_path(), roots.dev) << port.path;
            listed.emplace_back(path.filename().string(), port.description);
        }
        return listed;
    }

    fs::path root;
    TtyRoots roots;
};

TEST_P(TtyPortList, ListsTheSerialPortsWithTheirByIdNames) {
    for (const Tty& tty : GetParam().ttys) Add(tty);
    if (GetParam().byId) {
        fs::create_directories(roots.serialById);
        for (const ByIdLink& link : *GetParam().byId) Add(link);
    }
    EXPECT_EQ(ListedNow(), GetParam().listed);
}

const std::string Ftdi = "usb-FTDI_FT232R_USB_UART_A10K2B3C-if00-port0";
const std::string Arduino = "usb-Arduino__www.arduino.cc__0043_75833353035351D0E1A1-if00";

INSTANTIATE_TEST_SUITE_P(
    Trees, TtyPortList,
    testing::Values(
        TtyCase{"usb_converter_named_by_id", {{"ttyUSB0"}}, {{{Ftdi, "ttyUSB0"}}}, {{"ttyUSB0", Ftdi}}},
        TtyCase{"each_port_its_own_name",
                {{"ttyUSB0"}, {"ttyACM0"}, {"ttyUSB1"}},
                {{{Ftdi, "ttyUSB1"}, {Arduino, "ttyACM0"}}},
                {{"ttyACM0", Arduino}, {"ttyUSB0", ""}, {"ttyUSB1", Ftdi}}},
        TtyCase{"no_by_id_folder", {{"ttyACM0"}, {"ttyUSB0"}}, std::nullopt, {{"ttyACM0", ""}, {"ttyUSB0", ""}}},
        TtyCase{"by_id_link_to_a_missing_node", {{"ttyUSB0"}}, {{{Ftdi, "ttyUSB7"}}}, {{"ttyUSB0", ""}}},
        TtyCase{"every_kind",
                {{"ttyS0", true, 4}, {"ttyUSB0"}, {"ttyACM0"}, {"ttyAMA0"}, {"rfcomm0"}},
                std::nullopt,
                {{"rfcomm0", ""}, {"ttyACM0", ""}, {"ttyAMA0", ""}, {"ttyS0", ""}, {"ttyUSB0", ""}}},
        TtyCase{"without_a_device_no_port",
                {{"ttyS0", false, 4}, {"ttyUSB0", false}, {"ttyACM3", false}},
                std::nullopt,
                {}},
        TtyCase{"ttyS_by_its_port_type",
                {{"ttyS0", true, 4}, {"ttyS1", true, 0}, {"ttyS2", true, std::nullopt}, {"ttyS3", true, 17}},
                std::nullopt,
                {{"ttyS0", ""}, {"ttyS3", ""}}},
        TtyCase{"other_terminals_are_no_ports",
                {{"tty0"}, {"tty1"}, {"console"}, {"ptmx"}, {"ttySAC0"}, {"ttyUSB"}, {"ttyUSBx1"}, {"rfcomm"}},
                std::nullopt,
                {}},
        TtyCase{"by_kind_then_number",
                {{"ttyUSB10"}, {"ttyS10", true, 4}, {"ttyUSB2"}, {"ttyS1", true, 4}, {"ttyACM0"}, {"ttyS2", true, 4}},
                std::nullopt,
                {{"ttyACM0", ""}, {"ttyS1", ""}, {"ttyS2", ""}, {"ttyS10", ""}, {"ttyUSB2", ""}, {"ttyUSB10", ""}}}),
    ByName{});

TEST(TtyPortListMissing, NoFoldersListNothing) {
    const fs::path nowhere = "/nonexistent/vq8-tty";
    EXPECT_TRUE(ListTtyPorts({nowhere / "sys/class/tty", nowhere / "dev/serial/by-id", nowhere / "dev"}).empty());
}

}  // namespace
