#pragma once

#include "framework/accessible_description.h"

#include <windows.h>

#include <utility>
#include <vector>

// The items of a dialog's template that no object of the framework binds
// (its labels, an OK button the dialog leaves to the dialog manager) answer
// a screen reader as the bound controls do: their role by their class and
// their name by their text unless `described` (item id, description) says
// more, the focus rectangle never hidden (framework/focus_cues.h). Each is
// subclassed (SetWindowSubclass) until it is destroyed.
void DescribeUnboundItems(HWND dialog, const std::vector<std::pair<int, AccessibleDescription>>& described);
