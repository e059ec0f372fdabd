#pragma once

#include <windows.h>

#include <string>

// What a screen reader hears of the tool's windows, read from this process
// as any assistive technology reads it: the control's client object through
// AccessibleObjectFromWindow (oleacc, Microsoft Active Accessibility), an
// object of the tool's process marshalled to this one. Needs COM on the
// calling thread (StartAccessibleReading).

// Makes this thread's COM apartment, once.
bool StartAccessibleReading();

// "ROLE|NAME|VALUE|DESCRIPTION|STATE" of the control's client object, or of
// its child `child` (1 on; 0 for the object itself): the role a number
// (ROLE_SYSTEM_*), the texts as given (empty when there is none), the state
// bits in hexadecimal; false when no object or no role was answered.
bool AccessibleFacts(HWND control, long child, std::string& facts);

// The number of children of the control's client object, -1 when it has no object.
long AccessibleChildCount(HWND control);

// Every visible descendant of `window` in creation order as "CONTROL ROLE
// NAME", CONTROL as the driver names it ("id:N", or "Class#K" without an
// id), separated by '|'.
std::string AccessibleDescendants(HWND window);

// Every descendant's text as it is kept, mnemonics' "&" included, as
// "CONTROL TEXT" separated by '|', CONTROL named as above, hidden ones too.
std::string DescendantTexts(HWND window);
