/*
 * Pins the calendar functions to known dates and checks the plan arithmetic of a weight log. The
 * calendar tests turn dates into day numbers and back. The log tests fill the date fields by hand
 * or through NewWeightLog, call ComputePlanSpan and read the day numbers and day count it derives.
 * A changed date field shows in those results only after ComputePlanSpan is called again.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "log/calendar.h"
#include "log/weight_log.h"

using namespace pondrel;

namespace {

struct DateCase {
    int month, day, year;
    // Held as a double but always whole here, so the tests can compare it exactly.
    double dayNumber;
    int weekday;  // 1 Sunday .. 7 Saturday
};

TEST(Calendar, DayNumbersAndTheirInverse) {
    // February 28 and 29 and March 1 of 2000 have consecutive numbers, 2451603 to 2451605: a
    // century year divisible by 400 keeps its leap day. October 15, 1582 is the first day of the
    // Gregorian calendar.
    const std::vector<DateCase> cases = {
        {1, 1, 2000, 2451545, 7}, {2, 28, 2000, 2451603, 2},  {2, 29, 2000, 2451604, 3},
        {3, 1, 2000, 2451605, 4}, {1, 1, 1996, 2450084, 2},   {12, 31, 1999, 2451544, 6},
        {3, 1, 1900, 2415080, 5}, {10, 15, 1582, 2299161, 6}, {2, 29, 2024, 2460370, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.month) + "/" + std::to_string(c.day) + "/" + std::to_string(c.year));
        EXPECT_EQ(DayNumber(c.month, c.day, c.year), c.dayNumber);
        const Date d = DateOfDayNumber(c.dayNumber);
        EXPECT_EQ(d.month, c.month);
        EXPECT_EQ(d.day, c.day);
        EXPECT_EQ(d.year, c.year);
        EXPECT_EQ(WeekdayOfDayNumber(c.dayNumber), c.weekday);
    }
}

TEST(Calendar, EveryDayOfFourCenturiesRoundTrips) {
    double previous = DayNumber(12, 31, 1799);
    // Runs from January 1, 1800 through December 31, 2200, so it crosses 1800, 1900, 2100 and
    // 2200, which have no leap day, and 2000, which has one.
    for (double j = previous + 1; j <= DayNumber(12, 31, 2200); ++j) {
        const Date d = DateOfDayNumber(j);
        // ASSERT ends the test at the first bad day instead of reporting every later one.
        ASSERT_EQ(DayNumber(d.month, d.day, d.year), j);
    }
}

TEST(Calendar, LeapYears) {
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_TRUE(IsLeapYear(1996));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_FALSE(IsLeapYear(1997));
    EXPECT_TRUE(IsLeapYear(2400));
}

TEST(Calendar, NonexistentDateCountsAsTheNextDay) {
    EXPECT_EQ(DayNumber(2, 29, 1997), DayNumber(3, 1, 1997));
    EXPECT_EQ(DayNumber(2, 30, 2000), DayNumber(3, 1, 2000));
}

TEST(WeightLog, PlanSpanCountsBothEndDays) {
    WeightLog log;
    log.StartMonth = 3, log.StartDay = 1, log.StartYear = 1996;
    log.GoalMonth = 3, log.GoalDay = 1, log.GoalYear = 1997;
    log.ComputePlanSpan();
    EXPECT_EQ(log.StartDayNumber, DayNumber(3, 1, 1996));
    // The two dates are 365 days apart, since February 29, 1996 falls before the start; counting
    // both ends gives 366.
    EXPECT_EQ(log.DayCount, 366);

    log.GoalYear = 1996;  // goal on the start day: a one-day plan
    log.ComputePlanSpan();
    EXPECT_EQ(log.DayCount, 1);

    log.GoalMonth = 2;  // goal before the start
    log.ComputePlanSpan();
    // Only a count below 1 is required, which is how a backwards plan can be told from a one-day
    // plan.
    EXPECT_LT(log.DayCount, 1);
}

// What File, New starts from: a plan of one year from today that keeps the
// weight where it is, with nothing recorded yet.
TEST(WeightLog, ANewLogPlansAYearFromTodayAndRecordsNothing) {
    WeightLog log = NewWeightLog(7, 4, 2026);
    EXPECT_EQ(DayNumber(log.TodayMonth, log.TodayDay, log.TodayYear), DayNumber(7, 4, 2026));
    EXPECT_EQ(DayNumber(log.StartMonth, log.StartDay, log.StartYear), DayNumber(7, 4, 2026));
    EXPECT_EQ(DayNumber(log.GoalMonth, log.GoalDay, log.GoalYear), DayNumber(7, 4, 2027));
    log.ComputePlanSpan();
    EXPECT_EQ(log.DayCount, 366);  // both ends counted
    EXPECT_EQ(log.StartWeight, 150);
    EXPECT_EQ(log.GoalWeight, log.StartWeight);  // no change planned until the user sets one
    // The profile the file information panel shows first: a woman of 30,
    // 5 ft 6 in, of medium build.
    EXPECT_EQ(log.Sex, 0);
    EXPECT_EQ(log.Age, 30);
    EXPECT_EQ(log.HeightFeet * 12 + log.HeightInches, 66);
    EXPECT_EQ(log.Build, 1);
    EXPECT_EQ(log.EntryCount, 0);
    EXPECT_TRUE(std::all_of(log.Weights.begin(), log.Weights.end(), [](double w) { return w == 0; }));
}

TEST(WeightLog, StartedOnLeapDayTheGoalIsFirstOfMarch) {
    WeightLog log = NewWeightLog(2, 29, 2024);
    EXPECT_EQ(log.GoalMonth, 2);
    EXPECT_EQ(log.GoalDay, 29);
    // The goal fields keep the nonexistent 2/29/2025; only the day number resolves it to March 1.
    // That is 366 days after the start, hence a DayCount of 367.
    EXPECT_EQ(log.GoalYear, 2025);
    log.ComputePlanSpan();
    EXPECT_EQ(log.GoalDayNumber, DayNumber(3, 1, 2025));
    EXPECT_EQ(log.DayCount, 367);
}

TEST(WeightLog, GoalLine) {
    WeightLog log = NewWeightLog(1, 1, 2001);
    log.GoalWeight = 140;
    log.GoalYear = 2001;
    log.GoalDay = 11;  // ten days after the start: DayCount 11
    log.ComputePlanSpan();
    EXPECT_DOUBLE_EQ(log.GoalLineValue(1), 150);
    // The line reaches the goal weight at DayCount + 1, not on the goal day. It falls 10 over 11
    // days, so 5.5 days after day 1, at 6.5, it has lost 5.
    EXPECT_DOUBLE_EQ(log.GoalLineValue(12), 140);
    EXPECT_DOUBLE_EQ(log.GoalLineValue(6.5), 145);

    WeightLog fresh = NewWeightLog(1, 1, 2001);  // span not yet computed
    EXPECT_EQ(fresh.GoalLineValue(1), 150);
}

TEST(WeightLog, DisplayNames) {
    EXPECT_EQ(SexName(0), "Female");
    EXPECT_EQ(SexName(1), "Male");
    // Codes outside the known range, above or below, give an empty name.
    EXPECT_EQ(SexName(2), "");
    EXPECT_EQ(BuildName(0), "Small");
    EXPECT_EQ(BuildName(1), "Medium");
    EXPECT_EQ(BuildName(2), "Large");
    EXPECT_EQ(BuildName(-1), "");
}

}  // namespace
