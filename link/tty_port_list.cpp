/*
 * Lists the serial terminals of a Linux system from sysfs and directory entries, without opening a
 * device node. Names are filtered by kind and number, then by what sysfs holds for the device,
 * sorted, and turned into node paths. Each path gets as its description the name of a by-id link
 * that leads to the same node, or none. Folder errors are not reported: they only make the list
 * shorter or empty.
 */
#include "link/tty_port_list.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <utility>

namespace fs = std::filesystem;

namespace {

// A serial terminal's name with its kind and number: ttyUSB10 is "ttyUSB", 10.
struct SerialName {
    std::string kind;
    std::uint32_t number{};
    std::string name;
};

constexpr std::array<std::string_view, 5> SerialKinds{"ttyS", "ttyUSB", "ttyACM", "ttyAMA", "rfcomm"};
constexpr std::size_t MaxDigits = 9;  // fits std::uint32_t

std::optional<SerialName> SerialNameOf(const std::string& name) {
    for (std::string_view kind : SerialKinds) {
        if (name.compare(0, kind.size(), kind) != 0) continue;
        const std::string digits = name.substr(kind.size());
        if (digits.empty() || digits.size() > MaxDigits ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            continue;  // ttySAC0 is no ttyS
        }
        // std::stoul cannot throw here, as the text is one to nine digits, at most 999999999.
        return SerialName{std::string(kind), static_cast<std::uint32_t>(std::stoul(digits)), name};
    }
    return std::nullopt;
}

// Read from sysfs rather than by TIOCGSERIAL on the node: opening a serial
// port raises its DTR and RTS and needs the dialout group.
bool HasPortType(const fs::path& tty) {
    std::ifstream file(tty / "type");
    int type = 0;
    // A file that is missing or holds no number counts like type 0: not a port.
    return (file >> type) && type != 0;
}

bool IsSerialPort(const fs::path& tty, const SerialName& name) {
    std::error_code error;
    if (!fs::exists(tty / "device", error)) return false;
    return name.kind != "ttyS" || HasPortType(tty);
}

// The names in `folder`, sorted, each with its path.
std::vector<std::pair<std::string, fs::path>> SortedEntries(const fs::path& folder) {
    std::vector<std::pair<std::string, fs::path>> entries;
    std::error_code error;
    // The error_code forms keep a missing folder from throwing; an error ends the loop with the
    // entries read so far.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        entries.emplace_back(it->path().filename().string(), it->path());
    }
    // Directory order is unspecified; sorting makes the link that DescriptionOf finds first the
    // same on each run.
    std::sort(entries.begin(), entries.end());
    return entries;
}

std::string DescriptionOf(const fs::path& node, const std::vector<std::pair<std::string, fs::path>>& byId) {
    for (const auto& [name, link] : byId) {
        std::error_code error;
        // Follows the symbolic link and compares the files themselves, not their paths. A dangling
        // link is passed over.
        if (fs::equivalent(link, node, error) && !error) return name;
    }
    return {};
}

}  // namespace

std::vector<ListedPort> ListTtyPorts(const TtyRoots& roots) {
    std::vector<SerialName> found;
    for (const auto& [name, tty] : SortedEntries(roots.sysClassTty)) {
        const std::optional<SerialName> serial = SerialNameOf(name);
        if (serial && IsSerialPort(tty, *serial)) found.push_back(*serial);
    }
    std::sort(found.begin(), found.end(), [](const SerialName& a, const SerialName& b) {
        // Comparing the number as a number puts ttyUSB2 before ttyUSB10; the name settles ties
        // such as ttyS1 and ttyS01.
        return std::tie(a.kind, a.number, a.name) < std::tie(b.kind, b.number, b.name);
    });
    const auto byId = SortedEntries(roots.serialById);
    std::vector<ListedPort> ports;
    for (const SerialName& serial : found) {
        const fs::path node = roots.dev / serial.name;
        ports.push_back({node.string(), DescriptionOf(node, byId)});
    }
    return ports;
}
