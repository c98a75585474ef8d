#include "log/calendar.h"

#include <cmath>

namespace pondrel {

namespace {
// The formulas are defined on exact quotients, then the floor.
double Int(double x) { return std::floor(x); }

// Date parts of absurd day numbers (from a damaged file) stay defined.
int ToInt(double x) {
    if (!(x >= -2147483648.0)) return x > 0 ? 2147483647 : -2147483647 - 1;
    if (x > 2147483647.0) return 2147483647;
    return static_cast<int>(x);
}
}  // namespace

double DayNumber(double month, double day, double year) {
    const double a = month < 3 ? -1 : 0;
    const double p = Int(1461 * (year + 4800 + a) / 4);
    double q = Int(367 * (month - 2 - 12 * a) / 12);
    if (q < 0) q = q + 1;
    const double r = Int(3 * Int((year + 4900 + a) / 100) / 4);
    return p + q + day - 32075 - r;
}

Date DateOfDayNumber(double dayNumber) {
    double l = dayNumber + 68569;
    const double n = Int(4 * l / 146097);
    l = l - Int((146097 * n + 3) / 4);
    const double i = Int(4000 * (l + 1) / 1461001);
    l = l - Int(1461 * i / 4) + 31;
    const double k = Int(80 * l / 2447);
    const double d = l - Int(2447 * k / 80);
    l = Int(k / 11);
    const double m = k + 2 - 12 * l;
    const double y = 100 * (n - 49) + i + l;
    return Date{ToInt(m), ToInt(d), ToInt(y)};
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int WeekdayOfDayNumber(double dayNumber) {
    // Day number 0 fell on a Monday; (J + 1) mod 7 is 0 on Sundays.
    if (!std::isfinite(dayNumber)) return 1;
    const double w = std::fmod(Int(dayNumber) + 1, 7.0);
    return static_cast<int>(w < 0 ? w + 7 : w) + 1;
}

}  // namespace pondrel
