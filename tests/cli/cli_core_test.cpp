// The CSV, column, same-day and trend rules of pondrel-cli, without Qt.
#include <gtest/gtest.h>

#include <cmath>

#include "cli/columns.h"
#include "cli/csv_text.h"
#include "cli/day_weights.h"
#include "plans.h"
#include "cli/trend.h"

namespace pondrel::cli {
namespace {

TEST(CsvText, DecodesBomUtf16AndWindows1252) {
    std::string text, why;
    // The literal is split after the byte order mark because a hex escape takes every hex digit
    // that follows, and the "D" and "a" of "Date" are hex digits.
    ASSERT_TRUE(
        DecodeText("\xEF\xBB\xBF"
                   "Date",
                   text, why));
    EXPECT_EQ(text, "Date");
    // The length is given because the text contains zero bytes, at which a plain literal would
    // end. The two mark bytes and two little-endian characters make 6.
    ASSERT_TRUE(DecodeText(std::string("\xFF\xFE"
                                       "D\0a\0",
                                       6),
                           text, why));
    EXPECT_EQ(text, "Da");
    // A lone FC is not valid UTF-8, so the bytes are read as Windows-1252: FC becomes C3 BC, and
    // 80, the euro sign, becomes E2 82 AC.
    ASSERT_TRUE(
        DecodeText("m\xFC"
                   "de \x80",
                   text, why));  // Windows-1252
    EXPECT_EQ(text,
              "m\xC3\xBC"
              "de \xE2\x82\xAC");
    ASSERT_TRUE(
        DecodeText("m\xC3\xBC"
                   "de",
                   text, why));  // valid UTF-8 stays
    EXPECT_EQ(text,
              "m\xC3\xBC"
              "de");
    EXPECT_FALSE(DecodeText(std::string("PK\0\0", 4), text, why));
}

TEST(CsvText, RowsKeepTheirLineAcrossCommentsBlankLinesAndQuotedLineBreaks) {
    const std::string text =
        "# exported by \"an app, 2024\n"  // a quote in a comment opens nothing
        "Date,Note\r\n"
        "\r\n"
        "2024-03-01,\"two\nlines\"\r\n"
        "2024-03-02,\"# not a comment\"\r\n";
    std::vector<CsvRow> rows;
    std::string why;
    ASSERT_TRUE(ReadCsvRows(text, ',', rows, why));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].line, 2);
    EXPECT_EQ(rows[1].line, 4);
    EXPECT_EQ(rows[1].fields[1], "two\nlines");
    EXPECT_EQ(rows[2].line, 6);
    EXPECT_EQ(rows[2].fields[1], "# not a comment");
}

// Column positions count from 0, and -1 means there is no such column. The unit is Unknown when
// the weight heading names none.
struct HeaderCase {
    const char* name;
    std::vector<std::string> header;
    int date, time, weight;
    Unit unit;
};
void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }

class Headers : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(Headers, FindDateTimeWeightAndUnit) {
    const HeaderCase& c = GetParam();
    std::string why;
    const auto cols = FindColumns({CsvRow{1, c.header}}, {}, why);
    ASSERT_TRUE(cols) << why;
    EXPECT_EQ(cols->date, c.date);
    EXPECT_EQ(cols->time, c.time);
    EXPECT_EQ(cols->weight, c.weight);
    EXPECT_EQ(cols->unit, c.unit);
}

// The near misses matter here: fat mass, trend, goal and fat-free weight columns must not be taken
// as the weight or make the choice ambiguous. "Time" is the date only when no date column stands
// beside it.
INSTANTIATE_TEST_SUITE_P(
    Cli, Headers,
    ::testing::Values(
        HeaderCase{"WeightInKgBesideFatAndBmi", {"Date", "BMI", "Fat mass (kg)", "Weight (kg)"}, 0, -1, 3, Unit::Kg},
        HeaderCase{"SnakeCasePounds", {"dateTime", "weight_lb", "trend_lb", "goal_lb"}, 0, -1, 1, Unit::Lb},
        HeaderCase{"TimeAloneIsTheDate", {"Time", "Body Weight", "Body Fat"}, 0, -1, 1, Unit::Unknown},
        HeaderCase{"SeparateTimeColumn", {"Date", "Time", "Weight (lbs)"}, 0, 1, 2, Unit::Lb},
        HeaderCase{
            "TimestampAndPounds", {"timestamp", "Weight in pounds", "Fat-free Body Weight (lb)"}, 0, -1, 1, Unit::Lb}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Columns, SeveralWeightColumnsAskForOne) {
    std::string why;
    EXPECT_FALSE(FindColumns({CsvRow{1, {"Date", "Morning weight", "Evening weight"}}}, {}, why));
    EXPECT_EQ(why, "several weight columns (\"Morning weight\", \"Evening weight\"); choose one with --weight-column");
    ColumnRequest pick;
    // A column picked by number counts from 1, while the result counts from 0, so "3" gives index
    // 2.
    pick.weight = ParseColumnPick("3");
    EXPECT_EQ(FindColumns({CsvRow{1, {"Date", "Morning weight", "Evening weight"}}}, pick, why)->weight, 2);
}

TEST(Columns, NumbersWithDecimalCommaOnlyWhereTheDelimiterIsNoComma) {
    EXPECT_EQ(ParseNumber(" 81,6 ", true), 81.6);
    EXPECT_EQ(ParseNumber("81,6", false), std::nullopt);
    // A comma and a point together are refused even where a decimal comma is allowed, since the
    // comma could be a thousands separator.
    EXPECT_EQ(ParseNumber("1,234.5", true), std::nullopt);
    EXPECT_EQ(ParseNumber("inf", false), std::nullopt);
    // 80 kg is about 176.3698 lb, stored as 176.37.
    EXPECT_EQ(ToStoredPounds(80, Unit::Kg), 176.37);
}

// Day 100 has 20:00 ahead of 07:00 in the file, so taking rows in file order would give 181 and
// not 180. A time of -1 means none was given. The mean for day 101 is (179 + 178.5) / 2 = 178.75.
TEST(SameDay, FirstIsTheEarliestTimeWhateverTheRowOrder) {
    const std::vector<Weighing> w{
        {100, 20 * 3600000, 181, 2}, {100, 7 * 3600000, 180, 3}, {101, -1, 179, 4}, {101, -1, 178.5, 5}};
    const auto first = MergeSameDay(w, SameDay::First);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].pounds, 180);
    EXPECT_EQ(first[1].pounds, 179);  // no times: the first row in the file
    EXPECT_EQ(MergeSameDay(w, SameDay::Last)[0].pounds, 181);
    EXPECT_EQ(MergeSameDay(w, SameDay::Mean)[1].pounds, 178.75);
}

TEST(Trend, SmoothsInterpolatesAndProjectsToTheGoal) {
    WeightLog log;
    testing::SetPlanDates(log, {3, 1, 2024}, {6, 30, 2024});
    log.GoalWeight = 180;
    log.Weights[1] = 200;
    log.Weights[3] = 198;  // day 2 is filled with 199
    // Each step moves a tenth of the way to the day's weight: 200, then 200 - 0.1 = 199.9, then
    // 199.9 - 0.19 = 199.71. After the last weight the series holds 0.
    const auto t = TrendSeries(log);
    EXPECT_EQ(t[1], 200);
    EXPECT_DOUBLE_EQ(t[2], 199.9);
    EXPECT_DOUBLE_EQ(t[3], 199.9 + 0.1 * (198 - 199.9));
    EXPECT_EQ(t[4], 0);

    const TrendFigures f = ComputeTrendFigures(log);
    EXPECT_EQ(f.lastDay, 3);
    // The filled day 2 counts as a value, although only two weights were entered.
    EXPECT_EQ(f.valuesUsed, 3);
    EXPECT_NEAR(f.ratePerWeek, 7 * (t[3] - t[1]) / 2, 1e-9);
    ASSERT_TRUE(f.reaches);
    // The trend falls 0.145 a day, and (180 - 199.71) / -0.145 is about 135.9, rounded up to 136
    // days after day 3. Day 3 is the start plus 2, so the goal is reached at start + 138, beyond
    // the plan's last day.
    EXPECT_EQ(f.reachDayNumber, log.StartDayNumber + 2 + std::ceil((180 - t[3]) / (f.ratePerWeek / 7)));

    // A goal above a falling trend can never be met by it, so a reason is given in place of a
    // date.
    log.GoalWeight = 210;
    EXPECT_EQ(ComputeTrendFigures(log).whyNot, "the trend moves away from the goal weight");
}

}  // namespace
}  // namespace pondrel::cli
