// A Windows program reaches the test's PostgreSQL server through odbc32's
// wide API: the server that tools/wine-with-postgres names in the
// environment (PGPORT, VQ8_PG_*), the driver from its list (ODBCSYSINI).
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <sql.h>
#include <sqlext.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

std::wstring Environment(const wchar_t* name) {
    wchar_t value[1024];
    const DWORD length = GetEnvironmentVariableW(name, value, 1024);
    return length > 0 && length < 1024 ? std::wstring(value, length) : std::wstring();
}

std::string Narrow(const std::wstring& text) {
    std::string narrow(text.size() * 4 + 1, '\0');
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), narrow.data(),
                                           static_cast<int>(narrow.size()), nullptr, nullptr);
    narrow.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return narrow;
}

std::wstring ConnectionString(const std::wstring& port, const std::wstring& user, const std::wstring& password,
                              const std::wstring& driver = L"PostgreSQL Unicode") {
    return L"Driver={" + driver + L"};Server=127.0.0.1;Port=" + port + L";Database=" + Environment(L"VQ8_PG_DATABASE") +
           L";Uid=" + user + L";Pwd=" + password + L";";
}

std::wstring Tech1() {
    return ConnectionString(Environment(L"PGPORT"), L"tech1", Environment(L"VQ8_PG_TECH1_PASSWORD"));
}

// The SQLSTATE of a handle's first diagnostic record, and its message.
struct Diagnostic {
    std::string state;
    std::string message;
};

Diagnostic FirstDiagnostic(SQLSMALLINT type, SQLHANDLE handle) {
    SQLWCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLWCHAR message[512] = {};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetDiagRecW(type, handle, 1, state, &native, message, 512, &length))) return {};
    return {Narrow(reinterpret_cast<wchar_t*>(state)), Narrow(reinterpret_cast<wchar_t*>(message))};
}

// An environment and a connection handle, the login time-out set before connecting.
class Connection {
public:
    Connection() {
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment_);
        SQLSetEnvAttr(environment_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQLULEN{SQL_OV_ODBC3}), 0);
        SQLAllocHandle(SQL_HANDLE_DBC, environment_, &connection_);
        login_timeout_set_ = SQL_SUCCEEDED(SQLSetConnectAttrW(
            connection_, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN{LoginTimeoutSeconds}), 0));
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() {
        if (connected_) SQLDisconnect(connection_);
        SQLFreeHandle(SQL_HANDLE_DBC, connection_);
        SQLFreeHandle(SQL_HANDLE_ENV, environment_);
    }

    static constexpr SQLULEN LoginTimeoutSeconds = 5;

    bool LoginTimeoutSet() const { return login_timeout_set_; }

    SQLRETURN Connect(std::wstring text) {
        SQLWCHAR completed[1024];
        SQLSMALLINT length = 0;
        const SQLRETURN result = SQLDriverConnectW(connection_, nullptr, reinterpret_cast<SQLWCHAR*>(text.data()),
                                                   SQL_NTS, completed, 1024, &length, SQL_DRIVER_NOPROMPT);
        connected_ = SQL_SUCCEEDED(result);
        return result;
    }

    Diagnostic Error() const { return FirstDiagnostic(SQL_HANDLE_DBC, connection_); }
    SQLHDBC Handle() const { return connection_; }

private:
    SQLHENV environment_ = SQL_NULL_HENV;
    SQLHDBC connection_ = SQL_NULL_HDBC;
    bool login_timeout_set_ = false;
    bool connected_ = false;
};

class Statement {
public:
    explicit Statement(const Connection& connection) { SQLAllocHandle(SQL_HANDLE_STMT, connection.Handle(), &handle_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { SQLFreeHandle(SQL_HANDLE_STMT, handle_); }

    SQLRETURN Execute(std::wstring sql) {
        SQLFreeStmt(handle_, SQL_CLOSE);
        return SQLExecDirectW(handle_, reinterpret_cast<SQLWCHAR*>(sql.data()), SQL_NTS);
    }

    // The first column of the next row as text; empty with no row.
    std::wstring NextText() {
        if (!SQL_SUCCEEDED(SQLFetch(handle_))) return {};
        SQLWCHAR text[256] = {};
        SQLLEN length = 0;
        if (!SQL_SUCCEEDED(SQLGetData(handle_, 1, SQL_C_WCHAR, text, sizeof text, &length))) return {};
        return reinterpret_cast<wchar_t*>(text);
    }

    Diagnostic Error() const { return FirstDiagnostic(SQL_HANDLE_STMT, handle_); }
    SQLHSTMT Handle() const { return handle_; }

private:
    SQLHSTMT handle_ = SQL_NULL_HSTMT;
};

// The lines of the server's log that hold `text`; Wine reaches the Linux
// file through drive Z:.
int LogLinesWith(const std::string& text) {
    std::wstring path = L"Z:" + Environment(L"VQ8_PG_LOG");
    for (wchar_t& c : path) {
        if (c == L'/') c = L'\\';
    }
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (file == nullptr) return -1;
    std::string log;
    char block[4096];
    size_t got = 0;
    while ((got = fread(block, 1, sizeof block, file)) > 0) log.append(block, got);
    fclose(file);
    int count = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size())) ++count;
    return count;
}

// A TCP listener on 127.0.0.1 that the system accepts connections for
// (its backlog) and that never answers.
class SilentListener {
public:
    SilentListener() {
        WSADATA data;
        started_ = WSAStartup(MAKEWORD(2, 2), &data) == 0;
        socket_ = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int size = sizeof address;
        if (bind(socket_, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(socket_, 8) != 0 ||
            getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            return;
        }
        port_ = ntohs(address.sin_port);
    }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
    ~SilentListener() {
        if (socket_ != INVALID_SOCKET) closesocket(socket_);
        if (started_) WSACleanup();
    }

    int Port() const { return port_; }

private:
    bool started_ = false;
    SOCKET socket_ = INVALID_SOCKET;
    int port_ = 0;
};

class OdbcReach : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(Environment(L"PGPORT").empty()) << "no test server: run through tools/wine-with-postgres";
    }
};

TEST_F(OdbcReach, ConnectsAndSelectsOne) {
    Connection connection;
    ASSERT_TRUE(connection.LoginTimeoutSet());
    ASSERT_TRUE(SQL_SUCCEEDED(connection.Connect(Tech1()))) << connection.Error().state << " " << connection.Error().message;
    Statement statement(connection);
    ASSERT_TRUE(SQL_SUCCEEDED(statement.Execute(L"SELECT 1"))) << statement.Error().message;
    EXPECT_EQ(statement.NextText(), L"1");
}

// Under Wine the driver is the Linux one (odbc32 hands it the calls), so
// the CA's file is named by its Linux path; the server's certificate is
// checked against it and the connection is encrypted.
TEST_F(OdbcReach, ChecksTheServersCertificateAgainstTheCa) {
    Connection connection;
    const std::wstring checked = L"SSLmode=verify-full;pqopt={sslrootcert=" + Environment(L"VQ8_PG_CA") + L"};";
    ASSERT_TRUE(SQL_SUCCEEDED(connection.Connect(Tech1() + checked)))
        << connection.Error().state << " " << connection.Error().message;
    Statement statement(connection);
    ASSERT_TRUE(SQL_SUCCEEDED(statement.Execute(L"SELECT ssl::int FROM pg_stat_ssl WHERE pid = pg_backend_pid()")))
        << statement.Error().message;
    EXPECT_EQ(statement.NextText(), L"1");
    Connection wrong;
    EXPECT_FALSE(SQL_SUCCEEDED(wrong.Connect(Tech1() + L"SSLmode=verify-full;pqopt={sslrootcert=" +
                                             Environment(L"VQ8_PG_WRONG_CA") + L"};")));
    EXPECT_NE(wrong.Error().message.find("certificate verify failed"), std::string::npos) << wrong.Error().message;
}

TEST_F(OdbcReach, BoundTextComesBackEqual) {
    Connection connection;
    ASSERT_TRUE(SQL_SUCCEEDED(connection.Connect(Tech1()))) << connection.Error().message;
    Statement statement(connection);
    ASSERT_TRUE(SQL_SUCCEEDED(statement.Execute(L"CREATE TEMPORARY TABLE names (name text)")))
        << statement.Error().message;
    std::wstring insert = L"INSERT INTO names (name) VALUES (?)";
    ASSERT_TRUE(SQL_SUCCEEDED(SQLPrepareW(statement.Handle(), reinterpret_cast<SQLWCHAR*>(insert.data()), SQL_NTS)))
        << statement.Error().message;
    std::wstring name = L"M\u00fcller \u03a9 \u6c34";
    SQLLEN length = SQL_NTS;
    ASSERT_TRUE(SQL_SUCCEEDED(SQLBindParameter(statement.Handle(), 1, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, 64, 0,
                                               name.data(), 0, &length)))
        << statement.Error().message;
    ASSERT_TRUE(SQL_SUCCEEDED(SQLExecute(statement.Handle()))) << statement.Error().message;
    SQLFreeStmt(statement.Handle(), SQL_RESET_PARAMS);

    ASSERT_TRUE(SQL_SUCCEEDED(statement.Execute(L"SELECT name FROM names"))) << statement.Error().message;
    EXPECT_EQ(statement.NextText(), name);
    // Stored as these characters, not as their bytes taken one by one.
    ASSERT_TRUE(SQL_SUCCEEDED(statement.Execute(L"SELECT length(name) || ' ' || octet_length(name) FROM names")));
    EXPECT_EQ(statement.NextText(), L"10 14");
}

TEST_F(OdbcReach, WrongPasswordIsRefusedAfterOneAttempt) {
    const std::string refusal = "password authentication failed for user \"tech2\"";
    const int before = LogLinesWith(refusal);
    ASSERT_GE(before, 0) << "the server's log cannot be read";
    Connection connection;
    EXPECT_FALSE(SQL_SUCCEEDED(connection.Connect(ConnectionString(Environment(L"PGPORT"), L"tech2", L"wrong"))));
    const Diagnostic error = connection.Error();
    EXPECT_TRUE(error.state == "08001" || error.state == "28P01") << error.state << " " << error.message;
    EXPECT_EQ(LogLinesWith(refusal), before + 1);
}

TEST_F(OdbcReach, SilentServerFailsAfterTheLoginTimeout) {
    SilentListener listener;
    ASSERT_NE(listener.Port(), 0);
    Connection connection;
    ASSERT_TRUE(connection.LoginTimeoutSet());
    const auto began = std::chrono::steady_clock::now();
    EXPECT_FALSE(SQL_SUCCEEDED(connection.Connect(ConnectionString(std::to_wstring(listener.Port()), L"tech1", L"any"))));
    const auto waited = std::chrono::steady_clock::now() - began;
    const Diagnostic error = connection.Error();
    EXPECT_TRUE(error.state == "08001" || error.state == "HYT00") << error.state << " " << error.message;
    // libpq counts the time-out in whole seconds from the second it began in.
    EXPECT_GE(waited, std::chrono::seconds(Connection::LoginTimeoutSeconds - 1));
}

TEST_F(OdbcReach, UnknownDriverIsNamed) {
    Connection connection;
    EXPECT_FALSE(SQL_SUCCEEDED(
        connection.Connect(ConnectionString(Environment(L"PGPORT"), L"tech1", L"any", L"No Such Driver"))));
    // Windows' driver manager says IM002; unixODBC, behind Wine's odbc32, 01000.
    const Diagnostic error = connection.Error();
    EXPECT_TRUE(error.state == "IM002" || error.state == "01000") << error.state << " " << error.message;
}

}  // namespace
