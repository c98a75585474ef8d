/*
 * Checks a plot's printed page both as text lines and as recorded graphics. Each test builds a log
 * with MakePlan and passes it through Prepared to get the PlotData. It then compares the output of
 * PlotPrintLines, or the page that PrintPlotPage draws on a RecordingPrintPage, with positions
 * worked out by hand. Text positions are columns counted from 1; graphics are compared in grid
 * cells, after Graphics has divided the recorder's units by 100.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "plots/plot_printout.h"
#include "plot_test_util.h"
#include "draw/print_job.h"
#include "recording_print_page.h"

namespace pondrel {
namespace {

using testing::MakePlan;
using testing::MonthTable;
using testing::PrintOp;
using testing::RecordingPrintPage;

// Writes `text` so that it starts in text column `column` (from 1).
void Put(std::string& line, int column, const std::string& text) {
    // `column` must be at least 1, since 0 would wrap to a huge unsigned offset. A short line is
    // padded first because replace() throws when it starts past the end: "        Date" has 12
    // characters, so column 16 adds 3 blanks.
    const std::size_t at = static_cast<std::size_t>(column - 1);
    if (line.size() < at) line.append(at - line.size(), ' ');
    line.replace(at, text.size(), text);
}

PlotData Prepared(WeightLog& log, PlotKind kind) {
    PlotData data;
    // The data pass has to fill `data` before the scaling reads it. EXPECT rather than ASSERT,
    // because ASSERT returns without a value and this function returns one.
    EXPECT_TRUE(RunDataPass(log, kind, data));
    ScaleAndTrend(log, data);
    return data;
}

// Jan 1 .. Mar 11, 2000 from 180 to 150 lb: the axis is 150..180 in 6 steps.
WeightLog WeightPlan() { return MakePlan({1, 1, 2000}, {3, 11, 2000}, 180, 150, {{2, 177}, {4, 174}, {5, 171}}); }

TEST(PlotPrintout, WeightPlotTextLines) {
    WeightLog log = WeightPlan();
    const PlotData data = Prepared(log, PlotKind::Weight);
    ASSERT_EQ(data.axis.AxisIntervals, 6);
    const std::vector<std::string> lines = PlotPrintLines(log, MonthTable(), "DIET", data);

    std::string caption;
    Put(caption, 24, "Weight in pounds (       Weight,        Goal)");
    std::string labels = "        Date";
    // Six intervals share 58 columns, 9.67 each, so the labels start at 16, 25.67, 35.33 and so
    // on, rounded to 16, 26, 35.
    Put(labels, 16, " 150");
    Put(labels, 26, " 155");
    Put(labels, 35, " 160");
    Put(labels, 45, " 165");
    Put(labels, 55, " 170");
    Put(labels, 64, " 175");
    Put(labels, 74, " 180");

    std::vector<std::string> expected = {"",      "",     "", "    PONDREL WEIGHT GOAL PLANNER 1996", "    File: DIET",
                                         caption, labels, ""};
    // Nine steps cover the 70 days after January 1, and the fraction of a day is cut: step 1 gives
    // 1 + 70/9 = 8.78, so January 8, and step 5 gives 39.89, day 39, so February 8.
    const char* dates[] = {"January  1, 2000",  "January  8, 2000",  "January 16, 2000",  "January 24, 2000",
                           "February  1, 2000", "February  8, 2000", "February 16, 2000", "February 24, 2000",
                           "March  3, 2000",    "March 11, 2000"};
    for (int i = 0; i < 10; ++i) {
        expected.push_back(std::string("    ") + dates[i]);
        // Four blank lines put the dates 5 lines apart, from index 8 to 8 + 9 x 5 = 53. No blanks
        // follow the last one, so the goal date ends the page.
        if (i != 9) expected.insert(expected.end(), 4, "");
    }
    EXPECT_EQ(lines, expected);
    ASSERT_EQ(lines.size(), 54u);  // the goal date on grid row 53
    // The caption's blank runs lie over the legend samples (columns 42-47, 57-62).
    EXPECT_EQ(lines[5].substr(41, 7), std::string(7, ' '));
    EXPECT_EQ(lines[5].substr(55, 8), std::string(8, ' '));
}

TEST(PlotPrintout, GoalPlotCaptionAndSymmetricLabels) {
    WeightLog log = MakePlan({1, 1, 2000}, {3, 11, 2000}, 180, 180, {{3, 183.4}, {6, 175}});
    // Against the flat goal of 180 the differences are +3.4 and -5; the larger one in size decides
    // how far the axis reaches on both sides.
    const PlotData data = Prepared(log, PlotKind::Goal);
    const std::vector<std::string> lines = PlotPrintLines(log, MonthTable(), "NEW", data);
    std::string caption;
    Put(caption, 32, "Difference from goal line (lb)");
    EXPECT_EQ(lines[5], caption);
    // Axis -6..6 in steps of 2.
    std::string labels = "        Date";
    // Two-character labels start one column further right than the four-character ones of the
    // weight plot: columns 17-18 and 16-19 have the same middle, 17.5.
    Put(labels, 17, "-6");
    Put(labels, 27, "-4");
    Put(labels, 36, "-2");
    Put(labels, 46, " 0");
    Put(labels, 56, " 2");
    Put(labels, 65, " 4");
    Put(labels, 75, " 6");
    EXPECT_EQ(lines[6], labels);
}

TEST(PlotPrintout, CrowdedLabelsWrapAndPushTheDatesDown) {
    // Labels of 4 characters on 58/7 columns still fit; six-decimal steps do not.
    WeightLog log = MakePlan({1, 1, 2000}, {3, 11, 2000}, 1001.25, 1000, {{2, 1000.5}});
    PlotData data = Prepared(log, PlotKind::Weight);
    // Replaces the computed axis to force the crowding: 25 intervals of 0.05 make up the 1.25 lb,
    // which leaves 58/25 = 2.32 columns a label, less than any of them needs.
    data.axis = {1000, 1001.25, 25, 0.05};
    const std::vector<std::string> lines = PlotPrintLines(log, MonthTable(), "X", data);
    EXPECT_GT(lines.size(), 54u);
    // The extra label lines must not cost a date: the goal date still comes last.
    EXPECT_EQ(lines.back(), "    March 11, 2000");
}

// Graphics in grid units (the recording page has 100 units a grid cell).
struct G {
    PrintOp::Kind kind;
    double x1, y1, x2, y2;
    int width, style;
};

std::vector<G> Graphics(const RecordingPrintPage& page) {
    std::vector<G> out;
    // Reads the first page only; at() throws if nothing was printed, so the test fails instead of
    // reading past the end.
    for (const PrintOp& op : page.pages.at(0).graphics)
        out.push_back({op.kind, op.x1 / 100, op.y1 / 100, op.x2 / 100, op.y2 / 100, op.width, op.style});
    return out;
}

void ExpectOp(const G& got, const G& want) {
    EXPECT_EQ(got.kind, want.kind);
    EXPECT_NEAR(got.x1, want.x1, 1e-9);
    EXPECT_NEAR(got.y1, want.y1, 1e-9);
    // The recorder stores a point's position in both coordinate pairs, while the expected points
    // here leave the second pair 0, so that pair is compared only for the other kinds.
    if (want.kind != PrintOp::PSet) {
        EXPECT_NEAR(got.x2, want.x2, 1e-9);
        EXPECT_NEAR(got.y2, want.y2, 1e-9);
    }
    EXPECT_EQ(got.width, want.width);
    EXPECT_EQ(got.style, want.style);
}

// Row of plan day `d`, valid only for the 71-day plans from January 1 to March 11: day 1 lies at
// 8.5, day 71 at 52.5.
double Yd(double d) { return 8.5 + 44.0 * (d - 1) / 70.0; }
// Column of a weight on the 150..180 axis only: 150 lies at 17.5, 180 at 75.5 and 177 at 69.7.
double Vx(double v) { return 17.5 + 58.0 * (v - 150) / 30.0; }

TEST(PlotPrintout, WeightPlotGraphics) {
    WeightLog log = WeightPlan();
    const PlotData data = Prepared(log, PlotKind::Weight);
    RecordingPrintPage page;
    PrintPlotPage(page, log, MonthTable(), "DIET", data);
    ASSERT_EQ(page.pages.size(), 1u);

    std::vector<G> want = {{PrintOp::Box, 16.5, 7.5, 76.5, 53.5, 3, 0}};
    // Only the five inner axis steps get a grid line; the two axis ends, 17.5 and 75.5, have none.
    for (int i = 1; i <= 5; ++i) {
        const double x = 17.5 + 58.0 * i / 6;
        want.push_back({PrintOp::Line, x, 7.5, x, 53.5, 1, 2});
    }
    // The order of the entries matters, as they are compared by index. Each legend sample comes
    // just before its curve and shares its width and style: 1 and 3 for the goal, 2 and 1 for the
    // weight.
    want.push_back({PrintOp::Line, 57, 5.5, 62, 5.5, 1, 3});
    want.push_back({PrintOp::Line, Vx(180), 8.5, Vx(150), 52.5, 1, 3});
    want.push_back({PrintOp::Line, 42, 5.5, 47, 5.5, 2, 1});
    // The data begin on the first recorded day's row, not at the top.
    want.push_back({PrintOp::PSet, Vx(177), Yd(2), 0, 0, 2, 1});
    // LineTo is recorded with the current point as its start. Without the PSet before it, this one
    // would start at the end of the legend sample, (47, 5.5).
    want.push_back({PrintOp::LineTo, Vx(177), Yd(2), Vx(174), Yd(4), 2, 1});
    want.push_back({PrintOp::LineTo, Vx(174), Yd(4), Vx(171), Yd(5), 2, 1});

    const std::vector<G> got = Graphics(page);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectOp(got[i], want[i]);
    }
    EXPECT_EQ(page.pages[0].lines, PlotPrintLines(log, MonthTable(), "DIET", data));
}

TEST(PlotPrintout, GoalPlotBarsFromTheZeroLine) {
    // Flat goal line at 180; day 4 has no weight and leaves a gap.
    WeightLog log = MakePlan({1, 1, 2000}, {3, 11, 2000}, 180, 180, {{2, 183}, {3, 177}, {5, 184.5}});
    const PlotData data = Prepared(log, PlotKind::Goal);
    // The lambda `v` below has this minimum and a span of 12 built in, so another axis would make
    // each later position meaningless.
    ASSERT_NEAR(data.axis.AxisMin, -6, 1e-9);
    RecordingPrintPage page;
    PrintPlotPage(page, log, MonthTable(), "DIET", data);
    const std::vector<G> got = Graphics(page);
    auto v = [](double diff) { return 17.5 + 58.0 * (diff + 6) / 12; };
    // Frame, five grid lines, then the first point alone, two bars, the zero line.
    ASSERT_EQ(got.size(), 10u);
    ExpectOp(got[6], {PrintOp::PSet, v(3), Yd(2), 0, 0, 2, 1});
    // Bars are separate Lines from the zero column 46.5, not a joined curve: 177 lies 3 below the
    // goal, so this one runs left to v(-3) = 32.
    ExpectOp(got[7], {PrintOp::Line, 46.5, Yd(3), v(-3), Yd(3), 2, 1});
    ExpectOp(got[8], {PrintOp::Line, 46.5, Yd(5), v(4.5), Yd(5), 2, 1});
    ExpectOp(got[9], {PrintOp::Line, 46.5, 7.5, 46.5, 53.5, 2, 1});
    EXPECT_NEAR(v(0), 46.5, 1e-9);
}

TEST(PlotPrintout, OneDayPlanSitsOnTheTopRow) {
    WeightLog log = MakePlan({6, 5, 2001}, {6, 5, 2001}, 170, 170, {{1, 169}});
    ASSERT_EQ(log.DayCount, 1);
    const PlotData data = Prepared(log, PlotKind::Weight);
    RecordingPrintPage page;
    PrintPlotPage(page, log, MonthTable(), "ONE", data);
    for (const PrintOp& op : page.pages.at(0).graphics) {
        // With one day the span between first and last day, 70 in Yd, shrinks to 0. A division by
        // it would show up here as NaN or infinity.
        EXPECT_TRUE(std::isfinite(op.x1) && std::isfinite(op.y1));
        EXPECT_TRUE(std::isfinite(op.x2) && std::isfinite(op.y2));
    }
    EXPECT_DOUBLE_EQ(PrintDayY(1, 1), 8.5);
    const std::vector<std::string>& lines = page.pages[0].lines;
    ASSERT_EQ(lines.size(), 54u);
    EXPECT_EQ(lines[8], "    June  5, 2001");
    // All date rows are still printed, so the start date and the goal date are the same day at
    // both ends.
    EXPECT_EQ(lines[53], "    June  5, 2001");
}

}  // namespace
}  // namespace pondrel
