/*
 * Turns the weight log into the numbers and texts of the weight and goal plots, without drawing
 * anything. RunDataPass comes first: it refreshes the plan span, gathers sums, extremes and the
 * cursor day into PlotData, and reports whether there is anything to plot. ScaleAndTrend then
 * derives the axis and trend line from those results. The position, label and results box
 * functions read the finished PlotData or Axis and change neither. A weight of 0 means an
 * unrecorded day throughout.
 */
#include "plots/plot_data.h"

#include <algorithm>
#include <cmath>

#include "log/calendar.h"
#include "log/number_format.h"

namespace pondrel {

namespace {

// log10 as the axis steps define it: ln x / ln 10 (may fall just short of
// a whole number for an exact power of ten; AxisScale corrects the decade).
double Log10(double x) { return std::log(x) / std::log(10.0); }

int DayCountOf(const WeightLog& log) { return SaturatedInt(log.DayCount); }

}  // namespace

Axis AxisScale(double target, double lo, double hi) {
    // A flat range would make raw zero, which has no logarithm; the low end is moved 10% away
    // instead.
    if (lo == hi) lo = 0.9 * hi;
    const double m0 = std::max(std::fabs(lo), std::fabs(hi));
    // Both ends are divided by this power of ten. For 150..180 it is 100, giving a = 1.5 and b =
    // 1.8.
    double e = std::pow(10.0, std::floor(Log10(m0)));
    Axis out;
    // The decade correction can only move E up a few times; the bound keeps
    // a degenerate input from looping.
    for (int round = 0; round < 64; ++round) {
        const double a = lo / e;
        const double b = hi / e;
        const double raw = (b - a) / target;
        const double t = 0.025 * raw;
        const double p = std::floor(Log10(raw));
        const double m = raw / std::pow(10.0, p);
        // The step is 1, 2, 5 or 10 times a power of ten, switching at the geometric mean of
        // neighbours, such as sqrt(10) between 2 and 5. With target 5.5, 150..180 gives raw
        // 0.0545, p = -2 and m = 5.45, so f = 5 and s = 0.05.
        double f = 10;
        if (m < std::sqrt(50.0)) f = 5;
        if (m < std::sqrt(10.0)) f = 2;
        if (m < std::sqrt(2.0)) f = 1;
        const double s = f * std::pow(10.0, p);
        // The ends are counted in whole steps. The tolerance t keeps a value that sits on a grid
        // line, or misses it by a rounding error, from adding an empty interval: 1.8 / 0.05 = 36
        // first gives k2 = 37, then 36. The example ends as 150..180 in 6 intervals of 5.
        double k1 = std::floor(a / s);
        if (std::fabs(k1 + 1 - a / s) < t) k1 += 1;
        double k2 = std::floor(b / s) + 1;
        if (std::fabs(b / s + 1 - k2) < t) k2 -= 1;
        const double bottom = s * k1;
        const double top = s * k2;
        out.AxisMin = bottom * e;
        out.AxisMax = top * e;
        out.AxisIntervals = static_cast<int>(k2 - k1);
        out.AxisStep = s * e;
        // An end reaching 10 means the decade was too small, either through Log10 falling short or
        // through rounding up to the next step, so everything is worked out again one decade
        // higher.
        if (std::fabs(top) >= 10 || std::fabs(bottom) >= 10) {
            e *= 10;
            continue;
        }
        break;
    }
    return out;
}

// The day indexes Weights unchecked. For the goal plot an unrecorded day would come out as minus
// the goal line, so callers test the weight for 0 before they use the value.
double PlottedValue(const WeightLog& log, PlotKind kind, int d) {
    const double w = log.Weights[static_cast<std::size_t>(d)];
    return kind == PlotKind::Weight ? w : w - log.GoalLineValue(d);
}

bool RunDataPass(WeightLog& log, PlotKind kind, PlotData& data) {
    log.ComputePlanSpan();
    data = PlotData{};
    data.kind = kind;
    data.ReadoutRow = kind == PlotKind::Weight ? 3 : 7;
    double maximum = 0, minimum = 0;
    // Weights has kMaxPlanDays + 1 slots and slot 0 is not a plan day, so the cap keeps the last
    // index inside the array.
    const int n = std::min(DayCountOf(log), kMaxPlanDays);
    for (int d = 1; d <= n; ++d) {
        if (log.Weights[static_cast<std::size_t>(d)] == 0) continue;
        data.EntryCount += 1;
        if (data.EntryCount == 1) data.FirstDataDay = d;
        data.LastDataDay = d;
        const double y = PlottedValue(log, kind, d);
        // The first entry seeds both extremes. Starting from 0 would be wrong for weights, and for
        // goal differences that all lie on one side of the line.
        if (data.EntryCount == 1) {
            maximum = minimum = y;
        } else {
            maximum = std::max(maximum, y);
            minimum = std::min(minimum, y);
        }
        data.Sx += d;
        data.Sxx += static_cast<double>(d) * d;
        data.Sy += y;
        data.Sxy += d * y;
    }
    // Written before the empty check, so the log's count also drops to 0 when no weights are left.
    log.EntryCount = data.EntryCount;
    if (data.EntryCount == 0) return false;

    // Kept before the widening, since the results box prints these as High and Low while the axis
    // uses the range.
    data.DataMax = maximum;
    data.DataMin = minimum;
    if (kind == PlotKind::Weight) {
        // Start and goal weight are included so that the goal line fits on the axis. A span under
        // 4 pounds is widened evenly: 150..152 becomes 149..153.
        maximum = std::max({maximum, log.StartWeight, log.GoalWeight});
        minimum = std::min({minimum, log.StartWeight, log.GoalWeight});
        const double span = std::fabs(maximum - minimum);
        if (span < 4) {
            maximum += (4 - span) / 2;
            minimum -= (4 - span) / 2;
        }
    } else {
        // The goal plot is symmetric about 0, which keeps the goal line in the middle, and reaches
        // at least 2 pounds each way: -3..1 becomes -3..3.
        double m = maximum;
        if (std::fabs(minimum) > m) m = std::fabs(minimum);
        if (m < 2) m = 2;
        maximum = m;
        minimum = -m;
    }
    data.RangeMax = maximum;
    data.RangeMin = minimum;
    data.CursorDay = data.PrevCursorDay = data.LastDataDay;
    return true;
}

void ScaleAndTrend(const WeightLog& log, PlotData& data) {
    data.axis = AxisScale(5.5, data.RangeMin, data.RangeMax);
    data.TrendSlope = 0;
    // With a single entry the trend is a flat line through its value.
    data.TrendIntercept = PlottedValue(log, data.kind, data.FirstDataDay);
    const double n = data.EntryCount;
    if (n > 1) {
        // Entries lie on different days, so den is above 0 once there are two. Days 1 and 3 at 150
        // and 148 give den = 4, intercept 151 and slope -1, with the intercept standing at day 0.
        const double den = n * data.Sxx - data.Sx * data.Sx;
        data.TrendIntercept = (data.Sxx * data.Sy - data.Sx * data.Sxy) / den;
        data.TrendSlope = (n * data.Sxy - data.Sx * data.Sy) / den;
    }
}

// Day 0 and day dayCount + 1 fall on the plot's edges, 37 and 467, so the first and last plan days
// stand one day's width inside.
double DayToX(double d, double dayCount) { return 37.0 + 430.0 * d / (dayCount + 1.0); }

double WeightToY(double v, const Axis& axis) {
    // Canvas y grows downwards: AxisMin lands on 327 and AxisMax on 53. The two must differ.
    return 327.0 - 274.0 * (v - axis.AxisMin) / (axis.AxisMax - axis.AxisMin);
}

std::vector<AxisLabel> WeightAxisLabels(const Axis& axis) {
    std::vector<AxisLabel> out;
    double v = Round2(axis.AxisMax);
    for (int k = 0; k <= axis.AxisIntervals; ++k) {
        out.push_back({NumText(v), WeightToY(v, axis)});
        // Rounding after each subtraction keeps binary drift out of the printed labels.
        v = Round2(v - axis.AxisStep);
    }
    return out;
}

std::string PlotDateText(const StdTableData& table, double dayNumber) {
    const Date date = DateOfDayNumber(dayNumber);
    return table.Month(date.month) + NumText(date.day) + "," + NumText(date.year);
}

std::string ReadoutDateText(const StdTableData& table, double dayNumber) {
    const Date date = DateOfDayNumber(dayNumber);
    return table.Month(date.month) + NumText(date.day) + ":";
}

std::string ReadoutValue(double value) { return FormatPicture(value, " ###.0 lb"); }

std::string CursorName(const StdTableData& table, double dayNumber, double value) {
    std::string reading = ReadoutValue(value);
    reading.erase(0, reading.find_first_not_of(' '));
    return PlotDateText(table, dayNumber) + ": " + reading;
}

DateTag DateTagGeometry(double dayX, double tagWidth) {
    DateTag tag;
    tag.x0 = RoundHalfEven(dayX);
    tag.column = static_cast<int>(RoundHalfEven(tag.x0 / 8.0 + 3.0));
    // Beyond column 46 the tag moves to the cursor's left, 16 columns back. For dayX 400 the
    // column goes from 53 to 37 and the box starts at 285; the connector then meets its right end
    // instead of its left.
    if (tag.column > 46) {
        tag.column -= 16;
        tag.left = true;
    }
    tag.xa = 8.0 * tag.column - 11.0;
    tag.xb = RoundHalfEven(tag.xa + tagWidth + 3.0);
    tag.connectTo = tag.left ? tag.xb : tag.xa;
    return tag;
}

int SkipToRecordedDay(const WeightLog& log, int value, int prev, int first, int last) {
    // With weights on days 1, 5 and 9, a step from 5 to 6 runs on to 9, and one from 5 to 4 runs
    // back to 1. The tests against first and last end the search inside the recorded range.
    int c = std::clamp(value, first, last);
    const int step = c > prev ? 1 : (c < prev ? -1 : 0);
    // The previous cursor always sits on a recorded day, so a standing
    // cursor needs no search.
    while (step != 0 && log.Weights[static_cast<std::size_t>(c)] == 0 && c != first && c != last) c += step;
    return c;
}

namespace {

std::string RateText(double perDay) {
    // The word carries the direction, so only the size is formatted: -0.2 a day is a loss of 1.4 a
    // week.
    const double week = 7.0 * std::fabs(perDay);
    return std::string(perDay > 0 ? "Gain" : "Lose") + FormatPicture(week, week < 10 ? " 0.00" : " #0.0") + " lb/wk";
}

std::string LongDate(const StdTableData& table, double dayNumber) { return "of " + PlotDateText(table, dayNumber); }

}  // namespace

// The results box line by line, top to bottom as it is drawn: long because
// the box has that many lines, with few branches.
std::vector<BoxText> ResultsTexts(const WeightLog& log, const StdTableData& table, const PlotData& data) {
    std::vector<BoxText> out;
    int block = 0;  // the sentence the next lines belong to
    // The lambda holds block by reference, so each line takes the number in force when it is
    // added; set block before the first line of a sentence.
    auto add = [&out, &block](double row, double column, BoxText::Align align, int colour, std::string text,
                              bool bold = false) {
        out.push_back({row, column, align, colour, bold, std::move(text), block});
    };
    enum { Alone, Caption, Projection, AtGoal, Reach };
    const bool weight = data.kind == PlotKind::Weight;
    const double D = log.DayCount;
    const int r0 = data.ReadoutRow;

    add(1.75, 70, BoxText::Centre, 14, weight ? "WEIGHT RESULTS" : "GOAL RESULTS", true);
    if (!weight) {
        block = Caption;
        add(4, 63, BoxText::Left, 15, "Difference from");
        add(5, 63, BoxText::Left, 15, "goal line:");
        block = Alone;
    }
    double cursorValue = PlottedValue(log, data.kind, data.CursorDay);
    if (!weight) cursorValue += 0.05;
    // The panel finds the readout by its row, the date by left alignment and the value by right,
    // and sizes the two together. Keep other texts off this row.
    add(r0, 62, BoxText::Left, 11, ReadoutDateText(table, log.StartDayNumber + data.CursorDay - 1));
    add(r0, 77, BoxText::Right, 15, ReadoutValue(cursorValue));
    add(r0 + 1, 62, BoxText::Left, 11, "High:");
    add(r0 + 1, 77, BoxText::Right, 15, ReadoutValue(data.DataMax));
    add(r0 + 2, 62, BoxText::Left, 11, "Ave:");
    add(r0 + 2, 77, BoxText::Right, 15, ReadoutValue(data.Sy / data.EntryCount));
    add(r0 + 3, 62, BoxText::Left, 11, "Low:");
    add(r0 + 3, 77, BoxText::Right, 15, ReadoutValue(data.DataMin));

    const double a = data.TrendIntercept;
    const double b = data.TrendSlope;
    const double goalDay = log.GoalDayNumber;
    if (weight) {
        add(7, 70, BoxText::Centre, 11, "Goal Rate:");
        add(8, 70, BoxText::Centre, 15, RateText((log.GoalWeight - log.StartWeight) / D));
        add(9, 70, BoxText::Centre, 11, "Current Rate:");
        add(10, 70, BoxText::Centre, 15, RateText(b));

        // The trend at the last plan day in whole pounds. The goal is floored too, so e is a whole
        // number and the test for 0 is exact.
        const double p = RoundHalfEven(a + b * D);
        double e = p - std::floor(log.GoalWeight);
        const std::string word = e > 0 ? "above" : "below";
        e = std::fabs(e);
        block = Projection;
        add(11, 63, BoxText::Left, 15, "At current rate, ");
        add(12, 63, BoxText::Left, 15, "you will weigh");
        add(13, 63, BoxText::Left, 15, FormatPicture(p, "###") + " pounds on");
        add(14, 63, BoxText::Left, 15, "your goal date");
        if (e == 0) {
            add(15, 63, BoxText::Left, 15, LongDate(table, goalDay) + ".");
            block = AtGoal;
            add(16, 63, BoxText::Left, 15, "This is your");
            add(17, 63, BoxText::Left, 15, "goal weight.");
            return out;
        }
        add(15, 63, BoxText::Left, 15, LongDate(table, goalDay) + ",");
        add(16, 63, BoxText::Left, 15, NumTextTrim(e) + " pound" + (e > 1 ? "s" : "") + " " + word);
        add(17, 63, BoxText::Left, 15, "your goal weight");
        add(18, 63, BoxText::Left, 15, "of" + NumText(log.GoalWeight) + " pounds.");
        if (b != 0) {
            // Solves a + b * t = goal for the day: from 151 at -0.25 a day, 140 is reached at t =
            // 44. A trend moving away from the goal gives a negative t, and crossings beyond 2000
            // days are left out as well.
            const double t = std::floor((log.GoalWeight - a) / b);
            if (t > 0 && t <= 2000) {
                block = Reach;
                add(19, 63, BoxText::Left, 15, "You will reach");
                add(20, 63, BoxText::Left, 15, "your goal weight");
                add(21, 63, BoxText::Left, 15, "on " + PlotDateText(table, log.StartDayNumber + t) + ".");
            }
        }
    } else {
        double q = a + b * D;
        // The word is chosen before fabs drops the sign. The size is then cut to tenths, not
        // rounded: 3.47 becomes 3.4.
        const std::string word = q > 0 ? "above" : "below";
        q = std::floor(10.0 * std::fabs(q)) / 10.0;
        block = Projection;
        add(12, 63, BoxText::Left, 15, "At current rate,");
        add(13, 63, BoxText::Left, 15, "your weight will");
        add(14, 63, BoxText::Left, 15, "be" + NumText(q) + " pounds");
        add(15, 63, BoxText::Left, 15, word + " the goal ");
        add(16, 63, BoxText::Left, 15, "line on your");
        add(17, 63, BoxText::Left, 15, "chosen goal date");
        add(18, 63, BoxText::Left, 15, LongDate(table, goalDay) + ".");
    }
    return out;
}

}  // namespace pondrel
