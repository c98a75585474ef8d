/*
 * Checks the analysis from single figures up to the whole printout, without any window. The first
 * tests call the calculations directly; the later ones pass a made-up profile and table through
 * ComputeAnalysisSheet and read the result as placed panel texts, numbered lines, spoken rows or
 * printed lines. Most use a table computed by formula, so an expected range can be worked out by
 * hand; one loads the real table and a weight file. AnalysisPrintout modifies the sheet it is
 * given, which is why the printout tests call it twice.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/analysis_sheet.h"
#include "log/number_format.h"
#include "log/weight_file.h"

namespace pondrel {
namespace {

// A table as loaded whose every cell tells its row and column apart.
StdTableData MadeTable() {
    // A step down adds 4 and a step right adds 3, so neighbouring cells differ and a wrong row or
    // column shows up in the expected text.
    StdTableData t;
    for (int r = 0; r < 27; ++r)
        for (int c = 0; c < 13; ++c)
            t.StdTable[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = 70 + 4 * r + 3 * c;
    return t;
}

// The current weight is not part of the profile: sheet tests pass it to ComputeAnalysisSheet
// separately. The plan has 30 days, which limits where a recorded weight counts.
WeightLog Profile(int sex, int age, int feet, int inches, int build, double goal) {
    WeightLog log;
    log.Sex = static_cast<std::int16_t>(sex);
    log.Age = static_cast<std::int16_t>(age);
    log.HeightFeet = static_cast<std::int16_t>(feet);
    log.HeightInches = static_cast<std::int16_t>(inches);
    log.Build = static_cast<std::int16_t>(build);
    log.GoalWeight = goal;
    log.DayCount = 30;
    return log;
}

// Puts a printed line behind its margin: 23 blanks for the body, 13 for the title and file line.
std::string M(const std::string& s, std::size_t blanks = 23) { return std::string(blanks, ' ') + s; }

TEST(AnalysisFigures, MaintenanceCalories) {
    struct Case {
        int sex, age;
        double weight;
        int calories;
    };
    // Results are in calories, cut down to a multiple of ten: 36.756 stands for 3675.6 and gives
    // 3670, where rounding would give 3680. The cases cover both sexes and ages on both sides of
    // 25, where the age correction changes sign.
    const std::vector<Case> cases = {
        {0, 25, 150, 2670},                    // 7.25 + 0.13 x 150 = 26.75
        {1, 45, 200, 3670},                    // 40.84 x 0.9 = 36.756
        {0, 15, 150, 2800},                    // five per cent more below 25: 28.0875
        {1, 15, 200, 4280}, {0, 95, 57, 950},  // 9.529: shown with a leading zero
    };
    for (const Case& c : cases)
        EXPECT_EQ(MaintenanceCalories(c.sex, c.age, c.weight), c.calories)
            << "sex " << c.sex << " age " << c.age << " weight " << c.weight;
    // The picture pads to four digits, so a need below 1000 keeps the column width.
    EXPECT_EQ(FormatPicture(950, "0000"), "0950");
}

TEST(AnalysisFigures, RateTable) {
    struct Case {
        int sex, age;
        double W, G;
        std::vector<double> days, weeks;
        std::vector<int> calories;
    };
    // The four rows lose or gain 0.5, 1.0, 1.5 and 2.0 pounds a week. For 10 pounds the third
    // takes 10 x 7 / 1.5 = 46.67, rounded to 47 days. Weeks come from the rounded days and are cut
    // to one decimal: 20 pounds give 93 days, and 93 / 7 = 13.28 shows as 13.2.
    const std::vector<Case> cases = {
        {0, 25, 160, 150, {140, 70, 47, 35}, {20.0, 10.0, 6.7, 5.0}, {2480, 2230, 1990, 1730}},
        {0, 30, 150, 160, {140, 70, 47, 35}, {20.0, 10.0, 6.7, 5.0}, {2920, 3170, 3410, 3670}},
        {1, 45, 200, 180, {280, 140, 93, 70}, {40.0, 20.0, 13.2, 10.0}, {3250, 3010, 2760, 2520}},
        // One pound apart: 3.5 days become 4 (halves to even), the shortest plan.
        {0, 25, 151, 150, {14, 7, 5, 4}, {2.0, 1.0, 0.7, 0.5}, {}},
    };
    for (const Case& c : cases) {
        const auto rows = CalorieTable(c.sex, c.age, c.W, c.G);
        // The need at the current weight is the yardstick for the direction check below, which
        // also covers the case that lists no calories.
        const int keepW = MaintenanceCalories(c.sex, c.age, c.W);
        for (std::size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE("W " + std::to_string(c.W) + " row " + std::to_string(i + 1));
            EXPECT_EQ(rows[i].days, c.days[i]);
            EXPECT_DOUBLE_EQ(rows[i].weeks, c.weeks[i]);
            // An empty list means that the case has no exact calories to compare.
            if (!c.calories.empty()) {
                EXPECT_EQ(rows[i].calories, c.calories[i]);
            }
            // Losing takes less than keeping the current weight, gaining more.
            if (c.G < c.W) {
                EXPECT_LT(rows[i].calories, keepW);
            } else {
                EXPECT_GT(rows[i].calories, keepW);
            }
        }
    }
}

// Both limits belong to the range. Outside it the distance counts from the nearer limit, 155 - 150
// = 5 or 120 - 100 = 20, and a distance of 1 takes the singular "pound".
TEST(AnalysisFigures, RangeVerdicts) {
    const WeightRange range{120, 150};
    struct Case {
        double weight;
        const char* verdict;
    };
    const std::vector<Case> cases = {
        {120, "are within this range."},         {150, "are within this range."},
        {119, "are 1 pound below this range."},  {151, "are 1 pound above this range."},
        {155, "are 5 pounds above this range."}, {100, "are 20 pounds below this range."},
    };
    for (const Case& c : cases) EXPECT_EQ(RangeVerdict(CompareWithRange(c.weight, range)), c.verdict) << c.weight;
}

TEST(AnalysisFigures, MassIndexAndHeight) {
    EXPECT_EQ(FormatPicture(MassIndex(150, 66), "###.0"), "24.0");
    EXPECT_EQ(FormatPicture(MassIndex(160, 66), "###.0"), "25.6");
    // The result must be exactly 0, not the infinity a division by a zero height would give.
    EXPECT_EQ(MassIndex(150, 0), 0.0f);  // a zero height from a foreign file
    EXPECT_EQ(HeightText(5, 6), "5 ft 6 in");
    EXPECT_EQ(HeightText(6, 11), "6 ft 11 in");
}

// Mass indexes that fall on a half in single precision, rounded from their
// own decimal form on the panel and in the printout alike.
struct MassCase {
    int inches, pounds;
    const char* shown;
};

// GoogleTest finds this by its name and namespace and uses it to describe the parameter when a
// case fails.
void PrintTo(const MassCase& c, std::ostream* os) { *os << c.inches << " in, " << c.pounds << " lb"; }

class MassIndexAtAHalf : public ::testing::TestWithParam<MassCase> {};

TEST_P(MassIndexAtAHalf, RoundsUpOnScreenAndInPrint) {
    const MassCase& c = GetParam();
    // Goal and current weight are the same here, so one expected text serves for both mass
    // indexes. 70 inches become 5 ft 10 in.
    const WeightLog log = Profile(0, 30, c.inches / 12, c.inches % 12, 1, c.pounds);
    const AnalysisSheet s = ComputeAnalysisSheet(log, MadeTable(), c.pounds, "X");
    std::vector<std::string> column23;
    // In column 23, row 15 holds the current mass index and row 19 the goal's. Both are collected,
    // so a missing one fails as well as a wrong one.
    for (const SheetText& t : s.texts)
        if (t.column == 23 && (t.row == 15 || t.row == 19)) column23.push_back(t.text);
    EXPECT_EQ(column23, (std::vector<std::string>{c.shown, c.shown}));
    // The same figures are read from the printed lines, which would reveal a second, different
    // rounding there.
    EXPECT_EQ(s.Line(11), "      Mass Index: " + std::string(c.shown));
    EXPECT_EQ(s.Line(13), "      Goal Mass Index: " + std::string(c.shown));
}

INSTANTIATE_TEST_SUITE_P(Cases, MassIndexAtAHalf,
                         ::testing::Values(MassCase{60, 88, "17.1"}, MassCase{60, 104, "20.2"},
                                           MassCase{60, 168, "32.6"}, MassCase{60, 216, "41.9"},
                                           MassCase{70, 98, "14.0"}, MassCase{70, 294, "41.9"}),
                         [](const ::testing::TestParamInfo<MassCase>& p) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique; the first case becomes "60in_88lb".
                             return std::to_string(p.param.inches) + "in_" + std::to_string(p.param.pounds) + "lb";
                         });

TEST(AnalysisFigures, CurrentWeightIsTheLastRecordedDayHalvesToEven) {
    WeightLog log = Profile(0, 25, 5, 6, 1, 150);
    // Without any recorded weight the result is empty, so callers have to test it before use.
    EXPECT_FALSE(LastRecordedWeight(log).has_value());
    log.Weights[2] = 170;
    log.Weights[20] = 150.5;
    // 150.5 goes down to 150, while 151.5 further on goes up to 152. Together the two tell halves
    // to even from always up or always down.
    EXPECT_EQ(WholePounds(*LastRecordedWeight(log)), 150);
    log.Weights[29] = 151.5;
    EXPECT_EQ(WholePounds(*LastRecordedWeight(log)), 152);
    // The plan has 30 days, so the search must stop there although the array goes on.
    log.Weights[31] = 199;  // outside the plan: not looked at
    EXPECT_EQ(*LastRecordedWeight(log), 151.5);
}

// The row is the height in inches less 54, held within 0 to 26. For a man of 5 ft 10 in that is
// row 16, and medium build takes columns 3 and 4: 70 + 64 + 9 = 143 and 146. The last two cases
// lie beyond either end of the table and must give the same range as the end row.
TEST(AnalysisSheetTest, RangeRowByHeightClampedToTheTable) {
    const StdTableData table = MadeTable();
    // Cell (r, c) holds 70 + 4 r + 3 c after loading.
    struct Case {
        int sex, feet, inches, build;
        const char* between;
    };
    const std::vector<Case> cases = {
        {0, 5, 6, 1, "between 145 and 148 pounds. You"},   // row 12, columns 9 and 10
        {1, 5, 10, 1, "between 143 and 146 pounds. You"},  // row 16, columns 3 and 4
        {1, 6, 8, 2, "between 189 and 192 pounds. You"},   // row 26, columns 5 and 6
        {0, 4, 6, 0, "between 91 and 94 pounds. You"},     // row 0, columns 7 and 8
        {0, 4, 0, 0, "between 91 and 94 pounds. You"},     // 48 in: the first row
        {1, 7, 2, 2, "between 189 and 192 pounds. You"},   // 86 in: the last row
    };
    for (const Case& c : cases) {
        const WeightLog log = Profile(c.sex, 40, c.feet, c.inches, c.build, 150);
        const AnalysisSheet s = ComputeAnalysisSheet(log, table, 160, "X");
        EXPECT_EQ(s.Line(20), c.between) << c.feet << " ft " << c.inches << " in";
    }
}

// A rate row as a listener hears it: each figure after its column's
// heading; nothing when there is no table.
TEST(AnalysisSheetTest, SpokenRateRows) {
    // From 160 down to 150 pounds, so the table exists and its second heading says "Lose".
    const WeightLog log = Profile(0, 25, 5, 6, 1, 150);
    const AnalysisSheet s = ComputeAnalysisSheet(log, MadeTable(), 160, "X");
    ASSERT_TRUE(s.tablePresent);
    EXPECT_EQ(SpokenRateRow(s, 1), "Calories Per Day " + FormatPicture(s.rows[0].calories, "0000") +
                                       ", Lose Per Week 0.5 lb, Weeks to Goal 20.0");
    // Rows are numbered from 1 to 4. The comparison starts at the first comma, leaving the
    // calories out.
    EXPECT_EQ(SpokenRateRow(s, 4).substr(SpokenRateRow(s, 4).find(',')), ", Lose Per Week 2.0 lb, Weeks to Goal 5.0");
    // Goal and current weight are both 160: no table, so the row is empty.
    EXPECT_EQ(SpokenRateRow(ComputeAnalysisSheet(Profile(0, 25, 5, 6, 1, 160), MadeTable(), 160, "X"), 1), "");
    // A goal above the current weight turns the heading into "Gain".
    const AnalysisSheet gain = ComputeAnalysisSheet(Profile(0, 25, 5, 6, 1, 170), MadeTable(), 160, "X");
    EXPECT_NE(SpokenRateRow(gain, 2).find(", Gain Per Week 1.0 lb, "), std::string::npos);
}

// Runs the real path from file to sheet. At 86 inches the row would be 32, past the last row, 26,
// so the limits come from that last row.
TEST(AnalysisSheetTest, HeightBeyondTheTableFromAFileUsesTheLastRow) {
    StdTableData table;
    ASSERT_TRUE(LoadStdTable(std::string(PONDREL_DATA) + "/table.dat", table).ok);
    WeightLog log;
    const FileResult read = ReadWeightFile(std::string(PONDREL_FIXTURES) + "/analysis_height_beyond_table.wyw", log);
    ASSERT_TRUE(read.ok) << read.error;
    ASSERT_EQ(HeightInInches(log.HeightFeet, log.HeightInches), 86);
    const AnalysisSheet s = ComputeAnalysisSheet(log, table, WholePounds(*LastRecordedWeight(log)), "TALL");
    // Male, large, 80 inches: 201 and 227 in the file, 196 and 222 as loaded.
    EXPECT_EQ(s.Line(10), "      Weight: 248");  // 247.5 halves to even
    // These limits are 5 pounds below those in the file, so the test also fails if loading stops
    // adjusting the table. The verdict on the next line follows from 248 - 222 = 26.
    EXPECT_EQ(s.Line(20), "between 196 and 222 pounds. You");
    EXPECT_EQ(s.Line(21), "are 26 pounds above this range.");
    EXPECT_EQ(s.Line(28), "To reach your goal (8 pounds ");
    EXPECT_EQ(s.Line(8), "      Height: 7 ft 2 in");
}

TEST(AnalysisSheetTest, PanelTextsAndBoxes) {
    const StdTableData table = MadeTable();
    const WeightLog log = Profile(0, 30, 5, 6, 1, 150);
    const AnalysisSheet s = ComputeAnalysisSheet(log, table, 160, "DIET");

    ASSERT_EQ(s.boxes.size(), 2u);
    // The left profile box is 23 rows high. The right one has 21 when it holds the rate table.
    EXPECT_EQ(s.boxes[0].height, 23);
    EXPECT_EQ(s.boxes[1].height, 21);

    // Finds a text by its exact position. The pointer refers into the sheet, so it is valid only
    // as long as the sheet's texts stay unchanged.
    auto at = [&](double row, double column) -> const SheetText* {
        for (const SheetText& t : s.texts)
            if (t.row == row && t.column == column) return &t;
        return nullptr;
    };
    struct Want {
        double row, column;
        TextAlign align;
        int colour;
        bool bold;
        const char* text;
    };
    // A sample of positions from both boxes. The column is the text's centre, left edge or right
    // edge according to its alignment, so the rate figures share right edges at 42, 51 and 59. The
    // goal of 150 is 2 above the upper limit of 148, and 2600 is the need at the goal weight, not
    // at the current one.
    const std::vector<Want> wants = {
        {3, 23, TextAlign::Centre, 14, true, "PROFILE:"},
        {8, 23, TextAlign::Centre, 11, false, "Height"},
        {7, 23, TextAlign::Centre, 15, false, " 30"},
        {9, 23, TextAlign::Centre, 15, false, "5 ft 6 in"},
        {15, 23, TextAlign::Centre, 15, false, "25.6"},
        {19, 23, TextAlign::Centre, 15, false, "24.0"},
        {3, 50, TextAlign::Centre, 14, true, "WEIGHT ANALYSIS:"},
        {7, 35, TextAlign::Left, 15, false, "are 12 pounds above this range."},
        {9, 50, TextAlign::Centre, 14, true, "CALORIE ANALYSIS:"},
        {12, 35, TextAlign::Left, 15, false, "To reach your goal (2 pounds "},
        {13, 35, TextAlign::Left, 15, false, "above desired range), use this:"},
        {14, 35, TextAlign::Left, 11, false, "  Calories  Lose Per  Weeks to"},
        {15, 35, TextAlign::Left, 11, false, "  Per Day     Week          Goal"},
        {16, 42, TextAlign::Right, 15, false, "2410"},
        {16, 51, TextAlign::Right, 15, false, "0.5 lb"},
        {18, 59, TextAlign::Right, 15, false, "6.7"},
        {20, 35, TextAlign::Left, 15, false, "You will need 2600 calories each"},
    };
    for (const Want& w : wants) {
        const SheetText* t = at(w.row, w.column);
        // Stops here when a text is missing, since the checks below go through the pointer.
        ASSERT_NE(t, nullptr) << w.text;
        EXPECT_EQ(t->text, w.text);
        EXPECT_EQ(t->align, w.align) << w.text;
        EXPECT_EQ(t->colour, w.colour) << w.text;
        EXPECT_EQ(t->bold, w.bold) << w.text;
    }
}

TEST(AnalysisSheetTest, GoalWithinRangeSentence) {
    // The goal sentence depends on the rounded goal, the verdict on the current weight: 145 - 140
    // = 5 pounds below, though the goal is within the range. The goal lies above 140, hence the
    // "Gain" heading.
    const WeightLog log = Profile(0, 30, 5, 6, 1, 147.4);  // G = 147, range 145..148
    const AnalysisSheet s = ComputeAnalysisSheet(log, MadeTable(), 140, "X");
    EXPECT_EQ(s.Line(21), "are 5 pounds below this range.");
    EXPECT_EQ(s.Line(28), "To reach your goal (within your");
    EXPECT_EQ(s.Line(29), "range), use this:");
    EXPECT_EQ(s.Line(31), "  Calories  Gain Per  Weeks to");
}

TEST(AnalysisPrintoutTest, LinesWithTableAndSecondPrint) {
    const WeightLog log = Profile(0, 30, 5, 6, 1, 150);
    // Not const, because printing writes the narrower print header into the sheet.
    AnalysisSheet s = ComputeAnalysisSheet(log, MadeTable(), 160, "DIET");
    const std::vector<std::string> expected = {
        "",
        "",
        "",
        "",
        "",
        M("PONDREL WEIGHT GOAL PLANNER 1996", 13),
        M("File: DIET", 13),
        M(""),
        M("             PROFILE"),
        M(""),
        M("      Sex: Female"),
        M("      Age: 30"),
        M("      Height: 5 ft 6 in"),
        M("      Build: Medium"),
        M("      Weight: 160"),
        M("      Mass Index: 25.6"),
        M("      Goal: 150"),
        M("      Goal Mass Index: 24.0"),
        M(""),
        M(""),
        M("         WEIGHT ANALYSIS"),
        M(""),
        M("Based on your profile, standard "),
        M("tables show you should weigh "),
        M("between 145 and 148 pounds. You"),
        M("are 12 pounds above this range."),
        M(""),
        M(""),
        M("        CALORIE ANALYSIS"),
        M(""),
        M("You need 2730 calories per day"),
        M("to maintain your current weight."),
        M("To reach your goal (2 pounds "),
        M("above desired range), use this:"),
        M(""),
        M("  Calories  Lose Per  Weeks to"),
        M("  Per Day     Week      Goal"),
        M("    2410     0.5 lb     20.0"),
        M("    2160     1.0 lb     10.0"),
        M("    1920     1.5 lb      6.7"),
        M("    1670     2.0 lb      5.0"),
        "",
        M("You will need 2600 calories each"),
        M("day for goal weight maintenance."),
    };
    EXPECT_EQ(AnalysisPrintout(s), expected);
    // The replaced header stays in the buffer; printing again gives the same text.
    EXPECT_EQ(s.Line(32), "  Per Day     Week      Goal");
    // The second call starts from the already replaced header and must not alter anything further.
    EXPECT_EQ(AnalysisPrintout(s), expected);
}

TEST(AnalysisPrintoutTest, LinesWithoutTableWhenAtGoal) {
    // 150.4 rounds to 150, the same as the current weight passed below, so no rate table is made.
    const WeightLog log = Profile(1, 25, 6, 0, 2, 150.4);  // G = 150
    AnalysisSheet s = ComputeAnalysisSheet(log, MadeTable(), 150, "NEW");
    EXPECT_FALSE(s.tablePresent);
    EXPECT_EQ(s.boxes[1].height, 13);
    const std::vector<std::string> lines = AnalysisPrintout(s);
    // Four fewer than the 44 lines of a printout with a table: the four rate rows are left out.
    ASSERT_EQ(lines.size(), 40u);
    EXPECT_EQ(lines[6], M("File: NEW", 13));
    EXPECT_EQ(lines[10], M("      Sex: Male"));
    EXPECT_EQ(lines[12], M("      Height: 6 ft 0 in"));
    EXPECT_EQ(lines[13], M("      Build: Large"));
    // 72 in, male large: row 18, columns 5 and 6.
    EXPECT_EQ(lines[24], M("between 157 and 160 pounds. You"));
    // 157 - 150 = 7: being at the goal does not change the verdict on the range.
    EXPECT_EQ(lines[25], M("are 7 pounds below this range."));
    EXPECT_EQ(lines[30], M("You need 3280 calories per day"));
    EXPECT_EQ(lines[32], M("This is your goal weight."));
    // These are the places of the second goal line, the spacer and the two table headings. They
    // stay as lines holding only the margin, so the lines after them keep their order.
    for (std::size_t i = 33; i <= 36; ++i) EXPECT_EQ(lines[i], M("")) << i;
    EXPECT_EQ(lines[37], "");
    EXPECT_EQ(lines[38], M(""));
    EXPECT_EQ(lines[39], M(""));
    // Printing twice must also work when there is no header to replace.
    EXPECT_EQ(AnalysisPrintout(s), lines);
}

// Checks the widest forms: calories padded to four digits, and weeks with three digits before the
// point. 123.4 takes one blank fewer in front than 20.0 does, so the right edge of the column
// stays in place.
TEST(AnalysisPrintoutTest, RateRowField) {
    CalorieRow r;
    r.calories = 950;
    r.rate = 1.5;
    r.weeks = 123.4;
    EXPECT_EQ(PrintedRateRow(r), "    0950     1.5 lb    123.4");
}

}  // namespace
}  // namespace pondrel
