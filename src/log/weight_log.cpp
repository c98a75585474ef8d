/*
 * Derives the plan's span from its dates and the goal line from that span, so ComputePlanSpan must
 * run after a date changes and before GoalLineValue is called.
 */
#include "log/weight_log.h"

#include "log/calendar.h"

namespace pondrel {

// A goal on the start date gives a DayCount of 1, the day before gives 0, and earlier dates go
// negative.
void WeightLog::ComputePlanSpan() {
    StartDayNumber = DayNumber(StartMonth, StartDay, StartYear);
    GoalDayNumber = DayNumber(GoalMonth, GoalDay, GoalYear);
    DayCount = GoalDayNumber - StartDayNumber + 1;
}

double WeightLog::GoalLineValue(double d) const {
    // A plan not yet computed has no slope; keep the line flat rather than NaN.
    if (DayCount == 0) return StartWeight;
    // From 150 to 140 over 10 days, day 1 gives 150 and day 10 gives 141.
    return StartWeight + (GoalWeight - StartWeight) * (d - 1) / DayCount;
}

// The span stays zero here, so GoalLineValue returns StartWeight until ComputePlanSpan runs.
WeightLog NewWeightLog(int todayMonth, int todayDay, int todayYear) {
    WeightLog log;
    log.Sex = 0;
    log.Build = 1;
    log.HeightFeet = 5;
    log.HeightInches = 6;
    log.Age = 30;
    log.StartMonth = todayMonth;
    log.StartDay = todayDay;
    log.StartYear = todayYear;
    log.StartWeight = 150;
    log.GoalMonth = todayMonth;
    log.GoalDay = todayDay;
    log.GoalYear = todayYear + 1;
    log.GoalWeight = log.StartWeight;
    log.StartDayNumber = 0;
    log.GoalDayNumber = 0;
    log.DayCount = 0;
    log.EntryCount = 0;
    log.TodayMonth = todayMonth;
    log.TodayDay = todayDay;
    log.TodayYear = todayYear;
    return log;
}

// Static strings keep the returned reference valid after the call, the empty one included.
const std::string& SexName(int sex) {
    static const std::string names[] = {"Female", "Male"};
    static const std::string none;
    return sex >= 0 && sex <= 1 ? names[sex] : none;
}

const std::string& BuildName(int build) {
    static const std::string names[] = {"Small", "Medium", "Large"};
    static const std::string none;
    return build >= 0 && build <= 2 ? names[build] : none;
}

}  // namespace pondrel
