#pragma once

#include "core/probe_ageing.h"
#include "ui/chart_view.h"

#include <vector>

// A pH probe's ageing (a ChartView): the slope in % of each two-point
// calibration against its day, and the line fitted through the last five
// or fewer. Its query answers the slope axis' limits and the calibrations shown.
class AgeingChart : public ChartView {
public:
    AgeingChart(WindowObject* parentObject, int controlId);

    const char* ClassName() override;

    // Shows these slopes, oldest first, and the line `fit` found through them.
    void ShowSlopes(std::vector<SlopeOnDay> slopes, const AgeingFit& fit);

protected:
    ChartPicture Picture() const override;

private:
    std::vector<SlopeOnDay> shown;
    AgeingFit line;
};
