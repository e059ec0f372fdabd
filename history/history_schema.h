#pragma once

#include <cstddef>
#include <string>

// The history's tables, one migration per schema version: migration N
// takes a database of version N - 1 to N. The version is the database's
// user_version on a file, a table's row on a server. On a server the tool
// runs none: the administrator's docs/team-server.sql holds each one's
// server dialect word for word (a test keeps it so), and the setup that is
// the server's alone (owners, rights, the TRUNCATE triggers). Written once;
// the few places where SQLite and a server database differ are tokens,
// which MigrationSql fills in for each (history_schema.cpp):
//   {id}                       the row id column's type
//   {real}                     an 8-byte real
//   {uuid}                     a new random UUID, per row
//   {append_only_function}     what the server's triggers call
//   {append_only:TABLE:NAME}   the triggers that refuse UPDATE and DELETE
//   {drop_append_only:TABLE:NAME}
//   {file}...{/file}           only in a file: the upload's own bookkeeping
inline constexpr const char* HistoryMigrations[] = {
    // 1: visits, writes and calibrations, appended and never changed.
    R"({append_only_function}
CREATE TABLE visit (
  id {id},
  at_utc TEXT NOT NULL, utc_offset_minutes INTEGER NOT NULL,
  user_name TEXT NOT NULL, computer TEXT NOT NULL, port TEXT NOT NULL,
  serial_number INTEGER, identity TEXT, firmware INTEGER, output_type INTEGER, probe_type INTEGER,
  calibration_date INTEGER, damping INTEGER,
  offset_value {real}, slope {real}, depth {real}, min_value {real}, max_value {real});
CREATE TABLE write_event (
  id {id},
  at_utc TEXT NOT NULL, utc_offset_minutes INTEGER NOT NULL,
  user_name TEXT NOT NULL, computer TEXT NOT NULL, port TEXT NOT NULL,
  serial_number INTEGER, value_name TEXT NOT NULL, asked TEXT NOT NULL, before_value TEXT NOT NULL,
  echo TEXT NOT NULL, confirmed INTEGER NOT NULL, failure TEXT NOT NULL, started_by TEXT NOT NULL);
CREATE TABLE calibration (
  id {id},
  at_utc TEXT NOT NULL, utc_offset_minutes INTEGER NOT NULL,
  user_name TEXT NOT NULL, computer TEXT NOT NULL, port TEXT NOT NULL,
  serial_number INTEGER, local_time TEXT NOT NULL, identity TEXT NOT NULL, firmware INTEGER NOT NULL,
  probe_type INTEGER NOT NULL, single_point INTEGER NOT NULL,
  p1_used INTEGER NOT NULL, p1_normal {real} NOT NULL, p1_voltage {real} NOT NULL, p1_judged INTEGER NOT NULL,
  p1_drift {real} NOT NULL, p1_noise {real} NOT NULL, p1_stable INTEGER NOT NULL, p1_hint TEXT NOT NULL,
  p2_used INTEGER NOT NULL, p2_normal {real} NOT NULL, p2_voltage {real} NOT NULL, p2_judged INTEGER NOT NULL,
  p2_drift {real} NOT NULL, p2_noise {real} NOT NULL, p2_stable INTEGER NOT NULL, p2_hint TEXT NOT NULL,
  found_known INTEGER NOT NULL, found_offset {real} NOT NULL, found_slope {real} NOT NULL, found_date INTEGER NOT NULL,
  offset_left INTEGER NOT NULL, left_offset {real} NOT NULL, slope_left INTEGER NOT NULL, left_slope {real} NOT NULL,
  date_left INTEGER NOT NULL, left_date INTEGER NOT NULL, out_of_range INTEGER NOT NULL,
  graded INTEGER NOT NULL, slope_percent {real} NOT NULL, quality TEXT NOT NULL);
CREATE INDEX visit_serial ON visit (serial_number, at_utc);
CREATE INDEX write_serial ON write_event (serial_number, at_utc);
CREATE INDEX calibration_serial ON calibration (serial_number, at_utc);
{append_only:visit:visit}
{append_only:write_event:write}
{append_only:calibration:calibration})",
    // 2: every event an id of its own, the same on every store that holds
    // it; in the file, the order the events were kept in and those a
    // server has taken.
    R"(ALTER TABLE visit ADD COLUMN event_id TEXT;
ALTER TABLE write_event ADD COLUMN event_id TEXT;
ALTER TABLE calibration ADD COLUMN event_id TEXT;
{drop_append_only:visit:visit}
{drop_append_only:write_event:write}
{drop_append_only:calibration:calibration}
UPDATE visit SET event_id = {uuid};
UPDATE write_event SET event_id = {uuid};
UPDATE calibration SET event_id = {uuid};
{append_only:visit:visit}
{append_only:write_event:write}
{append_only:calibration:calibration}
CREATE UNIQUE INDEX visit_event ON visit (event_id);
CREATE UNIQUE INDEX write_event_id ON write_event (event_id);
CREATE UNIQUE INDEX calibration_event ON calibration (event_id);
{file}CREATE TABLE event_log (seq INTEGER PRIMARY KEY, event_id TEXT NOT NULL UNIQUE, kind TEXT NOT NULL);
INSERT INTO event_log (event_id, kind) SELECT event_id, kind FROM (
  SELECT event_id, 'visit' AS kind, at_utc, 0 AS k, id FROM visit
  UNION ALL SELECT event_id, 'write', at_utc, 1, id FROM write_event
  UNION ALL SELECT event_id, 'calibration', at_utc, 2, id FROM calibration) ORDER BY at_utc, k, id;
CREATE TABLE uploaded (event_id TEXT PRIMARY KEY, at_utc TEXT NOT NULL);
{append_only:event_log:event_log}
{append_only:uploaded:uploaded}{/file})",
    // 3: the plant's calibration policy, each change a row with its reason
    // and the whole policy before and after; a calibration keeps the
    // rules it was judged by, the policy's row, its verdicts and how long
    // each point took to become stable (NULL in the rows from before).
    R"(CREATE TABLE calibration_policy (
  id {id},
  at_utc TEXT NOT NULL, utc_offset_minutes INTEGER NOT NULL,
  user_name TEXT NOT NULL, computer TEXT NOT NULL, port TEXT NOT NULL,
  replaces TEXT NOT NULL, reason TEXT NOT NULL CHECK (length(reason) > 0),
  before_policy TEXT NOT NULL, after_policy TEXT NOT NULL, event_id TEXT NOT NULL);
CREATE UNIQUE INDEX calibration_policy_event ON calibration_policy (event_id);
CREATE INDEX calibration_policy_replaces ON calibration_policy (replaces);
CREATE INDEX calibration_policy_newest ON calibration_policy (at_utc, event_id);
{append_only:calibration_policy:calibration_policy}
ALTER TABLE calibration ADD COLUMN p1_stable_seconds {real};
ALTER TABLE calibration ADD COLUMN p2_stable_seconds {real};
ALTER TABLE calibration ADD COLUMN policy_event_id TEXT;
ALTER TABLE calibration ADD COLUMN policy_rules TEXT;
ALTER TABLE calibration ADD COLUMN found_judged INTEGER;
ALTER TABLE calibration ADD COLUMN found_passes INTEGER;
ALTER TABLE calibration ADD COLUMN found_verdict TEXT;
ALTER TABLE calibration ADD COLUMN left_passes INTEGER;
ALTER TABLE calibration ADD COLUMN left_verdict TEXT;)",
    // 4: the demonstration transmitter's events, kept apart from real work:
    // marked (0 in the rows from before), and in the file never waiting
    // for a server.
    R"(ALTER TABLE visit ADD COLUMN demonstration INTEGER NOT NULL DEFAULT 0;
ALTER TABLE write_event ADD COLUMN demonstration INTEGER NOT NULL DEFAULT 0;
ALTER TABLE calibration ADD COLUMN demonstration INTEGER NOT NULL DEFAULT 0;
{file}ALTER TABLE event_log ADD COLUMN demonstration INTEGER NOT NULL DEFAULT 0;{/file})",
};

inline constexpr int HistorySchemaVersion = static_cast<int>(sizeof HistoryMigrations / sizeof HistoryMigrations[0]);

// Where SQL differs between an SQLite file and a server database.
enum class SchemaDialect { File, Server };
inline constexpr SchemaDialect FileDialect = SchemaDialect::File;

// Migration `index` (0 for version 1) in `dialect`.
std::string MigrationSql(int index, SchemaDialect dialect);
