#pragma once
// Plans and tables the tests of every layer set up.
#include <string>

#include "log/calendar.h"
#include "gtest/gtest.h"
#include "log/std_table.h"
#include "log/weight_log.h"

namespace pondrel::testing {

// The date `days` days after `from` (0: the same day).
inline Date DaysAfter(Date from, int days) {
    return DateOfDayNumber(DayNumber(from.month, from.day, from.year) + days);
}

// Sets the plan's start and goal dates and computes its span.
inline void SetPlanDates(WeightLog& log, Date start, Date goal) {
    log.StartMonth = start.month;
    log.StartDay = start.day;
    log.StartYear = start.year;
    log.GoalMonth = goal.month;
    log.GoalDay = goal.day;
    log.GoalYear = goal.year;
    log.ComputePlanSpan();
}

// Sets today's date as start-up takes it.
inline void SetToday(WeightLog& log, Date today) {
    log.TodayMonth = today.month;
    log.TodayDay = today.day;
    log.TodayYear = today.year;
}

// The standard table delivered in data/.
inline StdTableData DeliveredTable() {
    StdTableData table;
    EXPECT_TRUE(LoadStdTable(std::string(PONDREL_DATA) + "/table.dat", table).ok);
    return table;
}

}  // namespace pondrel::testing
