/*
 * Keeps the latest readings of a trend and works out the value axis that fits them. Add appends at
 * the back and drops from the front, which relies on times that never go back.
 */
#include "ui/core/trend_series.h"

#include <algorithm>

TrendSeries::TrendSeries(double window, double span)
    : windowSeconds(window), minimumSpan(span) {}

// With a window of 60, a reading at 100 drops those before 40; one at exactly 40 stays.
void TrendSeries::Add(double seconds, double value, bool marked) {
    samples.push_back({seconds, value, marked});
    while (!samples.empty() && samples.front().seconds < seconds - windowSeconds) samples.pop_front();
}

void TrendSeries::Unmark() {
    for (TrendSample& sample : samples) sample.marked = false;
}

TrendRange TrendSeries::Range() const {
    if (samples.empty()) return {-minimumSpan / 2.0, minimumSpan / 2.0};
    const auto [lowest, highest] = std::minmax_element(
        samples.begin(), samples.end(), [](const TrendSample& a, const TrendSample& b) { return a.value < b.value; });
    TrendRange range{lowest->value, highest->value};
    // Readings from 7.00 to 7.02 with a minimum span of 0.1 give 6.96 to 7.06. This also keeps
    // equal readings from giving an axis of no height.
    if (range.high - range.low < minimumSpan) {
        const double middle = (range.low + range.high) / 2.0;
        range = {middle - minimumSpan / 2.0, middle + minimumSpan / 2.0};
    }
    return range;
}

std::size_t TrendSeries::MarkedCount() const {
    return static_cast<std::size_t>(
        std::count_if(samples.begin(), samples.end(), [](const TrendSample& sample) { return sample.marked; }));
}
