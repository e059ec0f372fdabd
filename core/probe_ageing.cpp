#include "core/probe_ageing.h"

#include "language/translation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double DaysPerYear = 365.2425;

}  // namespace

long DaysFromCivil(const CalendarDay& civil) {
    const long year = civil.year - (civil.month <= 2 ? 1 : 0);
    const long era = (year >= 0 ? year : year - 399) / 400;
    const long yearOfEra = year - era * 400;
    const long monthIndex = civil.month > 2 ? civil.month - 3 : civil.month + 9;
    const long dayOfYear = (153 * monthIndex + 2) / 5 + civil.day - 1;
    const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

CalendarDay CivilFromDays(long days) {
    days += 719468;
    const long era = (days >= 0 ? days : days - 146096) / 146097;
    const long dayOfEra = days - era * 146097;
    const long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long monthIndex = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    const int month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    const long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return {static_cast<int>(year), month, day};
}

AgeingFit FitAgeing(std::vector<SlopeOnDay> slopes) {
    std::stable_sort(slopes.begin(), slopes.end(), [](const SlopeOnDay& a, const SlopeOnDay& b) {
        return DaysFromCivil(a.day) < DaysFromCivil(b.day);
    });
    if (slopes.size() > AgeingPoints) slopes.erase(slopes.begin(), slopes.end() - AgeingPoints);
    AgeingFit fit;
    if (slopes.size() < 2) return fit;
    // Years from the first day, for numbers of a sane size.
    const long first = DaysFromCivil(slopes.front().day);
    double sumX = 0.0;
    double sumY = 0.0;
    for (const SlopeOnDay& slope : slopes) {
        sumX += static_cast<double>(DaysFromCivil(slope.day) - first) / DaysPerYear;
        sumY += slope.slopePercent;
    }
    const double count = static_cast<double>(slopes.size());
    const double meanX = sumX / count;
    const double meanY = sumY / count;
    double sxx = 0.0;
    double sxy = 0.0;
    for (const SlopeOnDay& slope : slopes) {
        const double x = static_cast<double>(DaysFromCivil(slope.day) - first) / DaysPerYear - meanX;
        sxx += x * x;
        sxy += x * (slope.slopePercent - meanY);
    }
    // All on one day: no time to judge by.
    if (sxx <= 0.0) return fit;
    fit.percentPerYear = sxy / sxx;
    const auto lineAt = [&](const SlopeOnDay& slope) {
        const double x = static_cast<double>(DaysFromCivil(slope.day) - first) / DaysPerYear;
        return meanY + fit.percentPerYear * (x - meanX);
    };
    fit.fitted = true;
    fit.lineStart = slopes.front().day;
    fit.lineStartPercent = lineAt(slopes.front());
    fit.lineEnd = slopes.back().day;
    fit.lineEndPercent = lineAt(slopes.back());
    fit.falls = fit.percentPerYear < 0.0;
    if (!fit.falls) return fit;
    fit.belowAlready = slopes.back().slopePercent < SlopeLimitPercent;
    const double yearsToLimit = meanX + (SlopeLimitPercent - meanY) / fit.percentPerYear;
    const double days = std::round(yearsToLimit * DaysPerYear);
    // Beyond any calendar a technician plans by, the line says nothing.
    if (std::isfinite(days) && std::fabs(days) < 1000.0 * DaysPerYear) {
        fit.reachesLimit = CivilFromDays(first + static_cast<long>(days));
    }
    return fit;
}

std::string AgeingText(const AgeingFit& fit) {
    if (!fit.falls) return Tr("no fall to judge from");
    const double rate = -fit.percentPerYear;
    // TRANSLATORS: a pH probe's ageing from its calibrations' slopes (in per cent of the Nernst slope).
    if (fit.belowAlready) return Formatted(Tr("Slope falls %.1f %% a year; it is below 90 %% already"), rate);
    if (!fit.reachesLimit) return Formatted(Tr("Slope falls %.1f %% a year; at this rate it stays above 90 %% for centuries"), rate);
    char day[32];
    std::snprintf(day, sizeof day, "%04d-%02d", fit.reachesLimit->year, fit.reachesLimit->month);
    // TRANSLATORS: %s is the month the slope reaches 90 %, "2027-09".
    return Formatted(Tr("Slope falls %.1f %% a year; at this rate it reaches 90 %% about %s"), rate, day);
}
