#include "tests/support/postgres_server.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "tests/support/piped_child.h"

namespace {

const std::string ServerScript = VQ8_SOURCE_DIR "/tools/lib/postgres.sh";

// Reads a child's output and errors into the strings until `done` holds
// for the output or both end; false at the deadline.
template <typename Done>
bool ReadChild(const PipedChild& child, std::string& output, std::string& errors, Done done,
               std::chrono::seconds deadline = std::chrono::seconds(120)) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    std::array<int, 2> fds{child.output, child.errors};
    while (!done(output)) {
        std::vector<pollfd> entries;
        for (int fd : fds) {
            if (fd >= 0) entries.push_back({fd, POLLIN, 0});
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (entries.empty() || left.count() <= 0) return false;
        if (poll(entries.data(), entries.size(), static_cast<int>(left.count())) <= 0) return false;
        for (const pollfd& entry : entries) {
            if (entry.revents == 0) continue;
            std::array<char, 4096> buffer{};
            const ssize_t n = read(entry.fd, buffer.data(), buffer.size());
            std::string& text = entry.fd == child.output ? output : errors;
            if (n > 0) {
                text.append(buffer.data(), static_cast<size_t>(n));
                continue;
            }
            for (int& fd : fds) {
                if (fd == entry.fd) fd = -1;
            }
        }
    }
    return true;
}

// Runs a program to its end: its exit status (-1 when it did not exit), output and errors.
SqlResult Run(const std::string& path, std::vector<std::string> arguments) {
    const PipedChild child = SpawnPiped(path.c_str(), std::move(arguments));
    SqlResult result;
    if (child.pid <= 0) return result;
    close(child.input);
    ReadChild(child, result.rows, result.errors, [](const std::string&) { return false; });
    close(child.output);
    close(child.errors);
    int status = 0;
    if (waitpid(child.pid, &status, 0) == child.pid && WIFEXITED(status)) result.status = WEXITSTATUS(status);
    return result;
}

std::string BuildFolder() { return VQ8_BUILD_DIR; }

}  // namespace

PostgresServer::PostgresServer(const std::string& name) {
    const std::string folder = BuildFolder() + "/postgres/" + name + "-" + std::to_string(getpid());
    const PipedChild guard = SpawnPiped("/bin/bash", {ServerScript, "guard", folder});
    if (guard.pid <= 0) return;
    guard_ = guard.pid;
    guard_input_ = guard.input;
    // Only this end may hold the guard's input open, not a program started later (Wine's server, say).
    fcntl(guard_input_, F_SETFD, FD_CLOEXEC);
    // server.env, then an empty line.
    std::string output;
    std::string errors;
    const bool ready = ReadChild(guard, output, errors,
                                 [](const std::string& text) { return text.find("\n\n") != std::string::npos; });
    close(guard.output);
    close(guard.errors);
    if (!ready) {
        start_errors_ = errors;
        return;
    }
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t equals = line.find('=');
        if (equals != std::string::npos) settings_[line.substr(0, equals)] = line.substr(equals + 1);
    }
    // $0 is not the script: sourced, it must not run as the program.
    if (Run("/bin/bash", {"-c", "source \"$1\" && write_odbc_drivers \"$2\"", "odbc-drivers", ServerScript,
                          OdbcDriverList()})
            .status != 0) {
        start_errors_ = "the ODBC driver list was not written";
    }
}

PostgresServer::~PostgresServer() {
    // The guard stops the server when its input ends.
    if (guard_input_ >= 0) close(guard_input_);
    if (guard_ > 0) waitpid(guard_, nullptr, 0);
}

PostgresServer& PostgresServer::Shared() {
    static PostgresServer server(program_invocation_short_name);
    return server;
}

std::string PostgresServer::Setting(const std::string& key) const {
    const auto found = settings_.find(key);
    return found == settings_.end() ? std::string() : found->second;
}

int PostgresServer::Port() const {
    const std::string port = Setting("PGPORT");
    return port.empty() ? 0 : std::stoi(port);
}

std::string PostgresServer::Password(const std::string& role) const {
    if (role == "tech1") return Setting("VQ8_PG_TECH1_PASSWORD");
    if (role == "tech2") return Setting("VQ8_PG_TECH2_PASSWORD");
    return role == SuperUser() ? SuperPassword() : std::string();
}

std::string PostgresServer::ConnectionString(const std::string& database, const std::string& user,
                                             const std::string& password) const {
    return "Driver={PostgreSQL Unicode};Server=" + Host() + ";Port=" + std::to_string(Port()) +
           ";Database=" + database + ";Uid=" + user + ";Pwd=" + password + ";";
}

SqlResult PostgresServer::SqlAs(const std::string& user, const std::string& password, const std::string& sql,
                                const std::string& database, const std::string& options) const {
    const std::string connection = "host=" + Host() + " port=" + std::to_string(Port()) +
                                   " dbname=" + (database.empty() ? Database() : database) + " user=" + user +
                                   " password=" + password +
                                   // Encrypted, as the user guide connects: libpq's default (prefer) tries
                                   // again in clear after a refused login, a second line in the log.
                                   " sslmode=require" + (options.empty() ? "" : " " + options);
    SqlResult result = Run(Setting("VQ8_PG_BIN") + "/psql",
                           {"-X", "-q", "-A", "-t", "-v", "ON_ERROR_STOP=1", "-d", connection, "-c", sql});
    if (!result.rows.empty() && result.rows.back() == '\n') result.rows.pop_back();
    return result;
}

SqlResult PostgresServer::SqlWithin(int seconds, const std::string& sql, const std::string& database) const {
    const std::string connection = "host=" + Host() + " port=" + std::to_string(Port()) +
                                   " dbname=" + (database.empty() ? Database() : database) + " user=" + SuperUser() +
                                   " password=" + SuperPassword() + " sslmode=require connect_timeout=" + std::to_string(seconds);
    SqlResult result = Run(Setting("VQ8_PG_BIN") + "/psql",
                           {"-X", "-q", "-A", "-t", "-v", "ON_ERROR_STOP=1", "-d", connection, "-c", sql});
    if (!result.rows.empty() && result.rows.back() == '\n') result.rows.pop_back();
    return result;
}

SqlResult PostgresServer::SqlFile(const std::string& path, const std::string& database) const {
    const std::string connection = "host=" + Host() + " port=" + std::to_string(Port()) + " dbname=" + database +
                                   " user=" + SuperUser() + " password=" + SuperPassword() + " sslmode=require";
    return Run(Setting("VQ8_PG_BIN") + "/psql", {"-X", "-q", "-A", "-t", "-v", "ON_ERROR_STOP=1", "-d", connection, "-f", path});
}

std::string PostgresServer::CreateCaseDatabase(Setup setup) const {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "case_";
    if (test != nullptr) name += std::string(test->test_suite_name()) + "_" + test->name();
    for (char& c : name) {
        c = std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(static_cast<unsigned char>(c)))
                                                       : '_';
    }
    return CreateDatabase(name.substr(0, 63), setup);
}

std::string PostgresServer::CreateDatabase(const std::string& name, Setup setup) const {
    if (Sql("CREATE DATABASE " + name, "postgres").status != 0) return {};
    if (setup == Setup::AsTheGuideSays) {
        const SqlResult made = SqlFile(TeamServerScript(), name);
        if (made.status != 0) {
            ADD_FAILURE() << "team-server.sql on " << name << ": " << made.errors;
            return {};
        }
    }
    return name;
}

int PostgresServer::LogLinesWith(const std::string& text) const {
    std::ifstream log(LogPath());
    if (!log) return -1;
    int count = 0;
    std::string line;
    while (std::getline(log, line)) {
        if (line.find(text) != std::string::npos) ++count;
    }
    return count;
}

int PostgresServer::Script(const std::string& command) const {
    if (!Running()) return -1;
    return Run("/bin/bash", {ServerScript, command, Folder()}).status;
}

std::vector<pid_t> PostgresServer::Processes() const {
    std::vector<pid_t> pids;
    if (!Running()) return pids;
    char* data = realpath((Folder() + "/data").c_str(), nullptr);
    if (data == nullptr) return pids;
    const std::string dataFolder = data;
    std::free(data);
    DIR* proc = opendir("/proc");
    if (proc == nullptr) return pids;
    while (const dirent* entry = readdir(proc)) {
        if (!std::isdigit(static_cast<unsigned char>(entry->d_name[0]))) continue;
        const std::string place = std::string("/proc/") + entry->d_name;
        std::array<char, 4096> exe{};
        std::array<char, 4096> cwd{};
        const ssize_t exeLength = readlink((place + "/exe").c_str(), exe.data(), exe.size() - 1);
        const ssize_t cwdLength = readlink((place + "/cwd").c_str(), cwd.data(), cwd.size() - 1);
        if (exeLength <= 0 || cwdLength <= 0) continue;
        const std::string program(exe.data(), static_cast<size_t>(exeLength));
        if (program.size() < 9 || program.compare(program.size() - 9, 9, "/postgres") != 0) continue;
        if (std::string(cwd.data(), static_cast<size_t>(cwdLength)) == dataFolder) pids.push_back(std::atoi(entry->d_name));
    }
    closedir(proc);
    return pids;
}

namespace {

// Whether /proc/PID/stat says the process is stopped (state 'T').
bool Stopped(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(stat, text);
    const size_t name = text.rfind(')');
    return name != std::string::npos && name + 2 < text.size() && text[name + 2] == 'T';
}

}  // namespace

bool PostgresServer::Signal(int signal) const {
    const std::vector<pid_t> pids = Processes();
    bool all = !pids.empty();
    for (const pid_t pid : pids) all = kill(pid, signal) == 0 && all;
    // A signal is taken when the process next runs: until each is in the state asked for.
    const bool stopping = signal == SIGSTOP;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (const pid_t pid : pids) {
        while (kill(pid, 0) == 0 && Stopped(pid) != stopping && std::chrono::steady_clock::now() < end) {
            poll(nullptr, 0, 5);
        }
        all = all && (kill(pid, 0) != 0 || Stopped(pid) == stopping);
    }
    return all;
}

SilentListener::SilentListener() {
    socket_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket_ < 0) return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (bind(socket_, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(socket_, 8) != 0 ||
        getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        return;
    }
    port_ = ntohs(address.sin_port);
}

SilentListener::~SilentListener() {
    if (socket_ >= 0) close(socket_);
}
