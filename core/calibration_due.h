#pragma once

#include "core/probe_ageing.h"
#include "language/text_language.h"

#include <cstdint>
#include <optional>
#include <string>

// When a transmitter's next calibration is due: its calibration date as the
// device gives it (packed BCD) and the interval of its probe type.
enum class DueState {
    Unknown,          // a date that could not be read or is no date
    NoInterval,       // the probe type has no interval: nothing is ever due
    FutureDate,       // the date lies after today: the device's date is wrong
    NeverCalibrated,  // the device's date is 0000-00-00 and an interval is set
    DueIn,            // `days` ahead
    DueToday,
    Overdue,          // `days` ago
};

struct CalibrationDue {
    DueState state{DueState::Unknown};
    long days{};                       // DueIn: days left; Overdue: days past
    std::optional<CalendarDay> dueDay;  // DueIn, DueToday, Overdue
};

// The day of a packed BCD date (0x20240315 is 2024-03-15); nothing for 0
// and for what is no day of the calendar (a digit above 9, month 13, 30 February).
std::optional<CalendarDay> DayOfDeviceDate(std::uint32_t date);

// `date` nothing: the device did not give it. `intervalDays` nothing: no
// interval is set, and nothing is due.
CalibrationDue DueOf(std::optional<std::uint32_t> date, std::optional<int> intervalDays, const CalendarDay& today);

// "due in 12 days", "due in 1 day", "due today", "overdue by 3 days",
// "due: never calibrated", "unknown: future date", "unknown", "no interval":
// each short enough for one line beside the main window's Calibration field;
// in `language` (English in files and --json).
std::string DueText(const CalibrationDue& due, const TextLanguage& language = {});

// Due now or within `days`: due in at most `days` days, due today, overdue,
// or never calibrated. Never for an unknown or a future date.
bool DueWithin(const CalibrationDue& due, long days);

// Whether the state calls for a warning: overdue or never calibrated.
bool DueIsWarning(const CalibrationDue& due);

// For a list sorted by it: the most overdue first, then the soonest due,
// a future date, the unknown last.
long DueSortKey(const CalibrationDue& due);

// "2027-03-15".
std::string CalendarDayText(const CalendarDay& day);
