#pragma once
#include <string>
#include <vector>

#include "log/std_table.h"
#include "log/weight_log.h"

namespace pondrel {

// Which plot is up: the router's command code.
enum class PlotKind : int { Weight = 6, Goal = 7 };

// Canvas colours of the plots (palette indexes).
inline constexpr int kDataColour = 9;
inline constexpr int kGoalColour = 12;
inline constexpr int kTrendColour = 2;
inline constexpr int kCursorColour = 13;

// The value axis after scaling.
struct Axis {
    double AxisMin = 0;
    double AxisMax = 1;
    int AxisIntervals = 1;
    double AxisStep = 1;
};

// Picks a round axis of about `target` intervals that covers lo..hi.
Axis AxisScale(double target, double lo, double hi);

// Everything the data pass and the scaling give a plot.
struct PlotData {
    PlotKind kind = PlotKind::Weight;
    int FirstDataDay = 0, LastDataDay = 0;
    double EntryCount = 0, Sx = 0, Sxx = 0, Sy = 0, Sxy = 0;
    double DataMax = 0, DataMin = 0;    // extremes of the plotted values
    double RangeMax = 0, RangeMin = 0;  // after the widening rules
    Axis axis;
    double TrendSlope = 0, TrendIntercept = 0;
    int CursorDay = 0, PrevCursorDay = 0;
    int ReadoutRow = 3;
};

// The value a plot shows for plan day d (the weight, or its distance from
// the goal line).
double PlottedValue(const WeightLog& log, PlotKind kind, int d);

// Recomputes the plan span, sums the recorded days (EntryCount is written
// back to the log), widens the value range and puts the cursor on the last
// recorded day. False when no day has a weight.
bool RunDataPass(WeightLog& log, PlotKind kind, PlotData& data);

// The axis (from the widened range) and the least-squares trend line.
void ScaleAndTrend(const WeightLog& log, PlotData& data);

// Canvas positions of a plan day and of a plotted value.
double DayToX(double d, double dayCount);
double WeightToY(double v, const Axis& axis);

struct AxisLabel {
    std::string text;
    double y = 0;  // canvas y of its grid line; the text is centred on it
};
// Labels from the top of the axis down, one per grid line.
std::vector<AxisLabel> WeightAxisLabels(const Axis& axis);

// "March 5, 1996" (with the blanks that number-to-text gives).
std::string PlotDateText(const StdTableData& table, double dayNumber);
// "March 5:" for the cursor readout.
std::string ReadoutDateText(const StdTableData& table, double dayNumber);
// The readout value, " ###.0 lb".
std::string ReadoutValue(double value);

// The day scroll bar's name: the cursor's date and the value it reads,
// "Sep 15, 1996: 150.0 lb".
std::string CursorName(const StdTableData& table, double dayNumber, double value);

// The date tag above the plot for a cursor at canvas x `dayX`.
struct DateTag {
    double x0 = 0;          // the cursor's x, whole
    int column = 0;         // text column of the tag text
    bool left = false;      // tag lies left of the cursor
    double xa = 0, xb = 0;  // box ends
    double connectTo = 0;   // x where the connector from x0 meets the box
};
DateTag DateTagGeometry(double dayX, double tagWidth);

// The day the cursor lands on when the scroll bar asks for `value`:
// days without a weight are skipped in the direction of the move, up to
// the ends of the recorded range.
int SkipToRecordedDay(const WeightLog& log, int value, int prev, int first, int last);

// One text of the results box.
struct BoxText {
    enum Align { Left, Centre, Right };
    double row = 0;
    double column = 0;
    Align align = Left;
    int colour = 15;
    bool bold = false;
    std::string text;
    int block = 0;  // texts of one sentence share a number (0: alone)
};
std::vector<BoxText> ResultsTexts(const WeightLog& log, const StdTableData& table, const PlotData& data);

}  // namespace pondrel
