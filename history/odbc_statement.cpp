#include "history/odbc_statement.h"

#include "history/utf16_text.h"

#include <cstdlib>

namespace {

SQLWCHAR* Wide(std::u16string& text) {
    return reinterpret_cast<SQLWCHAR*>(text.data());
}

}  // namespace

OdbcError OdbcErrorOf(SQLSMALLINT handleType, SQLHANDLE handle) {
    SQLWCHAR state[6]{};
    SQLINTEGER native = 0;
    SQLWCHAR text[1024]{};
    SQLSMALLINT length = 0;
    if (!OdbcOk(SQLGetDiagRecW(handleType, handle, 1, state, &native, text, 1024, &length))) return {"", ""};
    const auto utf8 = [](const SQLWCHAR* wide) {
        std::u16string copy;
        for (; *wide != 0; ++wide) copy.push_back(static_cast<char16_t>(*wide));
        return Utf8Of(copy).value_or(std::string());
    };
    return {utf8(state), utf8(text)};
}

OdbcStatement::OdbcStatement(SQLHDBC connection, int timeoutSeconds) {
    if (!OdbcOk(SQLAllocHandle(SQL_HANDLE_STMT, connection, &statement))) {
        error = OdbcErrorOf(SQL_HANDLE_DBC, connection);
        statement = SQL_NULL_HSTMT;
        return;
    }
    if (timeoutSeconds > 0) {
        SQLSetStmtAttr(statement, SQL_ATTR_QUERY_TIMEOUT,
                       reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(timeoutSeconds)), 0);
    }
}

OdbcStatement::~OdbcStatement() {
    if (statement != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, statement);
}

void OdbcStatement::Bind(const std::string& text) {
    auto parameter = std::make_unique<Parameter>();
    parameter->text = Utf16Of(text).value_or(std::u16string());
    parameter->length = static_cast<SQLLEN>(parameter->text.size() * sizeof(char16_t));
    const auto index = static_cast<SQLUSMALLINT>(parameters.size() + 1);
    // A column size of at least 1: some drivers refuse an empty text's 0.
    const SQLULEN size = parameter->text.empty() ? 1 : parameter->text.size();
    if (statement != SQL_NULL_HSTMT) {
        SQLBindParameter(statement, index, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, size, 0, Wide(parameter->text),
                         parameter->length, &parameter->length);
    }
    parameters.push_back(std::move(parameter));
}

void OdbcStatement::Bind(std::int64_t number) {
    auto parameter = std::make_unique<Parameter>();
    parameter->integer = number;
    const auto index = static_cast<SQLUSMALLINT>(parameters.size() + 1);
    if (statement != SQL_NULL_HSTMT) {
        SQLBindParameter(statement, index, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &parameter->integer, 0,
                         nullptr);
    }
    parameters.push_back(std::move(parameter));
}

void OdbcStatement::Bind(double number) {
    auto parameter = std::make_unique<Parameter>();
    parameter->real = number;
    const auto index = static_cast<SQLUSMALLINT>(parameters.size() + 1);
    if (statement != SQL_NULL_HSTMT) {
        SQLBindParameter(statement, index, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &parameter->real, 0, nullptr);
    }
    parameters.push_back(std::move(parameter));
}

void OdbcStatement::BindNull(SQLSMALLINT type) {
    auto parameter = std::make_unique<Parameter>();
    parameter->length = SQL_NULL_DATA;
    const auto index = static_cast<SQLUSMALLINT>(parameters.size() + 1);
    const SQLSMALLINT cType = type == SQL_DOUBLE ? SQL_C_DOUBLE : type == SQL_BIGINT ? SQL_C_SBIGINT : SQL_C_WCHAR;
    if (statement != SQL_NULL_HSTMT) {
        SQLBindParameter(statement, index, SQL_PARAM_INPUT, cType, type, 1, 0, nullptr, 0, &parameter->length);
    }
    parameters.push_back(std::move(parameter));
}

bool OdbcStatement::Run(const std::string& sql) {
    if (statement == SQL_NULL_HSTMT) return false;
    std::u16string wide = Utf16Of(sql).value_or(std::u16string());
    const SQLRETURN code = SQLExecDirectW(statement, Wide(wide), static_cast<SQLINTEGER>(wide.size()));
    // A statement that touched no row answers SQL_NO_DATA: done, all the same.
    if (OdbcOk(code) || code == SQL_NO_DATA) return true;
    error = OdbcErrorOf(SQL_HANDLE_STMT, statement);
    return false;
}

bool OdbcStatement::Fetch() {
    row.clear();
    if (statement == SQL_NULL_HSTMT) return false;
    const SQLRETURN fetched = SQLFetch(statement);
    if (!OdbcOk(fetched)) {
        if (fetched != SQL_NO_DATA) error = OdbcErrorOf(SQL_HANDLE_STMT, statement);
        return false;
    }
    SQLSMALLINT columns = 0;
    SQLNumResultCols(statement, &columns);
    for (SQLUSMALLINT column = 1; column <= static_cast<SQLUSMALLINT>(columns); ++column) {
        std::u16string text;
        bool null = false;
        char16_t part[512];
        for (;;) {
            SQLLEN length = 0;
            const SQLRETURN got =
                SQLGetData(statement, column, SQL_C_WCHAR, reinterpret_cast<SQLWCHAR*>(part), sizeof part, &length);
            if (got == SQL_NO_DATA) break;
            if (!OdbcOk(got)) {
                error = OdbcErrorOf(SQL_HANDLE_STMT, statement);
                return false;
            }
            if (length == SQL_NULL_DATA) {
                null = true;
                break;
            }
            const auto whole = static_cast<std::size_t>(length) / sizeof(char16_t);
            const std::size_t here = got == SQL_SUCCESS_WITH_INFO || length == SQL_NO_TOTAL
                                         ? sizeof part / sizeof part[0] - 1
                                         : whole;
            text.append(part, here < whole ? here : whole);
            if (got == SQL_SUCCESS) break;
        }
        row.push_back(null ? std::nullopt : Utf8Of(text));
    }
    return true;
}

bool OdbcStatement::IsNull(int column) const {
    return column < 0 || static_cast<std::size_t>(column) >= row.size() || !row[static_cast<std::size_t>(column)];
}

std::string OdbcStatement::Text(int column) const {
    return IsNull(column) ? std::string() : *row[static_cast<std::size_t>(column)];
}

std::int64_t OdbcStatement::Integer(int column) const {
    return IsNull(column) ? 0 : std::strtoll(Text(column).c_str(), nullptr, 10);
}

double OdbcStatement::Real(int column) const {
    return IsNull(column) ? 0.0 : std::strtod(Text(column).c_str(), nullptr);
}
