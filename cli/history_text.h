#pragma once

#include "cli/command_line.h"
#include "history/history_export.h"
#include "history/sqlite_history_store.h"
#include "history/transmitter_due.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What `vq8ctl history` and `vq8ctl certificate` share: the history file
// opened for reading, the serial number argument, and the texts of the
// history at a terminal.

// Opens the file of --history (else the user's default one) for reading
// only, as it is; ExitDone, or ExitUsage with the message said.
int OpenHistoryToRead(const CommandLine& line, SqliteHistoryStore& store);

// A serial number as the read command prints it: a whole number, "-1" too.
std::optional<std::int32_t> SerialArgument(const std::string& text);

// Whether the reading shows the demonstration transmitter's events: with --demonstrations.
Demonstrations DemonstrationsOf(const CommandLine& line);

// The transmitter with that serial number among those of the history that
// `shown` lets through (a real one before the demonstration's of the same
// number).
std::optional<TransmitterSummary> TransmitterOf(HistoryStore& store, std::int32_t serialNumber, Demonstrations shown);

// The event's local time, as it was where it happened: "2026-12-21 10:31".
std::string EventTimeText(const EventPlace& place);

// Whole days from the local day of `place` to `today` ("YYYY-MM-DD").
long DaysSince(const EventPlace& place, const std::string& today);

// The table of the transmitters: serial, identity, probe type, last visit,
// last calibration, its age in days, visits; "-" for none.
std::string TransmitterTable(HistoryStore& store, const std::vector<TransmitterSummary>& transmitters,
                             const std::string& today);

// The transmitters due: serial, identity, probe, calibration date, due date
// and the due text; "-" for none.
std::string DueTable(const std::vector<TransmitterDue>& due);

// One line per event, newest first: local time, event, what, user, port.
std::string EventLines(const TransmitterEvents& events);

// The ageing sentence of a pH transmitter's two-point calibrations, when
// there are two or more of them; nothing otherwise.
std::optional<std::string> AgeingLine(const TransmitterEvents& events);
