/*
 * Turns a device's packed BCD calibration date, an interval and today's day into a due state, and
 * that state into a text, a filter, a warning and a sort key. DueOf does its arithmetic on day
 * numbers, once DayOfDeviceDate has decoded and checked the date. DueText, DueWithin and
 * DueSortKey rely on its `days` being a magnitude whose direction lies in the state. The clock is
 * not read here: the caller passes today.
 */
#include "core/calibration_due.h"

#include "core/formatted_text.h"

#include <limits>

namespace {

// Takes the digits from the highest nibble down, so 0x2024 with 4 digits gives 2024. A nibble
// above 9 gives -1, which no valid number can be.
int BcdNumber(std::uint32_t bcd, int digits) {
    int value = 0;
    for (int digit = digits - 1; digit >= 0; --digit) {
        const auto nibble = static_cast<int>((bcd >> (4 * digit)) & 0xFu);
        if (nibble > 9) return -1;
        value = value * 10 + nibble;
    }
    return value;
}

}  // namespace

std::optional<CalendarDay> DayOfDeviceDate(std::uint32_t date) {
    const int year = BcdNumber(date >> 16, 4);
    const int month = BcdNumber(date >> 8 & 0xFFu, 2);
    const int day = BcdNumber(date & 0xFFu, 2);
    // The lower bounds also catch the -1 of a bad digit. The month is held to 12 before the
    // conversion, while the day's upper bound is left to the round trip below: 0x20240230 comes
    // back as 1 March and is refused.
    if (year < 1 || month < 1 || month > 12 || day < 1) return std::nullopt;
    const CalendarDay civil{year, month, day};
    // A day the calendar does not have comes back as another.
    const CalendarDay back = CivilFromDays(DaysFromCivil(civil));
    if (back.year != year || back.month != month || back.day != day) return std::nullopt;
    return civil;
}

CalibrationDue DueOf(std::optional<std::uint32_t> date, std::optional<int> intervalDays, const CalendarDay& today) {
    CalibrationDue due;
    // The interval is looked at before the date, so a probe type without one is NoInterval even
    // when its date could not be read.
    if (!intervalDays) {
        due.state = DueState::NoInterval;
        return due;
    }
    if (!date) return due;
    // Zero must be caught before the decoding, which gives nothing for it and would make it
    // Unknown.
    if (*date == 0) {
        due.state = DueState::NeverCalibrated;
        return due;
    }
    const std::optional<CalendarDay> calibrated = DayOfDeviceDate(*date);
    if (!calibrated) return due;
    const long calibratedDays = DaysFromCivil(*calibrated);
    const long todayDays = DaysFromCivil(today);
    if (calibratedDays > todayDays) {
        due.state = DueState::FutureDate;
        return due;
    }
    const long dueDays = calibratedDays + *intervalDays;
    due.dueDay = CivilFromDays(dueDays);
    const long left = dueDays - todayDays;
    due.state = left > 0 ? DueState::DueIn : left == 0 ? DueState::DueToday : DueState::Overdue;
    // The sign goes into the state: calibrated 100 days ago with an interval of 90, `left` is -10,
    // which becomes Overdue with 10 days.
    due.days = left >= 0 ? left : -left;
    return due;
}

std::string DueText(const CalibrationDue& due, const TextLanguage& language) {
    const auto days = static_cast<unsigned long>(due.days);
    switch (due.state) {
    // TRANSLATORS: when a transmitter's next calibration is due.
    case DueState::Unknown: return TrCIn(language, "due", "unknown");
    // TRANSLATORS: the plant's policy sets no calibration interval for the probe type: nothing is due.
    case DueState::NoInterval: return TrIn(language, "no interval");
    // TRANSLATORS: the transmitter's calibration date lies after today. Short: one line beside the Calibration field.
    case DueState::FutureDate: return TrIn(language, "unknown: future date");
    case DueState::NeverCalibrated: return TrIn(language, "due: never calibrated");
    case DueState::DueToday: return TrIn(language, "due today");
    case DueState::DueIn: return FormattedText(TrNIn(language, "due in %ld day", "due in %ld days", days), due.days);
    case DueState::Overdue: return FormattedText(TrNIn(language, "overdue by %ld day", "overdue by %ld days", days), due.days);
    }
    return TrCIn(language, "due", "unknown");
}

bool DueWithin(const CalibrationDue& due, long days) {
    switch (due.state) {
    case DueState::NeverCalibrated:
    case DueState::DueToday:
    case DueState::Overdue: return true;
    case DueState::DueIn: return due.days <= days;
    case DueState::Unknown:
    case DueState::NoInterval:
    case DueState::FutureDate: return false;
    }
    return false;
}

bool DueIsWarning(const CalibrationDue& due) {
    return due.state == DueState::Overdue || due.state == DueState::NeverCalibrated;
}

long DueSortKey(const CalibrationDue& due) {
    // A quarter of the range leaves room for Far + 2 and -Far without overflow, and lies far
    // beyond any ordinary count of days.
    constexpr long Far = std::numeric_limits<long>::max() / 4;
    switch (due.state) {
    case DueState::NeverCalibrated: return -Far;
    case DueState::Overdue: return -due.days;
    case DueState::DueToday: return 0;
    case DueState::DueIn: return due.days;
    case DueState::FutureDate: return Far;
    case DueState::Unknown: return Far + 1;
    case DueState::NoInterval: return Far + 2;
    }
    return Far + 1;
}

std::string CalendarDayText(const CalendarDay& day) {
    return FormattedText("%04d-%02d-%02d", day.year, day.month, day.day);
}
