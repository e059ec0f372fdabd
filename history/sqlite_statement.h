/*
 * Wraps one SQLite statement for a single run: the constructor prepares it, Bind fills its
 * parameters, Step moves to the next row, and the column readers take values from that row.
 * Parameters count from 1 but columns from 0. A failed prepare shows only in Prepared(); its code
 * has to be asked from the connection.
 */
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

// One prepared statement, bound by position from 1, finalized when it goes.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* database, const char* sql) {
        if (sqlite3_prepare_v2(database, sql, -1, &statement, nullptr) != SQLITE_OK) statement = nullptr;
    }
    ~SqliteStatement() { sqlite3_finalize(statement); }
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool Prepared() const { return statement != nullptr; }

    void Bind(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string may go before Step.
        sqlite3_bind_text(statement, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    void Bind(int index, std::int64_t number) { sqlite3_bind_int64(statement, index, number); }
    void Bind(int index, double number) { sqlite3_bind_double(statement, index, number); }
    void BindNull(int index) { sqlite3_bind_null(statement, index); }
    template <typename T>
    void Bind(int index, const std::optional<T>& value) {
        if (!value) {
            BindNull(index);
        } else if constexpr (std::is_floating_point_v<T>) {
            Bind(index, static_cast<double>(*value));
        } else if constexpr (std::is_same_v<T, std::string>) {
            Bind(index, *value);
        } else {
            Bind(index, static_cast<std::int64_t>(*value));
        }
    }

    // SQLITE_ROW, SQLITE_DONE or the error.
    int Step() { return sqlite3_step(statement); }

    bool IsNull(int column) const { return sqlite3_column_type(statement, column) == SQLITE_NULL; }
    std::int64_t Integer(int column) const { return sqlite3_column_int64(statement, column); }
    double Real(int column) const { return sqlite3_column_double(statement, column); }
    std::string Text(int column) const {
        // The text is fetched before its byte count, because fetching may convert the value and
        // change the length. NULL comes back as an empty string; IsNull tells the two apart.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return text == nullptr ? std::string() : std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
    }
    template <typename T>
    std::optional<T> Optional(int column) const {
        // Asked before the value is read, since a read of NULL as a number would give 0.
        if (IsNull(column)) return std::nullopt;
        if constexpr (std::is_floating_point_v<T>) return static_cast<T>(Real(column));
        else if constexpr (std::is_same_v<T, std::string>) return Text(column);
        else return static_cast<T>(Integer(column));
    }

private:
    sqlite3_stmt* statement{};
};
