#include "tests/e2e/support/exchange_folder.h"

#include "tests/e2e/support/wine_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

ExchangeFolder::ExchangeFolder() {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    for (char& c : name) {
        if (c == '/') c = '.';
    }
    folder = SourceRoot() + "/build/e2e-files/" + name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
}

std::string ExchangeFolder::LinuxPath(const std::string& name) const {
    return folder + "/" + name;
}

std::string ExchangeFolder::WinePath(const std::string& name) const {
    std::string path = "Z:" + LinuxPath(name);
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path;
}

void ExchangeFolder::Write(const std::string& name, const std::string& content) const {
    std::ofstream(LinuxPath(name), std::ios::binary) << content;
}

std::optional<std::string> ExchangeFolder::Read(const std::string& name) const {
    std::ifstream file(LinuxPath(name), std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

std::optional<std::string> ExchangeFolder::WaitFor(const std::string& name, const std::string& unlike,
                                                   std::chrono::milliseconds deadline) const {
    const auto end = std::chrono::steady_clock::now() + deadline;
    std::optional<std::string> last;
    while (std::chrono::steady_clock::now() < end) {
        std::optional<std::string> now = Read(name);
        if (now && last && *now == *last && !now->empty() && *now != unlike) return now;
        last = now;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return Read(name);
}

std::string ExchangeFolder::Names() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : " ") + name;
    return list;
}
