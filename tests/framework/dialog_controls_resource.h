#pragma once

// Templates and item ids of the dialog and control tests.
#define IDD_ITEMS 100
#define IDD_OK_CANCEL 101
#define IDD_MISSING 199

#define IDC_CHECK 103
#define IDC_EDIT 104
#define IDC_PROGRESS 105
#define IDC_COMBO 106
#define IDC_LABEL 107
#define IDC_PUSH 108
#define IDC_ABSENT 150
