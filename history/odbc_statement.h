#pragma once

#include "history/odbc_api.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

// What an ODBC call that failed said: its SQLSTATE and the driver's text.
struct OdbcError {
    std::string state;  // "08001", "28P01", "23505", ...
    std::string text;
};

// The diagnostics of the last call on `handle`.
OdbcError OdbcErrorOf(SQLSMALLINT handleType, SQLHANDLE handle);

inline bool OdbcOk(SQLRETURN code) {
    return code == SQL_SUCCESS || code == SQL_SUCCESS_WITH_INFO;
}

// One statement on a connection: parameters bound by position from 1 (the
// values are kept until it goes), run, and its rows fetched column by
// column. Text is UTF-8 here and UTF-16 on the wire.
class OdbcStatement {
public:
    // `timeoutSeconds`: how long a statement may wait for the server, 0 for ever.
    explicit OdbcStatement(SQLHDBC connection, int timeoutSeconds = 0);
    ~OdbcStatement();
    OdbcStatement(const OdbcStatement&) = delete;
    OdbcStatement& operator=(const OdbcStatement&) = delete;

    void Bind(const std::string& text);
    void Bind(std::int64_t number);
    void Bind(double number);
    template <typename T>
    void Bind(const std::optional<T>& value) {
        if (!value) {
            BindNull(std::is_floating_point_v<T> ? SQL_DOUBLE : std::is_same_v<T, std::string> ? SQL_WVARCHAR : SQL_BIGINT);
        } else if constexpr (std::is_floating_point_v<T>) {
            Bind(static_cast<double>(*value));
        } else if constexpr (std::is_same_v<T, std::string>) {
            Bind(*value);
        } else {
            Bind(static_cast<std::int64_t>(*value));
        }
    }

    // Runs `sql` with the bound parameters; false with the error kept.
    bool Run(const std::string& sql);
    // The next row, every column read as text; false at the end or on an error.
    bool Fetch();
    bool IsNull(int column) const;
    std::int64_t Integer(int column) const;
    double Real(int column) const;
    std::string Text(int column) const;
    template <typename T>
    std::optional<T> Optional(int column) const {
        if (IsNull(column)) return std::nullopt;
        if constexpr (std::is_floating_point_v<T>) return static_cast<T>(Real(column));
        else if constexpr (std::is_same_v<T, std::string>) return Text(column);
        else return static_cast<T>(Integer(column));
    }

    const OdbcError& Error() const { return error; }

private:
    void BindNull(SQLSMALLINT type);

    SQLHSTMT statement{};
    OdbcError error;
    // The bound values, each where ODBC reads it when the statement runs.
    struct Parameter {
        std::u16string text;
        std::int64_t integer{};
        double real{};
        SQLLEN length{};
    };
    std::vector<std::unique_ptr<Parameter>> parameters;
    std::vector<std::optional<std::string>> row;  // by column from 0
};
