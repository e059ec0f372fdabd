#pragma once

#include "tests/bench/bench_figures.h"
#include "tests/e2e/support/driver_client.h"

#include <vector>

// The "history" group: the connect and a write of the offset with the
// service history kept and with it off, each on a tool of its own, and
// the history's commit alone, natively. Appends its rows; false when the
// tools did not come up.
bool AddHistoryRows(DriverClient& driver, int runs, std::vector<Row>& rows);
