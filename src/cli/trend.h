#pragma once
// The common "trend weight": a 10 % exponentially smoothed average of the
// recorded weights, with days between two recorded weights filled by linear
// interpolation. Only what the window has not.
#include <string>
#include <vector>

#include "log/weight_log.h"

namespace pondrel::cli {

// Trend of plan days 1..DayCount (index = plan day, 0 unused); 0 before the
// first and after the last recorded day. The plan span must be computed.
std::vector<double> TrendSeries(const WeightLog& log);

struct TrendFigures {
    bool any = false;           // at least one recorded weight
    int lastDay = 0;            // plan day of the last trend value
    double weight = 0;          // trend weight on that day
    double ratePerWeek = 0;     // 7 x least-squares slope of the last 14 trend values
    int valuesUsed = 0;         // how many trend values the slope used
    bool reaches = false;       // the goal weight is reached at that rate
    double reachDayNumber = 0;  // the day it is reached
    std::string whyNot;         // when it is not: what stands in the way
};
TrendFigures ComputeTrendFigures(const WeightLog& log);

}  // namespace pondrel::cli
