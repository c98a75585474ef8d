/*
 * Turns a log into CSV text, one line per day, with the trend series setting how many days there
 * are. Weights must survive a later import, so they are written exactly in pounds, or in kilograms
 * with just enough decimals; goal and trend are only rounded to two. A weight or trend of 0 means
 * none and leaves its cell empty, with the commas kept so the columns stay in place.
 */
#include "cli/export_csv.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "log/calendar.h"
#include "cli/trend.h"

namespace pondrel::cli {

std::string IsoDate(double dayNumber) {
    const Date d = DateOfDayNumber(dayNumber);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
    return buf;
}

std::string Decimal(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    double r = std::round(value * scale) / scale;
    if (r == 0) r = 0;  // no "-0"
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, r);
    std::string s = buf;
    // Only zeros after a point may go: "90.50" becomes "90.5" and "90.00" becomes "90", but "100"
    // must stay whole.
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    return s;
}

namespace {

// The stored weight exactly (shortest form that reads back the same).
std::string Exact(double value) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    // to_chars writes no terminating null, so the end comes from r.ptr.
    return std::string(buf, r.ptr);
}

}  // namespace

std::string ExportCsv(const WeightLog& log, Unit unit, bool allDays) {
    const bool kg = unit == Unit::Kg;
    const char* u = kg ? "kg" : "lb";
    std::string out = std::string("date,weight_") + u + ",goal_" + u + ",trend_" + u + "\n";
    const std::vector<double> trend = TrendSeries(log);
    // Kilograms in the fewest decimals (up to three, which always do) that
    // import back to the same 0.01 lb: 90.5 kg stays 90.5.
    auto weight = [kg](double lb) {
        if (!kg) return Exact(lb);
        // For 199.52 lb, "91" reads back as 200.62 lb and is refused, then "90.5" gives 199.52 and
        // is taken.
        for (int decimals = 0; decimals < 3; ++decimals) {
            std::string s = Decimal(lb * kKgPerLb, decimals);
            double back = 0;
            std::from_chars(s.data(), s.data() + s.size(), back);
            if (ToStoredPounds(back, Unit::Kg) == lb) return s;
        }
        return Decimal(lb * kKgPerLb, 3);
    };
    auto figure = [kg](double lb) { return Decimal(kg ? lb * kKgPerLb : lb, 2); };
    // Day d is at index d of both trend and Weights; index 0 is not a day to export.
    const int n = static_cast<int>(trend.size()) - 1;
    out.reserve(static_cast<std::size_t>(n) * 36 + 40);
    for (int d = 1; d <= n; ++d) {
        const double w = log.Weights[static_cast<std::size_t>(d)];
        if (w == 0 && !allDays) continue;
        // Day 1 is the start day itself, hence the - 1.
        out += IsoDate(log.StartDayNumber + d - 1);
        out += ',';
        if (w != 0) out += weight(w);
        out += ',';
        out += figure(log.GoalLineValue(d));
        out += ',';
        if (trend[static_cast<std::size_t>(d)] != 0) out += figure(trend[static_cast<std::size_t>(d)]);
        out += '\n';
    }
    return out;
}

}  // namespace pondrel::cli
