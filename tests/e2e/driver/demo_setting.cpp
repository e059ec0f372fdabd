#include "tests/e2e/driver/demo_setting.h"

#include "tests/e2e/driver/utf8_text.h"
#include "ui/user_settings.h"

#include <windows.h>

bool SetDemoProbe(const std::string& motion) {
    if (motion.empty()) {
        const LSTATUS removed = RegDeleteKeyValueW(HKEY_CURRENT_USER, SettingsKey, DemoProbeValue);
        return removed == ERROR_SUCCESS || removed == ERROR_FILE_NOT_FOUND;
    }
    const std::wstring wide = Wide(motion);
    return RegSetKeyValueW(HKEY_CURRENT_USER, SettingsKey, DemoProbeValue, REG_SZ, wide.c_str(),
                           static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}
