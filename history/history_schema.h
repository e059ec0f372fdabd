#pragma once

#include <cstddef>

// The history's tables, one migration per schema version: migration N
// takes a database of version N - 1 to N. The version is the database's
// user_version. Written once, in SQL that SQLite and a server database take.
inline constexpr const char* HistoryMigrations[] = {
    // 1: visits, writes and calibrations, appended and never changed.
    R"(CREATE TABLE visit (
  id INTEGER PRIMARY KEY,
  at_utc TEXT NOT NULL, utc_offset_minutes INTEGER NOT NULL,
  user_name TEXT NOT NULL, computer TEXT NOT NULL, port TEXT NOT NULL,
  serial_number INTEGER, identity TEXT, firmware INTEGER, output_type INTEGER, probe_type INTEGER,
  calibration_date INTEGER, damping INTEGER,
  offset_value REAL, slope REAL, depth REAL, min_value REAL, max_value REAL);
CREATE TABLE write_event (
  id INTEGER PRIMARY KEY,
  at_utc TEXT NOT NULL, utc_offset_minutes INTEGER NOT NULL,
  user_name TEXT NOT NULL, computer TEXT NOT NULL, port TEXT NOT NULL,
  serial_number INTEGER, value_name TEXT NOT NULL, asked TEXT NOT NULL, before_value TEXT NOT NULL,
  echo TEXT NOT NULL, confirmed INTEGER NOT NULL, failure TEXT NOT NULL, started_by TEXT NOT NULL);
CREATE TABLE calibration (
  id INTEGER PRIMARY KEY,
  at_utc TEXT NOT NULL, utc_offset_minutes INTEGER NOT NULL,
  user_name TEXT NOT NULL, computer TEXT NOT NULL, port TEXT NOT NULL,
  serial_number INTEGER, local_time TEXT NOT NULL, identity TEXT NOT NULL, firmware INTEGER NOT NULL,
  probe_type INTEGER NOT NULL, single_point INTEGER NOT NULL,
  p1_used INTEGER NOT NULL, p1_normal REAL NOT NULL, p1_voltage REAL NOT NULL, p1_judged INTEGER NOT NULL,
  p1_drift REAL NOT NULL, p1_noise REAL NOT NULL, p1_stable INTEGER NOT NULL, p1_hint TEXT NOT NULL,
  p2_used INTEGER NOT NULL, p2_normal REAL NOT NULL, p2_voltage REAL NOT NULL, p2_judged INTEGER NOT NULL,
  p2_drift REAL NOT NULL, p2_noise REAL NOT NULL, p2_stable INTEGER NOT NULL, p2_hint TEXT NOT NULL,
  found_known INTEGER NOT NULL, found_offset REAL NOT NULL, found_slope REAL NOT NULL, found_date INTEGER NOT NULL,
  offset_left INTEGER NOT NULL, left_offset REAL NOT NULL, slope_left INTEGER NOT NULL, left_slope REAL NOT NULL,
  date_left INTEGER NOT NULL, left_date INTEGER NOT NULL, out_of_range INTEGER NOT NULL,
  graded INTEGER NOT NULL, slope_percent REAL NOT NULL, quality TEXT NOT NULL);
CREATE INDEX visit_serial ON visit (serial_number, at_utc);
CREATE INDEX write_serial ON write_event (serial_number, at_utc);
CREATE INDEX calibration_serial ON calibration (serial_number, at_utc);
CREATE TRIGGER visit_kept BEFORE UPDATE ON visit BEGIN SELECT RAISE(ABORT, 'the history is append-only'); END;
CREATE TRIGGER visit_not_deleted BEFORE DELETE ON visit BEGIN SELECT RAISE(ABORT, 'the history is append-only'); END;
CREATE TRIGGER write_kept BEFORE UPDATE ON write_event BEGIN SELECT RAISE(ABORT, 'the history is append-only'); END;
CREATE TRIGGER write_not_deleted BEFORE DELETE ON write_event BEGIN SELECT RAISE(ABORT, 'the history is append-only'); END;
CREATE TRIGGER calibration_kept BEFORE UPDATE ON calibration BEGIN SELECT RAISE(ABORT, 'the history is append-only'); END;
CREATE TRIGGER calibration_not_deleted BEFORE DELETE ON calibration BEGIN SELECT RAISE(ABORT, 'the history is append-only'); END;)",
};

inline constexpr int HistorySchemaVersion = static_cast<int>(sizeof HistoryMigrations / sizeof HistoryMigrations[0]);
