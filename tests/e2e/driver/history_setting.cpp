#include "tests/e2e/driver/history_setting.h"

#include "tests/e2e/driver/utf8_text.h"

#include <windows.h>

namespace {

constexpr const wchar_t* Key = L"Software\\VQ8 config";
constexpr const wchar_t* Value = L"History database";

}  // namespace

bool SetHistoryFile(const std::string& path) {
    if (path.empty()) {
        const LSTATUS removed = RegDeleteKeyValueW(HKEY_CURRENT_USER, Key, Value);
        return removed == ERROR_SUCCESS || removed == ERROR_FILE_NOT_FOUND;
    }
    const std::wstring wide = Wide(path);
    return RegSetKeyValueW(HKEY_CURRENT_USER, Key, Value, REG_SZ, wide.c_str(),
                           static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}
