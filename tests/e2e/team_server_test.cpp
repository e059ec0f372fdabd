// The history on the team's PostgreSQL server end to end: the real program
// under Wine, its settings made in the prefix as its dialog keeps them,
// uploads each event it keeps to a private server read back here; two
// laptops (two prefixes) share it; a
// stopped server gets everything once and in order when it is back, a wrong
// password is told once after one login, a hung server never holds the
// window up, a server that falls silent in mid-upload is told within 20 s
// and never holds the tool's end, a connection in clear is warned about
// over the status bar's history part, and the password never lies in the
// prefix's registry as text.
// The server is set up as the user guide says, and the tool connects as it
// says: TLS, the certificate checked against the CA's file (a Linux path:
// under Wine the driver runs on the Linux side, odbc32 hands it the calls).
#include "tests/e2e/dialog_session.h"
#include "tests/e2e/support/exchange_folder.h"
#include "tests/e2e/support/com_port_link.h"
#include "tests/e2e/support/driver_client.h"
#include "tests/e2e/support/wine_process.h"
#include "sim/simulator.h"
#include "tests/support/postgres_server.h"
#include "tests/support/waiting_writes.h"
#include "history/connection_check.h"
#include "history/history_schema.h"
#include "history/sqlite_history_store.h"
#include "resources/resource_ids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr const char* ServerCaption = "History team server";
constexpr const char* UpToDate = "History: team server, up to date";
constexpr const char* Offline = R"(History: \d+ events? waiting for the server \(offline since \d\d:\d\d\))";
constexpr const char* Refusal = "password authentication failed for user \"tech1\"";

class TeamServerTest : public DialogSession {
protected:
    // The tool starts on a file of this case's folder and the case's server.
    std::string PrepareProgram() override {
        EXPECT_TRUE(server.Running() && server.StartErrors().empty()) << server.StartErrors();
        database = server.CreateCaseDatabase();
        EXPECT_FALSE(database.empty());
        setenv("ODBCSYSINI", server.OdbcDriverList().c_str(), 1);
        refusedBefore = server.LogLinesWith(Refusal);
        EXPECT_EQ(driver->Command("historyfile " + files.WinePath("history.sqlite")), "ok");
        EXPECT_EQ(driver->Command("historyserver " + password + " " + ConnectionString(server.Port())), "ok");
        return DialogSession::PrepareProgram();
    }
    void TearDown() override {
        // A case that paused the server: the tool's end and the next case meet it running.
        server.Resume();
        driver->Command("historyfile");
        driver->Command("historyserver");
        DialogSession::TearDown();
    }

    // `checked`: TLS with the server's certificate checked, as the user guide connects; else in clear.
    std::string ConnectionString(int serverPort, bool checked = true) const {
        return "Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=" + std::to_string(serverPort) + ";Database=" + database +
               ";Uid=tech1;" +
               (checked ? "SSLmode=verify-full;pqopt={sslrootcert=" + server.CertificateAuthority() + "};" : "");
    }
    std::string HistoryTip() { return Ask(std::string("tooltip ") + MainField::StatusBar + " 3"); }

    // The server's rows for `sql`, one line each; waits until they are `rows`.
    testing::AssertionResult WaitForRows(const std::string& sql, const std::string& rows) {
        const auto end = std::chrono::steady_clock::now() + 30s;
        std::string last;
        for (;;) {
            last = server.Sql(sql, database).rows;
            if (last == rows) return testing::AssertionSuccess();
            if (std::chrono::steady_clock::now() > end) {
                return testing::AssertionFailure() << "the server holds \"" << last << "\", not \"" << rows << "\"";
            }
            std::this_thread::sleep_for(100ms);
        }
    }

    // Writes the offset; `shown` is the echo as the field shows it.
    void WriteOffset(const std::string& value, const std::string& shown) {
        ASSERT_TRUE(UseMainWindow());
        ASSERT_TRUE(Ok(std::string("settext ") + MainField::Offset + " " + value));
        ASSERT_TRUE(Ok(std::string("click ") + MainField::WriteOffset));
        ASSERT_TRUE(WaitForText(MainField::Offset, shown));
    }

    PostgresServer& server = PostgresServer::Shared();
    ExchangeFolder files;
    std::string database;
    std::string password = server.Password("tech1");
    int refusedBefore = 0;
};

constexpr const char* WritesSql = "SELECT value_name, asked, confirmed, started_by FROM write_event ORDER BY id";

TEST_F(TeamServerTest, AConnectAndAWriteReachTheServer) {
    Connect();
    WriteOffset("1.25", "1.250");
    EXPECT_TRUE(WaitForRows("SELECT serial_number, identity, user_name <> '' FROM visit", "100001|VQ8|t"));
    EXPECT_TRUE(WaitForRows(WritesSql, "offset|1.25|1|Write button"));
    EXPECT_TRUE(WaitForStatusTip(3, UpToDate)) << "encrypted: the whole text, no warning";
}

// Allowed, but said once in the tooltip of the history's part, with no message.
class InClearTest : public TeamServerTest {
protected:
    std::string PrepareProgram() override {
        const std::string program = TeamServerTest::PrepareProgram();
        EXPECT_EQ(driver->Command("historyserver " + password + " " + ConnectionString(server.Port(), false)), "ok");
        return program;
    }
};

TEST_F(InClearTest, AConnectionInClearIsWarnedAboutInTheTooltip) {
    Connect();
    ASSERT_TRUE(WaitForStatusTip(3, std::string(UpToDate) + "\\. .*"));
    EXPECT_EQ(HistoryTip(), std::string(UpToDate) + ". " + UnencryptedLinkWarning());
    EXPECT_EQ(Ask(std::string("count ") + ServerCaption), "0") << "no message";
    EXPECT_TRUE(WaitForRows("SELECT count(*) FROM visit", "1"));
}

// The history window reads the whole team's history from the server while
// it answers (here another laptop's visit), and this PC's file otherwise.
TEST_F(TeamServerTest, TheHistoryWindowShowsTheTeamWhileTheServerAnswers) {
    Connect();
    ASSERT_TRUE(WaitForStatusTip(3, UpToDate));
    ASSERT_EQ(server.Sql("INSERT INTO visit (at_utc, utc_offset_minutes, user_name, computer, port, serial_number,"
                         " identity, event_id) VALUES ('2026-12-20T08:00:00Z', 60, 'tech2', 'LAPTOP-2', 'COM3',"
                         " 200002, 'VQ8', gen_random_uuid()::text)",
                         database)
                  .status,
              0);
    const auto openHistory = [this] {
        ASSERT_TRUE(UseMainWindow());
        ASSERT_TRUE(Ok("keys ctrl+h"));
        ASSERT_TRUE(Ok("window History"));
    };
    openHistory();
    EXPECT_EQ(Text("id:110"), "The team's history on the server: every technician's events.");
    EXPECT_EQ(Ask("listcount id:101"), "2") << "this laptop's transmitter and the other's";
    ASSERT_TRUE(Ok("close"));
    ASSERT_TRUE(server.Stop());
    WriteOffset("1.1", "1.100");
    EXPECT_TRUE(WaitForStatusTip(3, Offline, 30s));
    openHistory();
    EXPECT_EQ(Text("id:110"), "This PC's history, " + files.WinePath("history.sqlite") +
                                  ": the team server cannot be reached now.");
    EXPECT_EQ(Ask("listcount id:101"), "1");
    ASSERT_TRUE(Ok("close"));
    ASSERT_TRUE(server.Restart());
}

// A server that falls silent while the uploader has nothing to hand over
// (up to date, so it asks the server nothing): the history window's read
// is given up on after 10 s, and the window shows this PC's file instead.
TEST_F(TeamServerTest, TheHistoryWindowGivesUpOnASilentServerAndShowsTheFile) {
    Connect();
    ASSERT_TRUE(WaitForStatusTip(3, UpToDate));
    ASSERT_EQ(server.Sql("INSERT INTO visit (at_utc, utc_offset_minutes, user_name, computer, port, serial_number,"
                         " identity, event_id) VALUES ('2026-12-20T08:00:00Z', 60, 'tech2', 'LAPTOP-2', 'COM3',"
                         " 200002, 'VQ8', gen_random_uuid()::text)",
                         database)
                  .status,
              0);
    const std::string history = "command " + std::to_string(HistoryWindowCommand);
    ASSERT_TRUE(UseMainWindow());
    ASSERT_TRUE(Ok(history));
    ASSERT_TRUE(Ok("window History"));
    EXPECT_EQ(Text("id:110"), "The team's history on the server: every technician's events.");
    EXPECT_EQ(Ask("listcount id:101"), "2");
    ASSERT_TRUE(Ok("close"));
    ASSERT_TRUE(server.Pause());
    ASSERT_TRUE(UseMainWindow());
    ASSERT_TRUE(Ok(history));
    ASSERT_TRUE(Ok("window History"));
    EXPECT_TRUE(WaitForText("id:110",
                            "This PC's history, " + files.WinePath("history.sqlite") +
                                ": the team server cannot be reached now.",
                            60s));
    EXPECT_EQ(Ask("listcount id:101"), "1");
    EXPECT_TRUE(Ok("alive"));
    ASSERT_TRUE(server.Resume());
}

TEST_F(TeamServerTest, EventsMadeWhileTheServerIsStoppedArriveOnceInOrder) {
    Connect();
    ASSERT_TRUE(WaitForStatusTip(3, UpToDate));
    ASSERT_TRUE(server.Stop());
    WriteOffset("1.1", "1.100");
    WriteOffset("1.2", "1.200");
    EXPECT_TRUE(WaitForStatusTip(3, Offline, 30s));
    EXPECT_TRUE(WaitForStatus(3, R"(History: \d+ waiting)")) << "the part's short form";
    ASSERT_TRUE(server.Restart());
    // The next event wakes the uploader before its next try of its own.
    WriteOffset("1.3", "1.300");
    EXPECT_TRUE(WaitForRows(WritesSql, "offset|1.1|1|Write button\noffset|1.2|1|Write button\n"
                                       "offset|1.3|1|Write button"));
    EXPECT_TRUE(WaitForRows("SELECT count(*), count(DISTINCT event_id) FROM visit", "1|1"));
    EXPECT_TRUE(WaitForStatusTip(3, UpToDate));
}

// A second laptop: the tool in another prefix of the pool, on a transmitter
// of its own (200002), its own history file and the case's server; its
// prefix's history settings the default again when it ends.
class SecondLaptop {
public:
    SecondLaptop(const std::string& historyFile, const std::string& password, const std::string& connection)
        : place(TakeAnotherWinePrefix()) {
        if (!device.SetValue("serial", "200002") || !device.Start()) return;
        const InWinePrefix in(place);
        driver = std::make_unique<DriverClient>();
        if (driver->Command("ports COM5", 30s) != "ok" || driver->Command("historyfile " + historyFile) != "ok" ||
            driver->Command("historyserver " + password + " " + connection) != "ok") {
            return;
        }
        port = std::make_unique<ComPortLink>("COM5", device.SlavePath());
        if (!port->Ready()) return;
        tool = std::make_unique<WineProcess>(WindowsBuildDir() + "/vq8config.exe");
        started = driver->Command("window VQ8 config", 30s) == "ok";
    }
    ~SecondLaptop() {
        if (driver == nullptr) return;
        if (tool != nullptr && tool->Running()) {
            driver->Command("window VQ8 config", 5s);
            driver->Command("close");
            if (!tool->Wait(10s).has_value()) tool->Kill();
        }
        driver->Command("historyfile");
        driver->Command("historyserver");
    }

    bool Started() const { return started; }
    std::string Command(const std::string& line) { return driver->Command(line); }
    // Waits until the history's part of the status bar holds `text` in its tooltip (its whole text).
    bool WaitForHistoryStatus(const std::string& text) {
        const auto end = std::chrono::steady_clock::now() + 30s;
        while (std::chrono::steady_clock::now() < end) {
            if (driver->Command("window VQ8 config") == "ok" &&
                driver->Command(std::string("tooltip ") + MainField::StatusBar + " 3").find(text) != std::string::npos) {
                return true;
            }
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }

private:
    WinePrefixPlace place;
    sim::Simulator device;
    std::unique_ptr<DriverClient> driver;
    std::unique_ptr<ComPortLink> port;
    std::unique_ptr<WineProcess> tool;
    bool started = false;
};

// Two laptops upload to one server, and each one's history window shows
// both transmitters: its own and the other's.
TEST_F(TeamServerTest, TwoLaptopsShareOneServerAndEachShowsBoth) {
    SecondLaptop other(files.WinePath("laptop2.sqlite"), password, ConnectionString(server.Port()));
    ASSERT_TRUE(other.Started());
    Connect();
    ASSERT_EQ(other.Command(std::string("select ") + MainField::PortList + " COM5").rfind("ok", 0), 0u);
    EXPECT_TRUE(WaitForRows("SELECT serial_number, count(DISTINCT event_id) FROM visit GROUP BY serial_number"
                            " ORDER BY serial_number",
                            "100001|1\n200002|1"));
    ASSERT_TRUE(WaitForStatusTip(3, UpToDate));
    ASSERT_TRUE(other.WaitForHistoryStatus(UpToDate));
    const std::string history = "command " + std::to_string(HistoryWindowCommand);
    ASSERT_TRUE(UseMainWindow());
    ASSERT_TRUE(Ok(history));
    ASSERT_TRUE(Ok("window History"));
    EXPECT_EQ(Ask("listcount id:101"), "2") << "this laptop";
    ASSERT_EQ(other.Command(history), "ok");
    ASSERT_EQ(other.Command("window History"), "ok");
    EXPECT_EQ(other.Command("listcount id:101"), "ok 2") << "the other laptop";
}

// The server killed while the tool hands over 200 events that waited in
// its file, then started again: each event reaches it exactly once.
class KilledInMidUploadTest : public TeamServerTest {
protected:
    std::string PrepareProgram() override {
        SqliteHistoryStore local;
        EXPECT_TRUE(local.Open(files.LinuxPath("history.sqlite")).ok);
        EXPECT_TRUE(AddWaitingWrites(local, Waiting, 4711));
        for (const WriteEventRecord& write : local.Writes(4711)) ids.push_back(write.place.eventId);
        std::sort(ids.begin(), ids.end());
        return TeamServerTest::PrepareProgram();
    }
    int Writes() { return std::atoi(server.Sql("SELECT count(*) FROM write_event", database).rows.c_str()); }

    static constexpr int Waiting = 200;
    std::vector<std::string> ids;
};

TEST_F(KilledInMidUploadTest, GetsEachEventExactlyOnce) {
    ASSERT_EQ(ids.size(), static_cast<std::size_t>(Waiting));
    const auto end = std::chrono::steady_clock::now() + 30s;
    int before = 0;
    while ((before = Writes()) == 0 && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(5ms);
    ASSERT_TRUE(server.Kill());
    ASSERT_GT(before, 0) << "the upload never began";
    ASSERT_LT(before, Waiting) << "the upload was over before the kill";
    EXPECT_TRUE(WaitForStatusTip(3, Offline, 30s));
    ASSERT_TRUE(server.Restart());
    // The visit of a connect wakes the uploader before its next try of its own.
    Connect();
    EXPECT_TRUE(WaitForRows("SELECT count(*), count(DISTINCT event_id) FROM write_event", "200|200"));
    std::string listed;
    for (const std::string& id : ids) listed += (listed.empty() ? "" : "\n") + id;
    EXPECT_EQ(server.Sql("SELECT event_id FROM write_event ORDER BY event_id", database).rows, listed);
    EXPECT_TRUE(WaitForStatusTip(3, UpToDate));
}

// The server's processes stopped (SIGSTOP, as a hung host or a cut VPN
// looks: the system still takes the bytes, nothing answers) while the tool
// hands over the 200 events that waited in its file.
class SilentInMidUploadTest : public KilledInMidUploadTest {
protected:
    // Pauses the server once the first events are on it, not all; the time of the pause.
    std::chrono::system_clock::time_point PauseOnceTheUploadBegan() {
        const auto end = std::chrono::steady_clock::now() + 30s;
        int before = 0;
        while ((before = Writes()) == 0 && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(5ms);
        EXPECT_TRUE(server.Pause());
        const auto paused = std::chrono::system_clock::now();
        EXPECT_GT(before, 0) << "the upload never began";
        EXPECT_LT(before, Waiting) << "the upload was over before the pause";
        return paused;
    }

    // The event ids that the file notes as on the server.
    std::vector<std::string> NotedAsUploaded() {
        SqliteHistoryStore local;
        EXPECT_TRUE(local.Open(files.LinuxPath("history.sqlite")).ok);
        std::vector<std::string> waiting;
        for (const WaitingEvent& event : local.WaitingEvents(Waiting)) waiting.push_back(event.eventId);
        std::sort(waiting.begin(), waiting.end());
        std::vector<std::string> noted;
        std::set_difference(ids.begin(), ids.end(), waiting.begin(), waiting.end(), std::back_inserter(noted));
        return noted;
    }

    std::vector<std::string> OnTheServer() {
        std::vector<std::string> held;
        std::istringstream rows(server.Sql("SELECT event_id FROM write_event ORDER BY event_id", database).rows);
        for (std::string id; std::getline(rows, id);) held.push_back(id);
        return held;
    }

    testing::AssertionResult EachEventOnceOnTheServer() {
        if (testing::AssertionResult rows = WaitForRows("SELECT count(*), count(DISTINCT event_id) FROM write_event",
                                                        std::to_string(Waiting) + "|" + std::to_string(Waiting));
            !rows) {
            return rows;
        }
        if (OnTheServer() != ids) return testing::AssertionFailure() << "the server holds other events than the file";
        return testing::AssertionSuccess();
    }
};

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Closing the window gives up on the upload: the process ends within 2 s
// whatever the server does, the file notes only what the server confirmed,
// and the next start hands over the rest, each event once.
TEST_F(SilentInMidUploadTest, TheToolEndsAndTheNextStartHandsEachEventOnce) {
    PauseOnceTheUploadBegan();
    ASSERT_TRUE(UseMainWindow());
    const auto closed = std::chrono::steady_clock::now();
    ASSERT_TRUE(Ok("close"));
    const std::optional<int> ended = tool->Wait(60s);
    const double seconds = SecondsSince(closed);
    RecordProperty("seconds_to_the_end", std::to_string(seconds));
    std::printf("the tool ended %.3f s after its close, the server silent\n", seconds);
    ASSERT_TRUE(ended.has_value()) << "the tool still runs";
    EXPECT_EQ(*ended, 0);
    EXPECT_LT(seconds, 2.0) << "the tool must end within 2 s of its close, whatever the server does";
    ASSERT_TRUE(server.Resume());
    const std::vector<std::string> noted = NotedAsUploaded();
    const std::vector<std::string> held = OnTheServer();
    EXPECT_TRUE(std::includes(held.begin(), held.end(), noted.begin(), noted.end()))
        << "the file notes events the server does not hold";
    EXPECT_LT(noted.size(), ids.size());
    tool = std::make_unique<WineProcess>(WindowsBuildDir() + "/vq8config.exe");
    ASSERT_TRUE(UseMainWindow());
    EXPECT_TRUE(EachEventOnceOnTheServer());
    EXPECT_TRUE(WaitForStatusTip(3, UpToDate));
}

// The local clock's "HH:MM" at `time`.
std::string ClockAt(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[8];
    std::strftime(text, sizeof text, "%H:%M", &local);
    return text;
}

// A server that stops answering in mid-upload is told within 20 s: the
// events wait, since the minute it went silent; once it answers, the next
// try (woken by a connect's visit) hands over the rest, each event once.
TEST_F(SilentInMidUploadTest, IsToldWithin20SecondsAndTheNextTryHandsOverTheRest) {
    const auto paused = PauseOnceTheUploadBegan();
    const auto pausedHere = std::chrono::steady_clock::now();
    const testing::AssertionResult told = WaitForStatusTip(3, Offline, 20s);
    const double seconds = SecondsSince(pausedHere);
    RecordProperty("seconds_to_the_status", std::to_string(seconds));
    std::printf("the status bar told the silence %.3f s after the pause\n", seconds);
    EXPECT_TRUE(told) << "within 20 s of the server's silence";
    const std::string shown = StatusTip(3);
    const std::string since = shown.substr(shown.rfind("since ") + 6, 5);
    EXPECT_TRUE(since == ClockAt(paused - 2s) || since == ClockAt(paused + 2s)) << shown;
    ASSERT_TRUE(server.Resume());
    Connect();
    EXPECT_TRUE(EachEventOnceOnTheServer());
    EXPECT_TRUE(WaitForStatusTip(3, UpToDate));
}

// File > History database...: Test connection on the case's server, and
// OK refusing a connection string it cannot read, the dialog left open.
TEST_F(TeamServerTest, TheDialogTestsTheConnectionAndRefusesAWrongString) {
    const auto item = [](int id) { return "id:" + std::to_string(id); };
    ASSERT_TRUE(UseMainWindow());
    ASSERT_TRUE(Ok("command " + std::to_string(HistoryDatabaseCommand)));
    ASSERT_TRUE(Ok("dialog History database"));
    EXPECT_EQ(Text(item(HistoryServerItem).c_str()), ConnectionString(server.Port()));
    ASSERT_TRUE(Ok("settext " + item(HistoryPasswordItem) + " " + password));
    ASSERT_TRUE(Ok("click " + item(HistoryTestItem)));
    EXPECT_TRUE(WaitForText(item(HistoryTestResultItem),
                            "Connected: the server holds the history (version " + std::to_string(HistorySchemaVersion) +
                                "); this login can only add. The connection is encrypted (TLSv1.3) and the server's "
                                "certificate was checked: issued for 127.0.0.1 by the CA in " +
                                server.CertificateAuthority() + "."));
    ASSERT_TRUE(Ok("settext " + item(HistoryPasswordItem) + " not-the-password"));
    ASSERT_TRUE(Ok("click " + item(HistoryTestItem)));
    EXPECT_TRUE(WaitForText(item(HistoryTestResultItem),
                            "Not connected: the server refused the user name or the password"));
    ASSERT_TRUE(Ok("settext " + item(HistoryServerItem) + " Driver={PostgreSQL Unicode;Server=db"));
    ASSERT_TRUE(Ok("postclick id:1"));
    ASSERT_TRUE(Ok("box History database"));
    EXPECT_EQ(Ask("text id:65535").rfind("The connection string is wrong: ", 0), 0u) << Ask("text id:65535");
    ASSERT_TRUE(Ok("dismiss"));
    ASSERT_TRUE(Ok("dialog History database")) << "still open: nothing kept";
    ASSERT_TRUE(Ok("key 27"));
    ASSERT_TRUE(Ok("gone History database"));
    ASSERT_TRUE(UseMainWindow());
    Connect();
    EXPECT_TRUE(WaitForRows("SELECT count(*) FROM visit", "1")) << "the server kept as it was";
}

class WrongPasswordTest : public TeamServerTest {
protected:
    std::string PrepareProgram() override {
        password = "not-the-password";
        return TeamServerTest::PrepareProgram();
    }
};

TEST_F(WrongPasswordTest, IsToldOnceAfterOneLogin) {
    ASSERT_TRUE(Ok(std::string("box ") + ServerCaption));
    EXPECT_NE(Ask("text id:65535").find("refused the user name or the password"), std::string::npos);
    ASSERT_TRUE(Ok("dismiss"));
    Connect();
    WriteOffset("1.25", "1.250");
    EXPECT_TRUE(WaitForStatusTip(3, "History: \\d+ events? waiting, the server refused the login"));
    EXPECT_TRUE(WaitForStatus(3, "History: login refused")) << "the part's short form";
    ASSERT_TRUE(UseMainWindow());
    EXPECT_EQ(Ask(std::string("count ") + ServerCaption), "0") << "one message";
    EXPECT_EQ(server.LogLinesWith(Refusal), refusedBefore + 1) << "one login attempt";
}

class HungServerTest : public TeamServerTest {
protected:
    std::string PrepareProgram() override {
        const std::string program = TeamServerTest::PrepareProgram();
        EXPECT_EQ(driver->Command("historyserver " + password + " " + ConnectionString(listener.Port())), "ok");
        return program;
    }
    SilentListener listener;
};

TEST_F(HungServerTest, TheWindowStaysResponsiveAndSaysWaiting) {
    ASSERT_TRUE(UseMainWindow());
    EXPECT_TRUE(Ok("alive")) << "while the login waits";
    Connect();
    EXPECT_TRUE(Ok("alive"));
    EXPECT_TRUE(WaitForStatusTip(3, R"(History: \d+ events? waiting for the server.*)", 6s));
}

// Wine writes the registry to user.reg some seconds after a change.
std::string UserRegistryOnceItHolds(const std::string& valueName) {
    const auto end = std::chrono::steady_clock::now() + 90s;
    for (;;) {
        std::ifstream file(WinePrefix() + "/user.reg", std::ios::binary);
        std::string text;
        std::getline(file, text, '\0');  // the whole text: it holds no NUL
        if (text.find(valueName) != std::string::npos || std::chrono::steady_clock::now() > end) return text;
        std::this_thread::sleep_for(500ms);
    }
}

// The bytes as user.reg writes a REG_BINARY: "74,00,65,00".
std::string HexOf(const std::string& bytes) {
    std::ostringstream hex;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        hex << (hex.tellp() > 0 ? "," : "") << std::hex << (byte < 16 ? "0" : "") << static_cast<int>(byte);
    }
    return hex.str();
}

TEST_F(TeamServerTest, ThePasswordIsNotInThePrefixsRegistry) {
    const std::string registry = UserRegistryOnceItHolds("History server password");
    ASSERT_NE(registry.find("\"History server password\"=hex:"), std::string::npos) << "kept as REG_BINARY";
    std::string utf16;
    for (const char c : password) utf16 += std::string{c, '\0'};
    for (const std::string& form : {password, utf16, HexOf(password), HexOf(utf16)}) {
        EXPECT_EQ(registry.find(form), std::string::npos) << form;
    }
}

}  // namespace

