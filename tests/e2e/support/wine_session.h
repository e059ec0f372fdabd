#pragma once

// This test process's use of the Wine session of WINEPREFIX (its
// wineserver, Wine's services and programs). The process holds the session
// while it runs; when it ends, also by SIGINT or SIGTERM, it ends the whole
// session (tools/wine-stop) unless another command still holds it, such as
// tools/test for its whole run.
void HoldWineSession();
