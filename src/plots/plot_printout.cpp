/*
 * Lays out one printed plot page on a grid of 85 columns by 60 rows. PlotPrintLines builds the
 * text, while PrintPlotPage draws the lines and then prints that text over them. The two share no
 * state: they agree only because their fixed grid positions match, so a row or column moved in one
 * has to move in the other. PrintValueX and PrintDayY place the data inside the frame.
 */
#include "plots/plot_printout.h"

#include <cmath>

#include "log/calendar.h"
#include "log/number_format.h"
#include "draw/print_job.h"
#include "draw/text_lines.h"

namespace pondrel {

namespace {

const std::string kMargin = "    ";

int RoundColumn(double x) { return static_cast<int>(RoundHalfEven(x)); }

// Centres by text length: the Tab goes half the text's width left of the centre.
void LabelAt(TextLines& lines, double value, double centre) {
    const std::string t = NumText(Round2(value));
    lines.Tab(RoundColumn(centre - 0.5 * static_cast<double>(t.size())));
    lines.Text(t);
}

}  // namespace

double PrintValueX(double v, const Axis& axis) {
    // AxisMin lands on 17.5 and AxisMax on 75.5, one unit inside the frame. On an axis from 140 to
    // 180, 150 gives 17.5 + 58 x 10 / 40 = 32. The two ends must differ.
    return 17.5 + 58.0 * (v - axis.AxisMin) / (axis.AxisMax - axis.AxisMin);
}

double PrintDayY(double d, double dayCount) {
    // A plan of a single day has no length to spread over: it sits on the
    // top row rather than dividing by zero.
    if (dayCount <= 1) return 8.5;
    // Day 1 lands on 8.5 and the last day on 52.5; of 61 days, day 31 gives 30.5.
    return 8.5 + 44.0 * (d - 1.0) / (dayCount - 1.0);
}

std::vector<std::string> PlotPrintLines(const WeightLog& log, const StdTableData& table, const std::string& fileTitle,
                                        const PlotData& data) {
    TextLines lines;
    lines.Line("");
    lines.Line("");
    lines.Line("");
    lines.Line(kMargin + kPrintTitle);
    lines.Line(kMargin + "File: " + fileTitle);

    const std::string caption = data.kind == PlotKind::Weight ? kWeightPrintCaption : kGoalPrintCaption;
    lines.Tab(RoundColumn(47.0 - 0.5 * static_cast<double>(caption.size())));
    lines.Line(caption);

    const Axis& axis = data.axis;
    lines.Text(kMargin + "    Date");
    LabelAt(lines, axis.AxisMin, 18.0);
    for (int i = 1; i < axis.AxisIntervals; ++i)
        LabelAt(lines, axis.AxisMin + i * axis.AxisStep, 18.0 + 58.0 * i / axis.AxisIntervals);
    LabelAt(lines, axis.AxisMax, 76.0);
    lines.EndLine();
    lines.Line("");

    for (int i = 1; i <= 46; i += 5) {
        // Spreads ten dates evenly over the plan. With 91 days, i = 6 gives floor(5 x 90 / 45) =
        // 10 days after the start, and i = 46 gives the last day.
        const double dayNumber = log.StartDayNumber + std::floor((i - 1) * (log.DayCount - 1) / 45.0);
        const Date date = DateOfDayNumber(dayNumber);
        const std::string text = table.Month(date.month) + (date.day < 10 ? " " : "") + NumText(date.day) + "," +
                                 NumText(date.year);
        lines.Line(kMargin + text);
        if (i != 46)
            for (int k = 0; k < 4; ++k) lines.Line("");
    }
    return lines.Take();
}

void PrintPlotPage(PrintPage& page, const WeightLog& log, const StdTableData& table, const std::string& fileTitle,
                   const PlotData& data) {
    const double cx = page.Width() / 85.0;
    const double cy = page.Height() / 60.0;
    auto line = [&](double x1, double y1, double x2, double y2) { page.Line(x1 * cx, y1 * cy, x2 * cx, y2 * cy); };
    const bool weight = data.kind == PlotKind::Weight;
    const Axis& axis = data.axis;
    const double n = log.DayCount;

    page.SetDrawStyle(0);
    page.SetDrawWidth(3);
    page.Box(16.5 * cx, 7.5 * cy, 76.5 * cx, 53.5 * cy);

    page.SetDrawWidth(1);
    page.SetDrawStyle(2);
    // Only the inner divisions get a line; the frame closes the two ends.
    for (int i = 1; i < axis.AxisIntervals; ++i) {
        const double x = 17.5 + 58.0 * i / axis.AxisIntervals;
        line(x, 7.5, x, 53.5);
    }

    if (weight) {
        page.SetDrawStyle(3);
        line(57, 5.5, 62, 5.5);
        line(PrintValueX(log.StartWeight, axis), 8.5, PrintValueX(log.GoalWeight, axis), 52.5);
    }

    page.SetDrawStyle(1);
    page.SetDrawWidth(2);
    if (weight) line(42, 5.5, 47, 5.5);

    const int first = data.FirstDataDay;
    // Sets the point from which the first LineTo of the weight curve continues, so nothing else
    // may be drawn between this and the loop.
    page.PSet(PrintValueX(PlottedValue(log, data.kind, first), axis) * cx, PrintDayY(first, n) * cy);
    for (int d = first + 1; d <= data.LastDataDay; ++d) {
        // A stored 0 means no weight that day; the curve runs straight on to the next recorded
        // day.
        if (log.Weights[static_cast<std::size_t>(d)] == 0) continue;
        const double x = PrintValueX(PlottedValue(log, data.kind, d), axis);
        const double y = PrintDayY(d, n);
        // Goal plot bars start at 46.5, the middle of 17.5 and 75.5. That is the place of zero
        // only on an axis symmetric about zero.
        if (weight) page.LineTo(x * cx, y * cy);
        else line(46.5, y, x, y);
    }
    if (!weight) line(46.5, 7.5, 46.5, 53.5);

    page.SetDrawWidth(1);
    page.SetDrawStyle(0);
    page.SetTextLine(0);
    PrintLines(page, PlotPrintLines(log, table, fileTitle, data));
}

}  // namespace pondrel
