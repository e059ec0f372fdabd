// Windows: the test folder's name cannot pass through the ANSI API.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "sqlite_test_names.h"

// Converts the folder's name from UTF-8 to UTF-16 and on to the active ANSI code page, with
// look-alike letters forbidden, and expects Windows to report that a letter was lost.
TEST(SqliteWin32, FolderNameIsOutsideTheAnsiCodePage) {
    std::wstring wide(64, L'\0');
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, NonAsciiFolder, -1, wide.data(),
                                           static_cast<int>(wide.size()));
    ASSERT_GT(length, 0);
    char ansi[128];
    BOOL lost = FALSE;
    ASSERT_GT(WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(), -1, ansi, static_cast<int>(sizeof ansi),
                                  nullptr, &lost),
              0);
    EXPECT_TRUE(lost) << "code page " << GetACP();
}
