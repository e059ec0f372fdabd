#include "framework/standard_role.h"

#include <oleacc.h>

#include <cstddef>

namespace {

struct ClassRole {
    const char* className;
    long role;
};

// Class names as RegisterClass keeps them; the comparison ignores case.
constexpr ClassRole ClassRoles[] = {
    {"Static", ROLE_SYSTEM_STATICTEXT},
    {"Edit", ROLE_SYSTEM_TEXT},
    {"ComboBox", ROLE_SYSTEM_COMBOBOX},
    {"ListBox", ROLE_SYSTEM_LIST},
    {"SysListView32", ROLE_SYSTEM_LIST},
    {"msctls_progress32", ROLE_SYSTEM_PROGRESSBAR},
    {"msctls_statusbar32", ROLE_SYSTEM_STATUSBAR},
};

long ButtonRole(HWND button) {
    switch (GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: return ROLE_SYSTEM_CHECKBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return ROLE_SYSTEM_RADIOBUTTON;
    case BS_GROUPBOX: return ROLE_SYSTEM_GROUPING;
    default: return ROLE_SYSTEM_PUSHBUTTON;
    }
}

}  // namespace

long StandardRoleOf(HWND window) {
    char className[64]{};
    if (GetClassNameA(window, className, static_cast<int>(sizeof className)) == 0) return 0;
    if (lstrcmpiA(className, "Button") == 0) return ButtonRole(window);
    for (const ClassRole& row : ClassRoles) {
        if (lstrcmpiA(className, row.className) == 0) return row.role;
    }
    return 0;
}
