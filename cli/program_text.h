#pragma once

#include <string>

// What `vq8ctl --version` prints: the program's version and the commit it
// was built from, as the about box names them.
std::string VersionText();
