#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

// An ODBC connection string as the technician typed it:
// "Driver={PostgreSQL Unicode};Server=db.plant.local;Port=5432;Database=vq8;Uid=tech1;".
// Values in braces may hold ';' and '=', a '}' in them doubled.
struct ConnectionString {
    std::vector<std::pair<std::string, std::string>> attributes;  // as typed, braces removed
    // The value of `key` (case-insensitive), or nothing.
    std::optional<std::string> Value(const std::string& key) const;
};

// The string read, or where and why it is wrong: "at character 12: a value
// in braces is not closed". A password in it (PWD=) is refused: it belongs
// in the password field, which is kept protected. So is a backslash in
// psqlODBC's libpq options (pqopt={sslrootcert=C:/certs/ca.crt}): libpq
// takes it as an escape, and C:\certs\ca.crt would name C:certsca.crt; and
// an sslmode there, which psqlODBC refuses beside its own SSLmode.
struct ConnectionStringReading {
    std::optional<ConnectionString> string;
    std::string problem;
};
ConnectionStringReading ReadConnectionString(const std::string& text);

// The value of `key` in the libpq options that psqlODBC passes on
// (pqopt={sslrootcert=/etc/ca.crt sslmode=verify-full}), or nothing.
std::optional<std::string> LibpqOption(const ConnectionString& string, const std::string& key);

// The string to connect with: the attributes as typed and the password
// appended in braces.
std::string ConnectText(const ConnectionString& string, const std::string& password);
