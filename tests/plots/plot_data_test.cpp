/*
 * Checks the arithmetic behind the weight and goal plots without opening a window, from the choice
 * of axis to the texts of the results box. Plans come from MakePlan. The full path is RunDataPass,
 * then ScaleAndTrend, then ResultsTexts, and the order matters because the steps share one
 * PlotData. RunDataPass also writes to the log itself, so it needs a log that may change. Table
 * cases run under a trace that names the failing row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "plots/plot_data.h"
#include "plot_test_util.h"

namespace pondrel {
namespace {

using testing::MakePlan;
using testing::MonthTable;

// Jan 1 .. Mar 11, 2000: 71 plan days.
constexpr testing::PlanDate kJan1{1, 1, 2000};
constexpr testing::PlanDate kMar11{3, 11, 2000};

// One input range and the axis expected for it. In the table (max - min) / step equals intervals,
// as in (190 - 130) / 10 = 6, and a new row must keep to that.
struct AxisCase {
    double lo, hi;
    double min, max;
    int intervals;
    double step;
};

TEST(AxisScale, PicksRoundAxes) {
    const std::vector<AxisCase> cases = {
        {150, 180, 150, 180, 6, 5},
        {148, 152, 148, 152, 4, 1},
        {99, 101, 99, 101, 4, 0.5},
        {132, 187, 130, 190, 6, 10},
        {-5.1, 5.1, -6, 6, 6, 2},
        {-2, 2, -2, 2, 4, 1},
        {158, 162, 158, 162, 4, 1},
        // An exact power of ten as the largest value needs the decade correction.
        {900, 1000, 900, 1000, 5, 20},
    };
    for (const AxisCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.lo) + ".." + std::to_string(c.hi));
        const Axis a = AxisScale(5.5, c.lo, c.hi);
        EXPECT_NEAR(a.AxisMin, c.min, 1e-9);
        EXPECT_NEAR(a.AxisMax, c.max, 1e-9);
        EXPECT_EQ(a.AxisIntervals, c.intervals);
        EXPECT_NEAR(a.AxisStep, c.step, 1e-9);
    }
}

// One set of weights and the ranges expected from it. The weights must be non-empty and in rising
// day order, because the checks take the front and back entries as the first and last data days.
struct RangeCase {
    const char* name;
    PlotKind kind;
    double startWeight, goalWeight;
    std::vector<std::pair<int, double>> weights;
    double dataMin, dataMax, rangeMin, rangeMax;
};

// The weight plot's range also takes in the start and goal weights and is at least 4 lb wide:
// 159..160.5 has its middle at 159.75 and becomes 157.75..161.75. The goal plot's range is
// symmetric about zero and reaches at least 2 each way: -3.4 and 5.1 give -5.1..5.1.
TEST(DataPass, WidensTheValueRange) {
    const std::vector<RangeCase> cases = {
        {"weights inside the plan", PlotKind::Weight, 180, 150, {{3, 170}, {9, 165}}, 165, 170, 150, 180},
        {"all equal", PlotKind::Weight, 160, 160, {{2, 160}, {4, 160}}, 160, 160, 158, 162},
        {"narrow", PlotKind::Weight, 160, 159, {{2, 160.5}}, 160.5, 160.5, 157.75, 161.75},
        // Flat goal line at 100: the plotted values are the weights less 100.
        {"asymmetric differences", PlotKind::Goal, 100, 100, {{2, 96.6}, {5, 105.1}}, -3.4, 5.1, -5.1, 5.1},
        {"small differences", PlotKind::Goal, 100, 100, {{2, 99.5}, {5, 100.8}}, -0.5, 0.8, -2, 2},
        {"all below", PlotKind::Goal, 100, 100, {{2, 95}, {5, 97}}, -5, -3, -5, 5},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        WeightLog log = MakePlan(kJan1, kMar11, c.startWeight, c.goalWeight, {});
        for (const auto& [d, w] : c.weights) log.Weights[static_cast<std::size_t>(d)] = w;
        PlotData data;
        ASSERT_TRUE(RunDataPass(log, c.kind, data));
        EXPECT_NEAR(data.DataMin, c.dataMin, 1e-9);
        EXPECT_NEAR(data.DataMax, c.dataMax, 1e-9);
        EXPECT_NEAR(data.RangeMin, c.rangeMin, 1e-9);
        EXPECT_NEAR(data.RangeMax, c.rangeMax, 1e-9);
        EXPECT_EQ(log.EntryCount, static_cast<double>(c.weights.size()));
        EXPECT_EQ(data.FirstDataDay, c.weights.front().first);
        EXPECT_EQ(data.LastDataDay, c.weights.back().first);
        EXPECT_EQ(data.CursorDay, data.LastDataDay);
        EXPECT_EQ(data.ReadoutRow, c.kind == PlotKind::Weight ? 3 : 7);
    }
}

// False means there is nothing to plot. The count must be written on that path too, or the 12 set
// here would outlive the pass.
TEST(DataPass, NoWeightsFindsNothingAndClearsTheCount) {
    WeightLog log = MakePlan(kJan1, kMar11, 180, 150, {});
    log.EntryCount = 12;  // stale count from an earlier pass
    PlotData data;
    EXPECT_FALSE(RunDataPass(log, PlotKind::Weight, data));
    EXPECT_EQ(log.EntryCount, 0);
    EXPECT_EQ(log.DayCount, 71);
}

TEST(Trend, LeastSquaresAndSingleDay) {
    WeightLog log = MakePlan(kJan1, kMar11, 200, 190, {{1, 200}, {3, 199}, {5, 199}});
    PlotData data;
    ASSERT_TRUE(RunDataPass(log, PlotKind::Weight, data));
    ScaleAndTrend(log, data);
    // Points (1,200), (3,199), (5,199): slope -1/4, through the means (3, 199.333).
    EXPECT_NEAR(data.TrendSlope, -0.25, 1e-12);
    // Mean weight less slope times mean day: 199.333 + 0.25 * 3 = 200.083.
    EXPECT_NEAR(data.TrendIntercept, 199.0 + 1.0 / 3.0 + 0.75, 1e-9);

    // With one day the days have no spread and a least-squares slope would be 0 / 0, so the trend
    // is flat at that weight. Reusing data shows that the earlier trend is replaced.
    WeightLog one = MakePlan(kJan1, kMar11, 200, 190, {{7, 196}});
    ASSERT_TRUE(RunDataPass(one, PlotKind::Weight, data));
    ScaleAndTrend(one, data);
    EXPECT_EQ(data.TrendSlope, 0);
    EXPECT_EQ(data.TrendIntercept, 196);
}

// The expected x values fit 37 + 430 * day / (days + 1), so day 1 of 1 lands on 37 + 215 = 252.
// Days 0 and 71 of a 70-day plan are the edges, and the plan days lie inside them.
TEST(Geometry, DaysValuesAndLabels) {
    EXPECT_DOUBLE_EQ(DayToX(0, 70), 37);
    EXPECT_DOUBLE_EQ(DayToX(71, 70), 467);
    EXPECT_DOUBLE_EQ(DayToX(1, 1), 252);  // a one-day plan sits in the middle
    const Axis axis = AxisScale(5.5, 150, 180);
    // y grows downward, so the axis minimum has the larger y.
    EXPECT_NEAR(WeightToY(150, axis), 327, 1e-9);
    EXPECT_NEAR(WeightToY(180, axis), 53, 1e-9);

    const std::vector<AxisLabel> labels = WeightAxisLabels(axis);
    ASSERT_EQ(labels.size(), 7u);
    EXPECT_EQ(labels.front().text, " 180");
    EXPECT_EQ(labels[1].text, " 175");
    EXPECT_EQ(labels.back().text, " 150");
    EXPECT_NEAR(labels.front().y, 53, 1e-9);
    EXPECT_NEAR(labels.back().y, 327, 1e-9);

    const std::vector<AxisLabel> halves = WeightAxisLabels(AxisScale(5.5, 99, 101));
    ASSERT_EQ(halves.size(), 5u);
    EXPECT_EQ(halves[1].text, " 100.5");
    EXPECT_EQ(halves[3].text, " 99.5");
}

TEST(Geometry, DateTagSitsRightOfTheCursorUnlessNearTheEdge) {
    // x0 / 8 + 3 = 40.5 rounds to the even 40: right of the cursor.
    const DateTag right = DateTagGeometry(300.2, 50);
    EXPECT_EQ(right.x0, 300);
    EXPECT_EQ(right.column, 40);
    EXPECT_FALSE(right.left);
    // The left edge fits 8 * 40 - 11 = 309 and the right edge is 53 further on. connectTo is the
    // edge that faces the cursor.
    EXPECT_EQ(right.xa, 309);
    EXPECT_EQ(right.xb, 362);
    EXPECT_EQ(right.connectTo, 309);

    // Here the column lies 13 back from the cursor, 400 / 8 - 13 = 37, so the tag's right edge is
    // the one that faces it.
    const DateTag left = DateTagGeometry(400, 50.4);
    EXPECT_EQ(left.column, 37);
    EXPECT_TRUE(left.left);
    EXPECT_EQ(left.xa, 285);
    EXPECT_EQ(left.xb, 338);
    EXPECT_EQ(left.connectTo, 338);
    EXPECT_LT(left.xb, left.x0);
}

// Comparing value with prev gives the search direction: 6 from 5 goes up to 9, 4 from 5 goes down
// to 2. A value with a weight is kept, as 9 from 2 is, although day 5 lies between. The limits 2
// and 9 are recorded days, so a search inside them ends on a weight.
TEST(Cursor, SkipsDaysWithoutAWeightInTheDirectionOfTheMove) {
    const WeightLog log = MakePlan(kJan1, kMar11, 180, 150, {{2, 170}, {5, 169}, {9, 168}});
    struct Case {
        int value, prev, expected;
    };
    const std::vector<Case> cases = {
        {6, 5, 9}, {4, 5, 2}, {3, 2, 5}, {8, 9, 5}, {5, 5, 5}, {9, 2, 9}, {7, 2, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " from " + std::to_string(c.prev));
        EXPECT_EQ(SkipToRecordedDay(log, c.value, c.prev, 2, 9), c.expected);
    }
}

TEST(Readout, NegativeValuesKeepTheSignBeforeTheFirstDigit) {
    EXPECT_EQ(ReadoutValue(0.26), " .3 lb");
    EXPECT_EQ(ReadoutValue(-0.26), " -.3 lb");
    EXPECT_EQ(ReadoutValue(-12.34), " -12.3 lb");
    // 181.25 is exact in binary, so this is a true tie. It goes up here, whereas the projected
    // pounds in the results box round ties to even.
    EXPECT_EQ(ReadoutValue(181.25), " 181.3 lb");
}

using Rows = std::vector<std::pair<double, std::string>>;

Rows RowTexts(const std::vector<BoxText>& texts) {
    Rows rows;
    for (const BoxText& t : texts) rows.emplace_back(t.row, t.text);
    return rows;
}

// Takes the log by value because RunDataPass changes it. EXPECT_TRUE is used since a fatal ASSERT
// needs a function that returns void.
Rows Results(WeightLog log, PlotKind kind) {
    PlotData data;
    EXPECT_TRUE(RunDataPass(log, kind, data));
    ScaleAndTrend(log, data);
    return RowTexts(ResultsTexts(log, MonthTable(), data));
}

// The rows every weight-plot box starts with, for the cursor on day 5.
Rows WeightHead(const std::string& cursor, const std::string& high, const std::string& ave, const std::string& low,
                const std::string& goalRate, const std::string& rate) {
    // A label and its figure are separate entries on one row. Tests below rely on the indices of
    // these 13 entries: 10 is the goal rate, 12 the current rate.
    return {{1.75, "WEIGHT RESULTS"},
            {3, "January 5:"},
            {3, cursor},
            {4, "High:"},
            {4, high},
            {5, "Ave:"},
            {5, ave},
            {6, "Low:"},
            {6, low},
            {7, "Goal Rate:"},
            {8, goalRate},
            {9, "Current Rate:"},
            {10, rate}};
}

Rows Concat(Rows a, const Rows& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One weight gives a flat trend, so the projection is 198 itself, 8 above the goal. The goal rate
// is 10 lb / 71 days * 7 = 0.986, shown as 0.99, and a zero rate reads as Lose.
TEST(Results, WeightPlotOneRecordedWeight) {
    const Rows expected = Concat(
        WeightHead(" 198.0 lb", " 198.0 lb", " 198.0 lb", " 198.0 lb", "Lose 0.99 lb/wk", "Lose 0.00 lb/wk"),
        {{11, "At current rate, "},
         {12, "you will weigh"},
         {13, "198 pounds on"},
         {14, "your goal date"},
         {15, "of March 11, 2000,"},
         {16, "8 pounds above"},
         {17, "your goal weight"},
         {18, "of 190 pounds."}});
    EXPECT_EQ(Results(MakePlan(kJan1, kMar11, 200, 190, {{5, 198}}), PlotKind::Weight), expected);
}

// The trend is flat again, so e, the projected weight less the goal of 190, follows directly from
// the one weight. Zero ends the sentence on row 15, and 1 and -1 take the singular pound.
TEST(Results, WeightPlotProjectionEndings) {
    struct Case {
        const char* name;
        double weight;
        Rows tail;  // rows 15 on
    };
    const std::vector<Case> cases = {
        {"e = 0", 190, {{15, "of March 11, 2000."}, {16, "This is your"}, {17, "goal weight."}}},
        {"e = 1",
         191,
         {{15, "of March 11, 2000,"}, {16, "1 pound above"}, {17, "your goal weight"}, {18, "of 190 pounds."}}},
        {"e = 2",
         192,
         {{15, "of March 11, 2000,"}, {16, "2 pounds above"}, {17, "your goal weight"}, {18, "of 190 pounds."}}},
        {"e = -1",
         189,
         {{15, "of March 11, 2000,"}, {16, "1 pound below"}, {17, "your goal weight"}, {18, "of 190 pounds."}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Rows rows = Results(MakePlan(kJan1, kMar11, 200, 190, {{5, c.weight}}), PlotKind::Weight);
        const Rows tail(rows.end() - static_cast<long>(c.tail.size()), rows.end());
        EXPECT_EQ(tail, c.tail);
        // The 13 head entries and rows 11 to 14 make 17. The size check catches an extra or
        // missing entry ahead of the tail.
        EXPECT_EQ(rows.size(), 17 + c.tail.size());
    }
}

TEST(Results, WeightPlotReachDate) {
    // (1, 200) and (5, 199): a = 200.25, b = -0.25; on day 71 the trend is
    // 182.5, which rounds to the even 182; it meets 190 on day 41.
    const Rows expected = Concat(
        WeightHead(" 199.0 lb", " 200.0 lb", " 199.5 lb", " 199.0 lb", "Lose 0.99 lb/wk", "Lose 1.75 lb/wk"),
        {{11, "At current rate, "},
         {12, "you will weigh"},
         {13, "182 pounds on"},
         {14, "your goal date"},
         {15, "of March 11, 2000,"},
         {16, "8 pounds below"},
         {17, "your goal weight"},
         {18, "of 190 pounds."},
         {19, "You will reach"},
         {20, "your goal weight"},
         {21, "on February 11, 2000."}});
    EXPECT_EQ(Results(MakePlan(kJan1, kMar11, 200, 190, {{1, 200}, {5, 199}}), PlotKind::Weight), expected);
}

TEST(Results, WeightPlotReachDateOutOfReach) {
    struct Case {
        const char* name;
        double second;
    };
    // Rising away from the goal (t <= 0), and a slope so gentle that the goal
    // lies more than 2000 days out.
    for (const Case& c : {Case{"t <= 0", 201}, Case{"t > 2000", 199.99}}) {
        SCOPED_TRACE(c.name);
        const Rows rows = Results(MakePlan(kJan1, kMar11, 200, 190, {{1, 200}, {5, c.second}}), PlotKind::Weight);
        EXPECT_EQ(rows.back().first, 18);
    }
    const Rows rising = Results(MakePlan(kJan1, kMar11, 200, 190, {{1, 200}, {5, 201}}), PlotKind::Weight);
    EXPECT_EQ(rising[12].second, "Gain 1.75 lb/wk");
    EXPECT_EQ(rising[15].second, "218 pounds on");  // 217.5 to the even 218
}

// Over 70 days the weekly rate is the weight to lose divided by 10, so 249.9 - 150 gives 9.99.
// Rates below 10 show two decimals, from 10 on one, and a negative rate becomes Gain.
TEST(Results, GoalRateFormats) {
    struct Case {
        double startWeight;
        std::string text;
    };
    // 70 plan days (Jan 1 .. Mar 10).
    const std::vector<Case> cases = {
        {250, "Lose 10.0 lb/wk"}, {249.9, "Lose 9.99 lb/wk"}, {150, "Lose 0.00 lb/wk"},
        {115, "Gain 3.50 lb/wk"}, {10, "Gain 14.0 lb/wk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Rows rows = Results(MakePlan(kJan1, {3, 10, 2000}, c.startWeight, 150, {{5, 150}}), PlotKind::Weight);
        EXPECT_EQ(rows[10], (std::pair<double, std::string>{8, c.text}));
    }
}

TEST(Results, GoalPlotRows) {
    // Flat goal line at 180; differences 1 (day 1) and 1.02 (day 5). The box
    // adds 0.05 to the cursor's difference before it rounds.
    const Rows expected = {
        {1.75, "GOAL RESULTS"},   {4, "Difference from"},
        {5, "goal line:"},        {7, "January 5:"},
        {7, " 1.1 lb"},           {8, "High:"},
        {8, " 1.0 lb"},           {9, "Ave:"},
        {9, " 1.0 lb"},           {10, "Low:"},
        {10, " 1.0 lb"},          {12, "At current rate,"},
        {13, "your weight will"}, {14, "be 1.3 pounds"},
        {15, "above the goal "},  {16, "line on your"},
        {17, "chosen goal date"}, {18, "of March 11, 2000."},
    };
    // High is the same 1.02 as the cursor's figure but shows 1.0, because it does not get the 0.05
    // that lifts the cursor's to 1.07.
    EXPECT_EQ(Results(MakePlan(kJan1, kMar11, 180, 180, {{1, 181}, {5, 181.02}}), PlotKind::Goal), expected);
}

// The side comes from the difference before rounding: 0.04 prints as 0 yet counts as above, while
// exactly 0 falls to below.
TEST(Results, GoalPlotSmallProjections) {
    struct Case {
        double weight;
        std::string be, side;
    };
    const std::vector<Case> cases = {
        {180.04, "be 0 pounds", "above the goal "},
        {180, "be 0 pounds", "below the goal "},
        {177.46, "be 2.5 pounds", "below the goal "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weight);
        const Rows rows = Results(MakePlan(kJan1, kMar11, 180, 180, {{5, c.weight}}), PlotKind::Goal);
        EXPECT_EQ(rows[13].second, c.be);
        EXPECT_EQ(rows[14].second, c.side);
    }
}

// These checks go by position, so a new entry ahead of index 13 shifts them.
TEST(Results, PlacementAndColours) {
    WeightLog log = MakePlan(kJan1, kMar11, 200, 190, {{5, 198}});
    PlotData data;
    ASSERT_TRUE(RunDataPass(log, PlotKind::Weight, data));
    ScaleAndTrend(log, data);
    const std::vector<BoxText> texts = ResultsTexts(log, MonthTable(), data);
    ASSERT_GE(texts.size(), 14u);
    EXPECT_TRUE(texts[0].bold);
    EXPECT_EQ(texts[0].align, BoxText::Centre);
    EXPECT_EQ(texts[0].colour, 14);
    EXPECT_EQ(texts[1].column, 62);  // cursor date
    EXPECT_EQ(texts[1].colour, 11);
    EXPECT_EQ(texts[2].align, BoxText::Right);
    EXPECT_EQ(texts[2].column, 77);
    EXPECT_EQ(texts[2].colour, 15);
    EXPECT_EQ(texts[9].column, 70);   // "Goal Rate:"
    EXPECT_EQ(texts[13].column, 63);  // projection
    for (std::size_t i = 1; i < texts.size(); ++i) EXPECT_FALSE(texts[i].bold);
}

}  // namespace
}  // namespace pondrel
