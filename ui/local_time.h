#pragma once

#include "ui/core/time_stamp.h"

// The system's local time now, with its distance from UTC.
TimeStamp LocalTimeNow();
