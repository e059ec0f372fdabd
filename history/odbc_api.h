#pragma once

// ODBC's C API, the wide functions: Windows' odbc32 and unixODBC alike. On
// Windows its headers need the system's own first (odbc_api_win32.h).
#ifdef _WIN32
#include "history/odbc_api_win32.h"
#else
#include <sql.h>
#include <sqlext.h>
#endif

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "ODBC's wide text is UTF-16");
