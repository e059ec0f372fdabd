#pragma once

#include "core/time_stamp.h"

// The session's time: seconds on a steady clock, for ages, periods and the
// trends, and the local time of an answer, for the status texts. A test
// sets both.
class SessionClock {
public:
    virtual double Seconds() const = 0;
    virtual TimeStamp LocalTime() const = 0;

protected:
    ~SessionClock() = default;
};

// The system's steady clock and local time.
const SessionClock& SystemClock();
