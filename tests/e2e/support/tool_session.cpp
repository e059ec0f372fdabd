#include "tests/e2e/support/tool_session.h"

#include <optional>

namespace {

constexpr auto StartDeadline = std::chrono::seconds(30);

}  // namespace

void ToolSession::SetUp() {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the tool's window needs an X display";
    UseFreeWinePrefix();
    ASSERT_TRUE(device.Start());
    // The driver's start makes the prefix when it is new; the port goes in after.
    driver = std::make_unique<DriverClient>();
    ASSERT_EQ(driver->Command(std::string("ports ") + Port, StartDeadline), "ok");
    // Each case starts on the default history file, whatever a case before chose.
    ASSERT_EQ(driver->Command("historyfile"), "ok");
    port = std::make_unique<ComPortLink>(Port, device.SlavePath());
    ASSERT_TRUE(port->Ready());
    const std::string program = PrepareProgram();
    if (HasFatalFailure()) return;
    tool = std::make_unique<WineProcess>(program);
    const auto started = std::chrono::steady_clock::now();
    const std::string answer = driver->Command(std::string("window ") + Title, StartDeadline);
    if (answer != "ok") {
        // What a window that never came needs to be told apart: the tool ended, or hangs.
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
        const std::optional<int> ended = tool->Wait(std::chrono::milliseconds(0));
        FAIL() << answer << " after " << waited.count() << " ms; the tool "
               << (ended.has_value() ? "ended with " + std::to_string(*ended) : std::string("still runs"))
               << "; the prefix's processes:\n" << PrefixProcessesText();
    }
}

void ToolSession::TearDown() {
    if (tool != nullptr && tool->Running()) {
        driver->Command(std::string("window ") + Title, std::chrono::seconds(5));
        driver->Command("close");
        if (!tool->Wait(std::chrono::seconds(10)).has_value()) tool->Kill();
    }
    driver.reset();
    tool.reset();
}

std::string ToolSession::PrepareProgram() {
    return WindowsBuildDir() + "/vq8config.exe";
}

void ToolSession::Connect() {
    ASSERT_EQ(driver->Command(std::string("select ") + MainField::PortList + " " + Port).rfind("ok", 0), 0u);
}

std::vector<DeviceRequest> ToolSession::Requests() const {
    std::vector<DeviceRequest> requests;
    for (const sim::TraceEntry& entry : device.Trace()) {
        if (entry.direction != sim::TraceDirection::Request || entry.bytes.size() < 4) continue;
        requests.push_back({entry.bytes[1], std::vector<std::uint8_t>(entry.bytes.begin() + 3, entry.bytes.end() - 1)});
    }
    return requests;
}

std::vector<int> ToolSession::RequestCodes() const {
    std::vector<int> codes;
    for (const DeviceRequest& request : Requests()) codes.push_back(request.code);
    return codes;
}

bool ToolSession::WaitForRequests(std::size_t count, std::chrono::milliseconds deadline) const {
    auto end = std::chrono::steady_clock::now() + deadline;
    std::size_t entries = device.Trace().size();
    while (Requests().size() < count) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !device.WaitForTrace(entries + 1, left)) return false;
        entries = device.Trace().size();
    }
    return true;
}

void ToolSession::Fault(const char* text) {
    auto fault = sim::ParseFault(text);
    ASSERT_TRUE(fault.has_value()) << text;
    device.AddFault(*fault);
}
