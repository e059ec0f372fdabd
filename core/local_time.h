#pragma once

#include "core/time_stamp.h"

// The system's local time now, with its distance from UTC.
TimeStamp LocalTimeNow();
