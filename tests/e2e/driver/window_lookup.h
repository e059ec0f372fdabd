#pragma once

#include <windows.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

// Finding the tool's windows from another process.

// Text of any window, read as wide characters (cross-process ANSI reads of
// some controls come back wide under Wine) and given as UTF-8, line breaks
// as the two characters \n.
std::string WindowText(HWND window);
std::string ClassOf(HWND window);

// A descendant of a window and the name the driver's commands take for it:
// "id:N", or "Class#K" (the K-th of its class) without an id of its own.
struct NamedControl {
    HWND control;
    std::string name;
};
// Every descendant of `window` in EnumChildWindows' order, hidden ones
// too (they count in the "Class#K" numbers).
std::vector<NamedControl> NamedDescendants(HWND window);

// A visible top-level window of this desktop with exactly this title, none
// of `passedOver` (when given), or null once `deadline` has passed.
HWND WaitForTopLevel(const std::string& title, std::chrono::milliseconds deadline,
                     const std::set<HWND>* passedOver = nullptr);

// A visible message box (a window with the text control 65535) with
// exactly this title whose owner is `owner`, or null once `deadline` has
// passed. Dialogs and their message boxes may share a title.
HWND WaitForMessageBox(HWND owner, const std::string& title, std::chrono::milliseconds deadline);
// The same for any visible window of that title that `owner` owns (a
// dialog of one of two tools running side by side), or a message box only.
HWND WaitForOwned(HWND owner, const std::string& title, std::chrono::milliseconds deadline, bool anyOwned);

// The visible top-level windows, for a failure's answer: each title as the
// system keeps it and whether its thread answers a message within a second.
std::string ShownTopLevels();

// How many top-level windows, shown or hidden, have exactly this title.
int CountTopLevel(const std::string& title);

// A direct or indirect child named by `name`: "id:107" (control id) or
// "Edit#2" (the third child of that window class, in creation order). An
// id names a direct child before a deeper one.
HWND FindChild(HWND parent, const std::string& name);
