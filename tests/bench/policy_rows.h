#pragma once

#include "tests/bench/bench_figures.h"

#include <vector>

// The "policy" group, natively and with no line: what a calibration's OK
// adds for the plant's rules, the policy read from the history and the
// result judged, with a history of many policy changes (a logo in each)
// and with a history that holds none (the defaults), in turns. Appends its
// rows; false when the files could not be made.
bool AddPolicyRows(int runs, std::vector<Row>& rows);
