#pragma once

namespace pondrel {

struct Date {
    int month = 1;
    int day = 1;
    int year = 2000;
};

// Julian Day Number of a Gregorian date (Fliegel and Van Flandern, exact
// integer steps). Parts are doubles because the log holds them as such.
double DayNumber(double month, double day, double year);

// Inverse of DayNumber.
Date DateOfDayNumber(double dayNumber);

// Gregorian leap rule: divisible by 4 and not by 100, or divisible by 400.
bool IsLeapYear(int year);

// Weekday of a day number: 1 Sunday ... 7 Saturday.
int WeekdayOfDayNumber(double dayNumber);

}  // namespace pondrel
