#pragma once

#include "tests/bench/bench_figures.h"
#include "tests/e2e/support/driver_client.h"

#include <vector>

// The "history" group: the connect and a write of the offset with the
// service history kept and with it off, each on a tool of its own, and
// the history's commit alone, natively. Appends its rows; false when the
// tools did not come up.
bool AddHistoryRows(DriverClient& driver, int runs, std::vector<Row>& rows);
// The "team-server" group: the connect, a write of the offset and a
// calibration's OK with the history handed to a private PostgreSQL server
// beside the file, and with the file alone, each on a tool of its own; and
// the hand-over of 1000 events that waited in a file. Appends its rows;
// false when the server or the tools did not come up.
bool AddTeamServerRows(DriverClient& driver, int runs, std::vector<Row>& rows);
