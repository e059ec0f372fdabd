#pragma once

// A private PostgreSQL server for a native test program, from
// tools/lib/postgres.sh: started by a guard child that stops it when this
// object goes or the program ends in any way (the guard's input closes).
// One per program (Shared()), each case in a database of its own.
#include <sys/types.h>

#include <csignal>
#include <map>
#include <string>
#include <vector>

struct SqlResult {
    int status = -1;     // psql's exit status; 0 when every statement ran
    std::string rows;    // unaligned, one line per row, no header
    std::string errors;
};

class PostgresServer {
public:
    // Starts a server in BUILD/postgres/NAME-PID; Running() says whether it came up.
    explicit PostgresServer(const std::string& name);
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    // The program's server, started on first use and stopped at its exit.
    static PostgresServer& Shared();

    bool Running() const { return !settings_.empty(); }
    const std::string& StartErrors() const { return start_errors_; }

    std::string Host() const { return "127.0.0.1"; }
    int Port() const;
    std::string SuperUser() const { return Setting("VQ8_PG_SUPERUSER"); }
    std::string SuperPassword() const { return Setting("VQ8_PG_SUPERPASSWORD"); }
    // The database that the script made, and the passwords of its roles tech1 and tech2.
    std::string Database() const { return Setting("VQ8_PG_DATABASE"); }
    std::string Password(const std::string& role) const;
    // The CA that issued the server's certificate (for 127.0.0.1 and
    // localhost), and another CA, which issued nothing of this server's.
    std::string CertificateAuthority() const { return Setting("VQ8_PG_CA"); }
    std::string WrongCertificateAuthority() const { return Setting("VQ8_PG_WRONG_CA"); }
    // The administrator's script of the user guide (docs/team-server.sql).
    std::string TeamServerScript() const { return Setting("VQ8_TEAM_SERVER_SQL"); }
    std::string Folder() const { return Setting("VQ8_PG_DIR"); }
    std::string LogPath() const { return Setting("VQ8_PG_LOG"); }
    // A folder with odbcinst.ini for ODBCSYSINI (both architectures' driver).
    std::string OdbcDriverList() const { return Folder() + "/odbc"; }
    // The ODBC connection string of the "PostgreSQL Unicode" driver.
    std::string ConnectionString(const std::string& database, const std::string& user,
                                 const std::string& password) const;

    // SQL through psql over TCP as the superuser, on `database` (Database() when empty).
    SqlResult Sql(const std::string& sql, const std::string& database = "") const {
        return SqlAs(SuperUser(), SuperPassword(), sql, database);
    }
    // Encrypted (sslmode=require); `options`: more of libpq's conninfo, which
    // win over it ("sslmode=verify-full sslrootcert=...").
    SqlResult SqlAs(const std::string& user, const std::string& password, const std::string& sql,
                    const std::string& database = "", const std::string& options = "") const;
    // As Sql, giving up when the server has not answered the login within `seconds`.
    SqlResult SqlWithin(int seconds, const std::string& sql, const std::string& database = "") const;
    // A file of SQL (psql -f, ON_ERROR_STOP) as the superuser.
    SqlResult SqlFile(const std::string& path, const std::string& database) const;

    // How a case's database starts: as the user guide sets a team server
    // up (the administrator's script run by the superuser: the tables its
    // own, tech1 and tech2 logins of the role vq8_technician), or empty.
    enum class Setup { AsTheGuideSays, Empty };
    // CREATE DATABASE for the running case (named after it); its name, empty when it failed.
    std::string CreateCaseDatabase(Setup setup = Setup::AsTheGuideSays) const;
    // The same under `name` (letters, digits and '_').
    std::string CreateDatabase(const std::string& name, Setup setup = Setup::AsTheGuideSays) const;

    // The log's lines that hold `text` (-1 when it cannot be read).
    int LogLinesWith(const std::string& text) const;

    bool Stop() const { return Script("stop") == 0; }
    // kill -9 of the postmaster; returns once all its processes are gone.
    bool Kill() const { return Script("kill") == 0; }
    // Starts it again on the same data and port.
    bool Restart() const { return Script("restart") == 0; }
    // SIGSTOP of every process of the server (a hung host): the system still
    // takes connections and bytes, nothing answers. Returns once each one
    // is stopped; false when none was found.
    bool Pause() const { return Signal(SIGSTOP); }
    // SIGCONT of them again, once each one runs; true also when there are none.
    bool Resume() const { return Signal(SIGCONT) || Processes().empty(); }
    // The server's processes: those working in its data folder.
    std::vector<pid_t> Processes() const;

private:
    std::string Setting(const std::string& key) const;
    int Script(const std::string& command) const;
    bool Signal(int signal) const;

    pid_t guard_ = -1;
    int guard_input_ = -1;
    std::map<std::string, std::string> settings_;
    std::string start_errors_;
};

// A TCP listener on 127.0.0.1 whose connections the system accepts (its
// backlog) and that never answers: a server that hangs.
class SilentListener {
public:
    SilentListener();
    ~SilentListener();
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    int Port() const { return port_; }

private:
    int socket_ = -1;
    int port_ = 0;
};
