#include "tests/e2e/support/driver_client.h"

DriverClient::DriverClient() : process(WindowsBuildDir() + "/tests/vq8driver.exe") {}

std::string DriverClient::Command(const std::string& line, std::chrono::milliseconds deadline) {
    if (!process.WriteLine(line)) return "error driver gone";
    auto answer = process.ReadLine(deadline);
    return answer.has_value() ? *answer : "error timeout";
}

std::string DriverClient::Value(const std::string& line) {
    std::string answer = Command(line);
    if (answer == "ok") return "";
    if (answer.rfind("ok ", 0) == 0) return answer.substr(3);
    return "<" + answer + ">";
}
