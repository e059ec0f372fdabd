#include "tests/e2e/driver/history_server_setting.h"

#include "ui/user_settings.h"

#include <windows.h>

bool SetHistoryServer(const std::string& password, const std::string& connectionString) {
    if (connectionString.empty()) {
        bool removed = true;
        for (const wchar_t* value : {HistoryPlaceValue, HistoryServerValue, HistoryServerPasswordValue}) {
            const LSTATUS done = RegDeleteKeyValueW(HKEY_CURRENT_USER, SettingsKey, value);
            removed = removed && (done == ERROR_SUCCESS || done == ERROR_FILE_NOT_FOUND);
        }
        return removed;
    }
    return RememberHistoryServer(connectionString) && RememberServerPassword(password) &&
           RememberHistoryPlace(HistoryPlace::Server);
}
