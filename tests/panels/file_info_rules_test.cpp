/*
 * Checks the rules behind the file info panel without any widgets: storing a field's value, moving
 * between fields, the two checks made on OK, and moving recorded weights when the plan's dates
 * change. Most of it works on a log and a small month table built here. The re-indexing tests need
 * neither and use plain day numbers, with weights that encode their own day so that a wrong move
 * shows in the value.
 */
#include <gtest/gtest.h>

#include <vector>

#include "plans.h"
#include "log/calendar.h"
#include "panels/file_info_rules.h"

using namespace pondrel;

namespace {

StdTableData MonthTable() {
    StdTableData t;
    const char* names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // February has its common 28 days here. The 29 expected for 2000 below must come from the
    // rules looking at the year.
    const double days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 1; m <= 12; ++m) {
        t.MonthName[static_cast<std::size_t>(m)] = names[m - 1];
        t.MonthDays[static_cast<std::size_t>(m)] = days[m - 1];
    }
    return t;
}

}  // namespace

// ---- store rules ------------------------------------------------------------

TEST(FileInfoStore, MonthPullsDayToLastDayYearDoesNot) {
    const StdTableData table = MonthTable();
    WeightLog log;
    log.StartMonth = 1;
    log.StartDay = 31;
    log.StartYear = 2001;
    // The return value lists the labels whose text has changed. The day's label is among them only
    // because 31 January became 28 February.
    EXPECT_EQ(StoreFieldValue(log, table, FieldStartMonth, 2), (std::vector<int>{0, 1}));
    EXPECT_EQ(log.StartDay, 28);
    EXPECT_EQ(FileInfoLabelText(log, table, 1), "28");
    EXPECT_EQ(FileInfoLabelText(log, table, 0), "Feb");

    log.GoalMonth = 1;
    log.GoalDay = 31;
    log.GoalYear = 2000;
    StoreFieldValue(log, table, FieldGoalMonth, 2);
    EXPECT_EQ(log.GoalDay, 29);  // 2000 is a leap year
    EXPECT_EQ(FieldScroll(log, table, FieldGoalDay).maximum, 29);

    // A year change keeps 29 February even where the year has none.
    EXPECT_EQ(StoreFieldValue(log, table, FieldGoalYear, 2001), (std::vector<int>{6}));
    EXPECT_EQ(log.GoalDay, 29);
    // A month that still has the day leaves it alone.
    StoreFieldValue(log, table, FieldGoalMonth, 3);
    EXPECT_EQ(log.GoalDay, 29);
}

TEST(FileInfoStore, StartWeightAlsoSetsDayOne) {
    const StdTableData table = MonthTable();
    WeightLog log;
    // Cleared so that the 212 can only come from storing the start weight. Storing the goal weight
    // afterwards must leave day 1 as it is.
    log.Weights[1] = 0;
    StoreFieldValue(log, table, FieldStartWeight, 212);
    EXPECT_EQ(log.StartWeight, 212);
    EXPECT_EQ(log.Weights[1], 212);
    StoreFieldValue(log, table, FieldGoalWeight, 180);
    EXPECT_EQ(log.Weights[1], 212);
}

TEST(FileInfoStore, SexPullsHeightIntoRange) {
    const StdTableData table = MonthTable();
    struct Case {
        int sexBefore, feet, inches, sexAfter, wantFeet, wantInches;
        std::vector<int> labels;
    };
    // Heights are held to 60..80 inches for sex 1 and 54..76 for sex 0. 6 ft 7 in is 79 and comes
    // down to 76, or 6 ft 4 in; 4 ft 9 in is 57 and goes up to 60. The last two cases already lie
    // on a limit, so the height labels are not reported.
    const std::vector<Case> cases = {
        {1, 6, 7, 0, 6, 4, {8, 10, 11}},
        {0, 4, 9, 1, 5, 0, {8, 10, 11}},
        {1, 6, 4, 0, 6, 4, {8}},
        {0, 5, 0, 1, 5, 0, {8}},
    };
    for (const Case& c : cases) {
        WeightLog log;
        log.Sex = static_cast<std::int16_t>(c.sexBefore);
        log.HeightFeet = static_cast<std::int16_t>(c.feet);
        log.HeightInches = static_cast<std::int16_t>(c.inches);
        EXPECT_EQ(StoreFieldValue(log, table, FieldSex, c.sexAfter), c.labels);
        EXPECT_EQ(log.HeightFeet, c.wantFeet);
        EXPECT_EQ(log.HeightInches, c.wantInches);
    }
}

TEST(FileInfoStore, HeightWorksInTotalInches) {
    const StdTableData table = MonthTable();
    WeightLog log;
    log.Sex = 1;
    log.HeightFeet = 5;
    log.HeightInches = 11;
    const ScrollSetup s = FieldScroll(log, table, FieldHeight);
    EXPECT_EQ(s.minimum, 60);
    EXPECT_EQ(s.maximum, 80);
    // 5 x 12 + 11 = 71. The next step to 72 has to carry into the feet and not leave 12 inches.
    EXPECT_EQ(s.value, 71);
    StoreFieldValue(log, table, FieldHeight, 72);
    EXPECT_EQ(log.HeightFeet, 6);
    EXPECT_EQ(log.HeightInches, 0);
    EXPECT_EQ(FileInfoLabelText(log, table, 10), "6");
    EXPECT_EQ(FileInfoLabelText(log, table, 11), "0");
    log.Sex = 0;
    EXPECT_EQ(FieldScroll(log, table, FieldHeight).minimum, 54);
    EXPECT_EQ(FieldScroll(log, table, FieldHeight).maximum, 76);

    log.HeightFeet = 4;
    log.HeightInches = 14;
    // 4 ft 14 in is 62 inches, so it becomes 5 ft 2 in. The result says whether anything was
    // changed, hence false on the second call.
    EXPECT_TRUE(NormaliseHeight(log));
    EXPECT_EQ(log.HeightFeet, 5);
    EXPECT_EQ(log.HeightInches, 2);
    EXPECT_FALSE(NormaliseHeight(log));
}

// ---- moves between fields ---------------------------------------------------

TEST(FileInfoFields, ClicksAndKeysPickTheRightField) {
    EXPECT_EQ(FieldOfLabel(0), FieldStartMonth);
    EXPECT_EQ(FieldOfLabel(9), FieldAge);
    EXPECT_EQ(FieldOfLabel(10), FieldHeight);
    EXPECT_EQ(FieldOfLabel(11), FieldHeight);
    EXPECT_EQ(FieldOfLabel(12), FieldBuild);
    // One field can own two labels, so label and field numbers part ways after the height: both 10
    // and 11 lead to it, and 12 is the build.
    EXPECT_EQ(LabelsOfField(FieldHeight), (std::vector<int>{10, 11}));
    EXPECT_EQ(LabelsOfField(FieldBuild), (std::vector<int>{12}));

    EXPECT_EQ(FieldAfterKey(FieldBuild, kKeyTab, false), FieldStartMonth);
    EXPECT_EQ(FieldAfterKey(FieldStartMonth, kKeyTab, true), FieldBuild);
    EXPECT_EQ(FieldAfterKey(FieldHeight, kKeyEnter, false), FieldBuild);
    EXPECT_EQ(FieldAfterKey(FieldAge, kKeyTab, true), FieldSex);
    // 0 is the answer for a key that does not move between fields, so a caller must test for it
    // before using the result as a field.
    EXPECT_EQ(FieldAfterKey(FieldAge, 37, false), 0);
}

// ---- checks -----------------------------------------------------------------

TEST(FileInfoChecks, GoalDateBoundaries) {
    // The argument is goal minus start in days, not the length of the plan, so 0 means both on the
    // same date. 1 and 1844 are the outermost values accepted.
    EXPECT_FALSE(GoalDatePasses(0));
    EXPECT_FALSE(GoalDatePasses(-3));
    EXPECT_TRUE(GoalDatePasses(1));
    EXPECT_TRUE(GoalDatePasses(1844));
    EXPECT_FALSE(GoalDatePasses(1845));

    const CheckMessage before = GoalDateMessage(0);
    // The size is asserted before the lines are indexed, since a shorter list would make the reads
    // below run past its end.
    ASSERT_EQ(before.lines.size(), 4u);
    EXPECT_EQ(before.lines[0].text, "Goal date is");
    EXPECT_EQ(before.lines[1].text, "before start ");
    EXPECT_EQ(before.lines[3].text, "Please adjust. ");
    EXPECT_EQ(before.lines[3].row, 10.5);
    EXPECT_EQ(before.lines[0].column, 58);
    EXPECT_EQ(before.box.height, 9);

    const CheckMessage tooLong = GoalDateMessage(1845);
    EXPECT_EQ(tooLong.lines[0].text, "Goal date is more");
    EXPECT_EQ(tooLong.lines[2].text, "after start date.");
    EXPECT_EQ(tooLong.lines[0].column, 56);
    EXPECT_EQ(tooLong.lines[0].colour, 1);
}

TEST(FileInfoChecks, SpanFromRealDates) {
    WeightLog log;
    pondrel::testing::SetPlanDates(log, {3, 1, 2020}, {3, 1, 2020});
    EXPECT_EQ(PlanSpanDays(log), 0);
    const double start = log.StartDayNumber;
    const Date d1844 = DateOfDayNumber(start + 1844);
    pondrel::testing::SetPlanDates(log, {3, 1, 2020}, d1844);
    EXPECT_TRUE(GoalDatePasses(PlanSpanDays(log)));
    // Span and day count differ by one: a goal 1844 days after the start makes a plan of 1845
    // days, both ends included.
    EXPECT_EQ(log.DayCount, 1845);
    pondrel::testing::SetPlanDates(log, {3, 1, 2020}, DateOfDayNumber(start + 1845));
    EXPECT_FALSE(GoalDatePasses(PlanSpanDays(log)));
}

TEST(FileInfoChecks, WeeklyChangeAndSuggestion) {
    struct Case {
        double start, goal, span;
        bool passes;
        double suggested;  // only when it fails
    };
    // The limit is 2 lb a week in either direction, and the suggestion is cut to whole pounds.
    // Over 71 days 2 x 71 / 7 = 20.3, so 150 to 200 is brought back to 170. A single day allows
    // 0.29 lb, which leaves the start weight itself.
    const std::vector<Case> cases = {
        {200, 180, 70, true, 0},                                // exactly 2 lb a week
        {200, 150, 70, false, 180}, {150, 170, 71, true, 0},    // 1.97 lb a week
        {150, 200, 71, false, 170}, {150, 149, 1, false, 150},  // one day allows no whole pound
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WeeklyChangePasses(c.start, c.goal, c.span), c.passes) << c.start << " " << c.goal;
        if (!c.passes) {
            const double s = SuggestedGoalWeight(c.start, c.goal, c.span);
            EXPECT_EQ(s, c.suggested);
            // The suggestion must pass the same check, or accepting it would only bring the
            // message up again.
            EXPECT_TRUE(WeeklyChangePasses(c.start, s, c.span));
        }
    }
    const CheckMessage msg = WeeklyChangeMessage();
    EXPECT_EQ(msg.box.height, 10);
    ASSERT_EQ(msg.lines.size(), 6u);
    EXPECT_EQ(msg.lines[3].text, "pounds per week.");
    EXPECT_EQ(msg.lines[5].text, "suggestion shown.");
    EXPECT_EQ(msg.lines[5].row, 12.5);
}

// ---- re-indexing ------------------------------------------------------------

namespace {

using Weights = std::array<double, kMaxPlanDays + 1>;

// Weights 100 + d on days 1..length of a plan.
Weights Numbered(int length) {
    // The braces set the array to zero, so days past the given length count as having no weight.
    Weights w{};
    for (int d = 1; d <= length; ++d) w[static_cast<std::size_t>(d)] = 100 + d;
    return w;
}

// The length includes both the start and the goal day, hence the + 1.
PlanDays Plan(double start, double goal) { return {start, goal, goal - start + 1}; }

}  // namespace

TEST(FileInfoReindex, TableOfCases) {
    const double S = 2450000;
    const PlanDays old = Plan(S, S + 29);  // 30 days, weights 101..130
    struct Case {
        const char* name;
        PlanDays after;
        bool change;
        // expected weight of new day d (0 = none), for d = 1..after.length
        double (*expect)(int d);
    };
    // New day d is the old day d plus the shift of the start. A week later, day 1 is old day 8
    // with 108; three days earlier, day 4 is old day 1 with 101. Where that falls outside old days
    // 1 to 30 the result is 0. The new file case has the old dates and still ends empty, because
    // its flag says that nothing is carried over.
    const std::vector<Case> cases = {
        {"same plan", Plan(S, S + 29), true, [](int d) { return 100.0 + d; }},
        {"a week later", Plan(S + 7, S + 29), true, [](int d) { return 107.0 + d; }},
        {"a week later, longer", Plan(S + 7, S + 40), true, [](int d) { return d + 7 <= 30 ? 107.0 + d : 0.0; }},
        {"three days earlier", Plan(S - 3, S + 29), true, [](int d) { return d <= 3 ? 0.0 : 97.0 + d; }},
        {"three days earlier, shorter", Plan(S - 3, S + 19), true, [](int d) { return d <= 3 ? 0.0 : 97.0 + d; }},
        {"three days earlier, longer", Plan(S - 3, S + 39), true,
         [](int d) { return d <= 3 || d > 33 ? 0.0 : 97.0 + d; }},
        {"shorter", Plan(S, S + 9), true, [](int d) { return 100.0 + d; }},
        {"longer", Plan(S, S + 49), true, [](int d) { return d <= 30 ? 100.0 + d : 0.0; }},
        {"no overlap, later", Plan(S + 30, S + 60), true, [](int) { return 0.0; }},
        {"no overlap, earlier", Plan(S - 40, S - 1), true, [](int) { return 0.0; }},
        {"touching the old goal", Plan(S + 29, S + 35), true, [](int d) { return d == 1 ? 130.0 : 0.0; }},
        {"new file", Plan(S, S + 29), false, [](int) { return 0.0; }},
    };
    for (const Case& c : cases) {
        // ReindexWeights rewrites the array in place, so each case needs a fresh one. Shifts in
        // both directions would show a move that overwrites a weight before it has been carried
        // along.
        Weights w = Numbered(30);
        ReindexWeights(old, c.after, c.change, w);
        for (int d = 1; d <= static_cast<int>(c.after.length); ++d)
            EXPECT_EQ(w[static_cast<std::size_t>(d)], c.expect(d)) << c.name << ", day " << d;
    }
}

TEST(FileInfoReindex, StaysInsideTheArray) {
    // A log whose recorded length disagrees with its dates must not move
    // weights past the end of the array.
    Weights w = Numbered(kMaxPlanDays);
    // The dates cover 10 days but the length claims 1850. The start moves five days earlier, so
    // old day 1 arrives on day 6 and the first days are empty.
    ReindexWeights({2450000, 2450000 + 9, 1850}, Plan(2450000 - 5, 2450000 + 1839), true, w);
    EXPECT_EQ(w[1], 0);
    EXPECT_EQ(w[6], 101);
    Weights v = Numbered(10);
    // Here the length claims 3000 and the start moves two days later, so day 1 takes the weight of
    // old day 3.
    ReindexWeights({2450000, 2450000 + 9, 3000}, Plan(2450000 + 2, 2450000 + 9), true, v);
    EXPECT_EQ(v[1], 103);
}
