#pragma once

#include "tests/bench/bench_figures.h"
#include "tests/e2e/support/driver_client.h"

#include <vector>

// Each calibration's OK is timed this many times on each tool (each run
// samples its point for about 20 s, both tools at once).
inline constexpr int CalibrationRuns = 5;

// The "history" group: the connect, a write of the offset and a
// calibration's OK with the service history kept and with it off, each on
// a tool of its own, and the history's commits alone, under Wine and
// natively (those rows into `nativeRows`, which only the 32-bit pass has,
// so that they go after the rows both passes have). Appends its rows;
// false when the tools did not come up.
bool AddHistoryRows(DriverClient& driver, int runs, std::vector<Row>& rows, std::vector<Row>& nativeRows);
// The "team-server" group: the connect, a write of the offset and a
// calibration's OK with the history handed to a private PostgreSQL server
// beside the file, and with the file alone, each on a tool of its own; and
// the hand-over of 1000 events that waited in a file. Appends its rows;
// false when the server or the tools did not come up.
bool AddTeamServerRows(DriverClient& driver, int runs, std::vector<Row>& rows);
// The "policy-window" group: the connect (which reads the policy for the
// due state), a write of the offset and a calibration's OK (the result
// judged and its verdicts kept, the policy read when the dialog opened) on
// a tool whose history holds 200 changes of the policy and on one whose
// history holds none, each on a tool of its own. Appends its rows; false
// when the tools did not come up.
bool AddPolicyWindowRows(DriverClient& driver, int runs, std::vector<Row>& rows);
