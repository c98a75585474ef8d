/*
 * Smooths the recorded weights into one trend value per day, then fits a straight line to the
 * latest values and extends it to the goal weight. A 0 marks a day without a value, both in the
 * log and in the series, and the second step finds the ends of the trend by it.
 */
#include "cli/trend.h"

#include <cmath>

namespace pondrel::cli {

namespace {
constexpr double kSmoothing = 0.1;
constexpr int kSlopeDays = 14;
}  // namespace

std::vector<double> TrendSeries(const WeightLog& log) {
    const int n = log.DayCount > 0 ? static_cast<int>(std::min<double>(log.DayCount, kMaxPlanDays)) : 0;
    std::vector<double> trend(static_cast<std::size_t>(n) + 1, 0.0);
    auto w = [&log](int d) { return log.Weights[static_cast<std::size_t>(d)]; };
    int prev = 0;  // last recorded day seen
    double t = 0;
    for (int d = 1; d <= n; ++d) {
        if (w(d) == 0) continue;
        if (prev == 0) {
            t = w(d);
        } else {
            // Walks the gap and day d itself. With 200 on day 1 and 194 on day 4, the filled
            // weights are 198, 196, 194 and the trend runs 199.8, 199.42, 198.878.
            for (int k = prev + 1; k <= d; ++k) {
                const double filled = w(prev) + (w(d) - w(prev)) * (k - prev) / (d - prev);
                t += kSmoothing * (filled - t);
                trend[static_cast<std::size_t>(k)] = t;
            }
        }
        // Needed for the first recorded day, which starts the trend at its own weight; later days
        // were stored in the loop.
        trend[static_cast<std::size_t>(d)] = t;
        prev = d;
    }
    return trend;
}

TrendFigures ComputeTrendFigures(const WeightLog& log) {
    TrendFigures f;
    const std::vector<double> trend = TrendSeries(log);
    int last = 0, first = 0;
    for (int d = 1; d < static_cast<int>(trend.size()); ++d)
        if (trend[static_cast<std::size_t>(d)] != 0) {
            if (first == 0) first = d;
            last = d;
        }
    if (last == 0) {
        f.whyNot = "no weight is recorded";
        return f;
    }
    f.any = true;
    f.lastDay = last;
    f.weight = trend[static_cast<std::size_t>(last)];
    const int from = std::max(first, last - kSlopeDays + 1);
    f.valuesUsed = last - from + 1;
    // A single value would make sxx 0 and the division below invalid; the rate then stays 0.
    if (f.valuesUsed >= 2) {
        // Days counted from the middle of the window keep the sums small.
        const double mid = (from + last) / 2.0;
        double sy = 0, sxx = 0, sxy = 0;
        for (int d = from; d <= last; ++d) sy += trend[static_cast<std::size_t>(d)];
        const double mean = sy / f.valuesUsed;
        for (int d = from; d <= last; ++d) {
            const double x = d - mid;
            sxx += x * x;
            sxy += x * (trend[static_cast<std::size_t>(d)] - mean);
        }
        f.ratePerWeek = 7.0 * sxy / sxx;
    }
    const double need = log.GoalWeight - f.weight;
    const double perDay = f.ratePerWeek / 7.0;
    if (std::fabs(need) < 0.005) {
        f.whyNot = "the trend weight is the goal weight";
    } else if (f.valuesUsed < 2) {
        // Tested before the flat case, since a rate never computed is also 0.
        f.whyNot = "one day of trend gives no rate";
    } else if (std::fabs(f.ratePerWeek) < 1e-9) {
        f.whyNot = "the trend is flat";
    } else if ((need > 0) != (perDay > 0)) {
        f.whyNot = "the trend moves away from the goal weight";
    } else {
        f.reaches = true;
        // The signs agree here, so the quotient is positive. A need of -5 at -0.3 a day gives
        // 16.67, so 17 days after the last trend day.
        f.reachDayNumber = log.StartDayNumber + last - 1 + std::ceil(need / perDay);
    }
    return f;
}

}  // namespace pondrel::cli
