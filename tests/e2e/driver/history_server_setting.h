#pragma once

#include <string>

// Sets the team server the tool's history goes to (the user's settings
// "History place" = server, "History server" and "History server password",
// the password protected here with CryptProtectData, as the tool's dialog
// keeps it), or, with an empty connection string, removes all three.
bool SetHistoryServer(const std::string& password, const std::string& connectionString);
