#pragma once

#include <string>

// A local time as the system gives it, with its distance from UTC.
struct TimeStamp {
    int year{};
    int month{};
    int day{};
    int hour{};
    int minute{};
    int second{};
    int millisecond{};
    int utcOffsetMinutes{};  // local time minus UTC: +60 in Central European winter time
};

// ISO 8601 with the offset: "2026-12-21T04:05:06+01:00".
std::string TimeText(const TimeStamp& time);
// The same with milliseconds: "2026-12-21T04:05:06.789+01:00".
std::string TimeTextWithMilliseconds(const TimeStamp& time);
// The date alone, "2026-12-21", for proposed file names.
std::string DayText(const TimeStamp& time);
