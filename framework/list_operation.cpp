#include "framework/list_operation.h"

#include <array>
#include <cstddef>

namespace {

// Both tables are indexed by the operation number.
constexpr std::array<UINT, ListOperationCount> listBoxMessages{
    LB_ADDSTRING,    LB_INSERTSTRING,  LB_DELETESTRING,  LB_RESETCONTENT,
    LB_GETCOUNT,     LB_GETTEXT,       LB_GETTEXTLEN,    LB_SELECTSTRING,
    LB_GETCURSEL,    LB_SETCURSEL,     LB_GETITEMDATA,   LB_SETITEMDATA,
};

constexpr std::array<UINT, ListOperationCount> comboBoxMessages{
    CB_ADDSTRING,    CB_INSERTSTRING,  CB_DELETESTRING,  CB_RESETCONTENT,
    CB_GETCOUNT,     CB_GETLBTEXT,     CB_GETLBTEXTLEN,  CB_SELECTSTRING,
    CB_GETCURSEL,    CB_SETCURSEL,     CB_GETITEMDATA,   CB_SETITEMDATA,
};

// The message of `operation` in `table`; WM_NULL, which no control acts
// on, for a number outside the table.
UINT Lookup(const std::array<UINT, ListOperationCount>& table, ListOperation operation) {
    const auto slot = static_cast<std::size_t>(operation);
    return slot < table.size() ? table[slot] : WM_NULL;
}

}  // namespace

UINT ListBoxMessage(ListOperation operation) {
    return Lookup(listBoxMessages, operation);
}

UINT ComboBoxMessage(ListOperation operation) {
    return Lookup(comboBoxMessages, operation);
}
