#pragma once

// Win32 only: text between the wide API and UTF-8.
#include <string>

// A wide text of the system as UTF-8; empty for an empty or unconvertible one.
std::string Utf8FromWide(const wchar_t* text);
