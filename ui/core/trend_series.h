#pragma once

#include <cstddef>
#include <deque>

// One reading of a trend.
struct TrendSample {
    double seconds{};  // from any fixed zero, rising
    double value{};
    bool marked{};     // drawn in the marking colour (the samples of the point being taken)
};

// The value axis of a trend.
struct TrendRange {
    double low{};
    double high{};
};

// The readings of the last `windowSeconds`, and the axis that shows them.
class TrendSeries {
public:
    // `minimumSpan`: the smallest distance between the axis limits.
    TrendSeries(double windowSeconds, double minimumSpan);

    // Adds a reading and drops those older than the window before it.
    void Add(double seconds, double value, bool marked);
    void Clear() { samples.clear(); }
    // Takes the marking off every reading.
    void Unmark();

    // From the lowest to the highest reading, widened evenly about their
    // middle to the minimum span; around 0 while there is none.
    TrendRange Range() const;

    const std::deque<TrendSample>& Samples() const { return samples; }
    std::size_t MarkedCount() const;
    double WindowSeconds() const { return windowSeconds; }

private:
    double windowSeconds;
    double minimumSpan;
    std::deque<TrendSample> samples;
};
