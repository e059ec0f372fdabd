#include "framework/text_scale.h"

#include <climits>
#include <cstdlib>

int MulDivRounded(int number, int numerator, int denominator) {
    if (denominator == 0) return -1;
    const long long product = static_cast<long long>(number) * numerator;
    const long long magnitude = (std::llabs(product) + std::llabs(static_cast<long long>(denominator)) / 2) /
                                std::llabs(static_cast<long long>(denominator));
    const bool negative = (product < 0) != (denominator < 0);
    const long long result = negative ? -magnitude : magnitude;
    if (result > INT_MAX || result < INT_MIN) return -1;
    return static_cast<int>(result);
}

int DesignTextHeightAt(int dpi) {
    return MulDivRounded(DesignTextHeight, dpi, DesignDpi);
}

int TextLayoutDpi(int dpi, int messageHeight) {
    const int height = std::abs(messageHeight);
    const int design = DesignTextHeightAt(dpi);
    // The design's own height rounded at this DPI is no larger text.
    if (design <= 0 || height <= design) return dpi;
    return MulDivRounded(dpi, height, design);
}

int LayoutPixels(int designPixels, int layoutDpi) {
    return MulDivRounded(designPixels, layoutDpi, DesignDpi);
}

int FittingLayoutDpi(int wanted, int least, int designPixels, int fixedPixels, int available) {
    if (wanted <= least) return wanted;
    if (designPixels <= 0) return wanted;
    const int room = available - fixedPixels;
    if (room <= 0) return least;
    // The estimate without rounding, then a step either way for MulDiv's.
    const long long estimate = static_cast<long long>(room) * DesignDpi / designPixels;
    if (estimate < least) return least;
    int layoutDpi = estimate < wanted ? static_cast<int>(estimate) : wanted;
    while (layoutDpi > least && LayoutPixels(designPixels, layoutDpi) > room) --layoutDpi;
    while (layoutDpi < wanted && LayoutPixels(designPixels, layoutDpi + 1) <= room) ++layoutDpi;
    return layoutDpi;
}

int DialogPointSize(int templatePoints, int dpi, int layoutDpi) {
    if (dpi <= 0 || layoutDpi <= dpi) return templatePoints;
    return MulDivRounded(templatePoints, layoutDpi, dpi);
}
