#pragma once

#include <string>

// This test process's use of the Wine session of a prefix (its wineserver,
// Wine's services and programs). The process holds the session while it
// runs; when it ends, also by SIGINT or SIGTERM, it ends the whole session
// (tools/wine-stop) unless another command still holds it, such as
// tools/test for its whole run. A process may hold several prefixes'.
void HoldWineSession(const std::string& prefix);
