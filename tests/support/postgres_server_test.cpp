// The test server of tests/support/postgres_server.h against real PostgreSQL.
#include "tests/support/postgres_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

class PostgresServerTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Running()) << server.StartErrors();
        ASSERT_EQ(server.StartErrors(), "");
        database = server.CreateCaseDatabase();
        ASSERT_FALSE(database.empty());
    }

    PostgresServer& server = PostgresServer::Shared();
    std::string database;
};

// The administrator's script has made the tables, its own; a technician adds and reads, and makes nothing.
TEST_F(PostgresServerTest, TheCaseDatabaseIsSetUpAsTheGuideSays) {
    const std::string tech1 = server.Password("tech1");
    const SqlResult added = server.SqlAs("tech1", tech1,
                                         "INSERT INTO visit (at_utc, utc_offset_minutes, user_name, computer, port, event_id)"
                                         " VALUES ('2026-12-21T09:00:00Z', 60, 'M\u00fcller \u03a9 \u6c34', 'PC', 'COM5', 'e1')",
                                         database);
    ASSERT_EQ(added.status, 0) << added.errors;
    EXPECT_EQ(server.SqlAs("tech1", tech1, "SELECT user_name, current_user FROM visit", database).rows,
              "M\u00fcller \u03a9 \u6c34|tech1");
    const SqlResult made = server.SqlAs("tech1", tech1, "CREATE TABLE visits (who text)", database);
    EXPECT_NE(made.status, 0);
    EXPECT_NE(made.errors.find("permission denied for schema public"), std::string::npos) << made.errors;
    EXPECT_EQ(server.Sql("SELECT DISTINCT tableowner FROM pg_tables WHERE schemaname = 'public'", database).rows,
              server.SuperUser());
    EXPECT_EQ(server.Sql("SELECT max(version) FROM history_version", database).rows, "4");
}

TEST_F(PostgresServerTest, AnEmptyCaseDatabaseHasNoTables) {
    const std::string empty = server.CreateDatabase("empty_one", PostgresServer::Setup::Empty);
    ASSERT_FALSE(empty.empty());
    EXPECT_EQ(server.Sql("SELECT count(*) FROM pg_tables WHERE schemaname = 'public'", empty).rows, "0");
}

// TLS from the test's own CA, checked against the server's address; a connection in clear is let in too.
TEST_F(PostgresServerTest, TheServersCertificateIsIssuedByItsCaAlone) {
    const std::string sql = "SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()";
    const std::string tech1 = server.Password("tech1");
    const SqlResult checked =
        server.SqlAs("tech1", tech1, sql, database, "sslmode=verify-full sslrootcert=" + server.CertificateAuthority());
    EXPECT_EQ(checked.rows, "t") << checked.errors;
    const SqlResult wrong =
        server.SqlAs("tech1", tech1, sql, database, "sslmode=verify-full sslrootcert=" + server.WrongCertificateAuthority());
    EXPECT_NE(wrong.status, 0);
    EXPECT_NE(wrong.errors.find("certificate verify failed"), std::string::npos) << wrong.errors;
    EXPECT_EQ(server.SqlAs("tech1", tech1, sql, database, "sslmode=disable").rows, "f");
}

TEST_F(PostgresServerTest, TheDriverListNamesTheDriverOfBothArchitectures) {
    std::ifstream list(server.OdbcDriverList() + "/odbcinst.ini");
    std::string text;
    std::getline(list, text, '\0');
    EXPECT_EQ(text.rfind("[PostgreSQL Unicode]", 0), 0u) << text;
    EXPECT_NE(text.find("Driver=/usr/lib/i386-linux-gnu/odbc/psqlodbcw.so"), std::string::npos);
    EXPECT_NE(text.find("Driver64=/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so"), std::string::npos);
}

TEST_F(PostgresServerTest, WrongPasswordIsLoggedOnce) {
    const std::string refusal = "password authentication failed for user \"tech2\"";
    const int before = server.LogLinesWith(refusal);
    ASSERT_GE(before, 0);
    const SqlResult result = server.SqlAs("tech2", "wrong", "SELECT 1", database);
    EXPECT_NE(result.status, 0);
    EXPECT_NE(result.errors.find(refusal), std::string::npos) << result.errors;
    EXPECT_EQ(server.LogLinesWith(refusal), before + 1);
}

TEST_F(PostgresServerTest, EachCaseHasADatabaseOfItsOwn) {
    EXPECT_EQ(server.Sql("CREATE TABLE visits (who text)", database).status, 0);
    const SqlResult databases = server.Sql("SELECT count(*) FROM pg_database WHERE datname = '" + database + "'");
    EXPECT_EQ(databases.rows, "1");
}

TEST_F(PostgresServerTest, UnknownSqlFails) {
    const SqlResult result = server.Sql("SELECT * FROM no_such_table", database);
    EXPECT_NE(result.status, 0);
    EXPECT_NE(result.errors.find("no_such_table"), std::string::npos) << result.errors;
}

TEST_F(PostgresServerTest, KilledServerComesBackOnItsPortWithItsData) {
    ASSERT_EQ(server.Sql("CREATE TABLE kept (n int); INSERT INTO kept VALUES (7)", database).status, 0);
    const int port = server.Port();
    ASSERT_TRUE(server.Kill());
    EXPECT_NE(server.Sql("SELECT 1").status, 0);
    ASSERT_TRUE(server.Restart());
    EXPECT_EQ(server.Port(), port);
    EXPECT_EQ(server.Sql("SELECT n FROM kept", database).rows, "7");
}

TEST_F(PostgresServerTest, StoppedServerRefusesAndStartsAgain) {
    ASSERT_TRUE(server.Stop());
    EXPECT_NE(server.Sql("SELECT 1").status, 0);
    ASSERT_TRUE(server.Restart());
    EXPECT_EQ(server.Sql("SELECT 1").rows, "1");
}

// The state letter of /proc/PID/stat: 'T' for a stopped process.
char ProcessState(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(stat, text);
    const size_t name = text.rfind(')');
    return name == std::string::npos || name + 2 >= text.size() ? '?' : text[name + 2];
}

TEST_F(PostgresServerTest, PausedServerTakesNoLoginAndGoesOnWithItsDataWhenResumed) {
    ASSERT_EQ(server.Sql("CREATE TABLE kept (n int); INSERT INTO kept VALUES (7)", database).status, 0);
    const std::vector<pid_t> processes = server.Processes();
    ASSERT_GE(processes.size(), 2u) << "the postmaster and its helpers";
    ASSERT_TRUE(server.Pause());
    for (const pid_t pid : processes) EXPECT_EQ(ProcessState(pid), 'T') << pid;
    const SqlResult silent = server.SqlWithin(1, "SELECT 1", database);
    EXPECT_NE(silent.status, 0);
    EXPECT_NE(silent.errors.find("timeout expired"), std::string::npos) << silent.errors;
    ASSERT_TRUE(server.Resume());
    for (const pid_t pid : processes) EXPECT_NE(ProcessState(pid), 'T') << pid;
    EXPECT_EQ(server.SqlWithin(30, "SELECT n FROM kept", database).rows, "7");
}

TEST(SilentListener, AcceptsAndNeverAnswers) {
    SilentListener listener;
    ASSERT_NE(listener.Port(), 0);
    const int client = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(listener.Port()));
    ASSERT_EQ(connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    timeval wait{1, 0};
    setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    char byte = 0;
    EXPECT_LT(recv(client, &byte, 1, 0), 0);
    close(client);
}

}  // namespace
