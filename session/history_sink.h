#pragma once

#include "history/history_events.h"

// Where a TransmitterSession's history events go: the front end's history
// (the window's file and uploader, vq8ctl's file opened at its first event).
class HistorySink {
public:
    virtual void Keep(const VisitEvent& visit) = 0;
    virtual void Keep(const WriteEventRecord& write) = 0;
    virtual void Keep(const CalibrationEvent& calibration) = 0;

protected:
    ~HistorySink() = default;
};
