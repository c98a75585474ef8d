/*
 * Builds small inputs for the plot tests without reading a data file: a month table with just
 * names and lengths, and a plan with chosen dates and weights, whose span SetPlanDates computes.
 */
#pragma once
#include <initializer_list>
#include <string>
#include <utility>

#include "plans.h"
#include "log/std_table.h"
#include "log/weight_log.h"

namespace pondrel::testing {

inline StdTableData MonthTable() {
    static const char* names[] = {"January", "February", "March",     "April",   "May",      "June",
                                  "July",    "August",   "September", "October", "November", "December"};
    static const double days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    StdTableData table;
    for (int m = 1; m <= 12; ++m) {
        // The table counts months from 1 and the arrays from 0, hence m - 1; this loop leaves slot
        // 0 untouched.
        table.MonthName[static_cast<std::size_t>(m)] = names[m - 1];
        table.MonthDays[static_cast<std::size_t>(m)] = days[m - 1];
    }
    return table;
}

using PlanDate = Date;

// A plan from `start` to `goal` with weights on the given plan days.
inline WeightLog MakePlan(PlanDate start, PlanDate goal, double startWeight, double goalWeight,
                          std::initializer_list<std::pair<int, double>> weights) {
    WeightLog log;
    log.StartWeight = startWeight;
    log.GoalWeight = goalWeight;
    SetPlanDates(log, start, goal);
    // Day 1 is the start date. If a day is listed twice, the later weight wins.
    for (const auto& [day, w] : weights) log.Weights[static_cast<std::size_t>(day)] = w;
    return log;
}

}  // namespace pondrel::testing
