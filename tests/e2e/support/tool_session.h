#pragma once

// The tool running under Wine against an in-process simulated transmitter:
// the simulator's terminal is COM5 of the prefix and the only port in the
// registry, the driver stands by, and the main window is up.
#include "sim/simulator.h"
#include "tests/e2e/support/com_port_link.h"
#include "tests/e2e/support/device_request.h"
#include "tests/e2e/support/driver_client.h"
#include "tests/e2e/support/main_field.h"
#include "tests/e2e/support/wine_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ToolSession : public testing::Test {
protected:
    static constexpr const char* Port = "COM5";
    static constexpr const char* Title = "VQ8 config";

    void SetUp() override;
    void TearDown() override;
    // Called once the prefix is made, before the tool starts: the program
    // to start, by its Linux path. The build's own unless a case puts it
    // elsewhere.
    virtual std::string PrepareProgram();

    // Chooses the port as a user does and waits for the connect to finish.
    void Connect();
    // The requests the device has received so far, in order.
    std::vector<DeviceRequest> Requests() const;
    std::vector<int> RequestCodes() const;
    // Waits until the device has received `count` requests in all.
    bool WaitForRequests(std::size_t count, std::chrono::milliseconds deadline = std::chrono::seconds(10)) const;
    void Fault(const char* text);

    sim::Simulator device;
    std::unique_ptr<ComPortLink> port;
    std::unique_ptr<DriverClient> driver;
    std::unique_ptr<WineProcess> tool;
};
