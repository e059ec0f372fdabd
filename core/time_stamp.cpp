#include "core/time_stamp.h"

#include <cstdio>
#include <cstdlib>

namespace {

std::string OffsetText(int minutes) {
    char text[8];
    std::snprintf(text, sizeof text, "%c%02d:%02d", minutes < 0 ? '-' : '+', std::abs(minutes) / 60 % 100,
                  std::abs(minutes) % 60);
    return text;
}

std::string Clock(const TimeStamp& time, bool milliseconds) {
    char text[40];
    if (milliseconds) {
        std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", time.year % 10000, time.month % 100,
                      time.day % 100, time.hour % 100, time.minute % 100, time.second % 100, time.millisecond % 1000);
    } else {
        std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", time.year % 10000, time.month % 100,
                      time.day % 100, time.hour % 100, time.minute % 100, time.second % 100);
    }
    return text;
}

}  // namespace

std::string TimeText(const TimeStamp& time) {
    return Clock(time, false) + OffsetText(time.utcOffsetMinutes);
}

std::string TimeTextWithMilliseconds(const TimeStamp& time) {
    return Clock(time, true) + OffsetText(time.utcOffsetMinutes);
}

std::string DayText(const TimeStamp& time) {
    return TimeText(time).substr(0, 10);
}
