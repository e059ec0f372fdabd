#pragma once

// The conversions between UTF-8 and the wide API are the framework's.
#include "framework/wide_text.h"

#include <windows.h>

#include <string>

// A message box with a UTF-8 text and caption, shown through the wide API
// so that a file name or a translated text in it comes out as it is.
int WideMessageBox(HWND owner, const std::string& text, const char* caption, UINT type);
