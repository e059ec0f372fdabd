#pragma once

#include <string>
#include <vector>

// vq8ctl with these arguments (without the program's name); the exit code.
int RunProgram(const std::vector<std::string>& arguments);
