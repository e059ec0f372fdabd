#pragma once

#include <cstdio>
#include <string>

// A text file opened for appending by a UTF-8 path (through the wide API
// where the system has one, whatever the ANSI code page); null when it
// cannot be opened or the name is not UTF-8. One backend source file per
// platform implements it.
std::FILE* OpenForAppending(const std::string& path);
