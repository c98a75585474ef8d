/*
 * Checks the weight listing as lists of text lines per page, then as a print job. Plan makes a log
 * of a given length, ListingPages lays it out, and PrintListing sends the pages through
 * RunPrintJob to a recording target. A full page has 7 heading lines and 47 rows with two days
 * each, so 94 days; the left column is filled before the right one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plans.h"
#include "log/calendar.h"
#include "draw/print_job.h"
#include "recording_print_page.h"
#include "scripted_dialogs.h"
#include "printouts/weight_listing.h"

namespace pondrel {
namespace {

// Stands in where RunPrintJob requires a canvas. It draws nothing and reports 0 for each position
// and size, so these tests can't say anything about screen output.
class NoCanvas : public Canvas {
public:
    void Line(double, double, double, double, Rgb) override {}
    void LineTo(double, double, Rgb) override {}
    void Box(double, double, double, double, Rgb) override {}
    void FillBox(double, double, double, double, Rgb) override {}
    void PSet(double, double, Rgb) override {}
    void Circle(double, double, double, Rgb) override {}
    void SetCurrent(double, double) override {}
    double CurrentX() const override { return 0; }
    double CurrentY() const override { return 0; }
    void Print(const std::string&, Rgb) override {}
    double TextWidth(const std::string&) override { return 0; }
    double TextHeight(const std::string&) override { return 0; }
    void SetBold(bool) override {}
    void SetFontScale(double) override {}
    Rgb BackColor() const override { return 0; }
    void SetBackColor(Rgb) override {}
    void Cls() override {}
    void SetDrawWidth(int) override {}
    void SetDrawStyle(int) override {}
    void SetHourglass(bool) override {}
};

StdTableData Table() { return testing::DeliveredTable(); }

// A plan from 5 March 1996, 200 lb down to 180 lb, over `days` days.
WeightLog Plan(int days) {
    WeightLog log;
    log.StartWeight = 200;
    log.GoalWeight = 180;
    const Date start{3, 5, 1996};
    // Both end dates count as plan days, hence days - 1: Plan(94) runs from March 5 to June 6.
    testing::SetPlanDates(log, start, testing::DaysAfter(start, days - 1));
    return log;
}

const std::string kMargin = "          ";

TEST(Listing, OnePageOf94Days) {
    WeightLog log = Plan(94);
    log.Weights[1] = 150.26;  // cut, not rounded
    log.Weights[94] = 150;    // whole: two fillers, its own blank, the digits
    const auto pages = ListingPages(log, Table(), "DIET");
    ASSERT_EQ(pages.size(), 1u);
    const auto& p = pages[0];
    ASSERT_EQ(p.size(), 54u);
    EXPECT_EQ(p[0], "");
    EXPECT_EQ(p[1], "");
    EXPECT_EQ(p[2], "");
    EXPECT_EQ(p[3], "          PONDREL WEIGHT GOAL PLANNER 1996      Page  1");
    EXPECT_EQ(p[4], "          File: DIET");
    EXPECT_EQ(p[5], "");
    EXPECT_EQ(p[6], "              Date       Weight  Goal          Date       Weight  Goal");
    // Weights are cut to one decimal, but goals are rounded to whole pounds: on April 21, day 48,
    // the goal is 200 - 20 x 47/93 = 189.89 and prints as 190. Days without a weight leave that
    // field blank.
    EXPECT_EQ(p[7], "          Mar  5, 1996    150.2   200      Apr 21, 1996            190");
    EXPECT_EQ(p[53], "          Apr 20, 1996            190      Jun  6, 1996      150   180");
}

TEST(Listing, LastPageRule) {
    const StdTableData table = Table();
    // 95 days: page 2 holds the goal date alone, in the left column.
    const auto p95 = ListingPages(Plan(95), table, "DIET");
    ASSERT_EQ(p95.size(), 2u);
    // Seven heading lines and a single row: a short page ends after its last day and isn't padded
    // to 54 lines.
    ASSERT_EQ(p95[1].size(), 8u);
    EXPECT_EQ(p95[1][3], "          PONDREL WEIGHT GOAL PLANNER 1996      Page  2");
    EXPECT_EQ(p95[1][7], "          Jun  7, 1996            180");

    // 150 days: page 2 has 47 rows (56 remain); the right column holds
    // days 142 to 150 in rows 1 to 9 and nothing below.
    const auto p150 = ListingPages(Plan(150), table, "DIET");
    ASSERT_EQ(p150.size(), 2u);
    ASSERT_EQ(p150[1].size(), 54u);
    // The right column starts only once the left has its 47 rows: days 95 to 141 stand on the
    // left, so the first row pairs day 95 with day 142, 47 days later.
    EXPECT_EQ(p150[1][7], "          Jun  7, 1996            187      Jul 24, 1996            181");
    EXPECT_EQ(p150[1][15], "          Jun 15, 1996            186      Aug  1, 1996            180");
    // Once the right column has run out, the line ends after the left goal, with no trailing
    // blanks.
    EXPECT_EQ(p150[1][16], "          Jun 16, 1996            186");
    EXPECT_EQ(p150[1][53], "          Jul 23, 1996            181");
}

TEST(Listing, PageNumbersBelowAndAbove10) {
    const auto pages = ListingPages(Plan(1100), Table(), "LONG");
    ASSERT_EQ(pages.size(), 12u);
    // The page number takes two places, so a single digit gets an extra blank and the heading
    // keeps its length.
    EXPECT_EQ(pages[8][3], "          PONDREL WEIGHT GOAL PLANNER 1996      Page  9");
    EXPECT_EQ(pages[11][3], "          PONDREL WEIGHT GOAL PLANNER 1996      Page 12");
    // 1100 - 11 x 94 = 66 days on the last page: 47 rows, 19 on the right.
    EXPECT_EQ(pages[11].size(), 54u);
}

TEST(Listing, PrintsEveryPageThroughTheJob) {
    const StdTableData table = Table();
    const WeightLog log = Plan(95);
    const auto pages = ListingPages(log, table, "DIET");
    testing::ScriptedDialogs dialogs;
    // One scripted answer, OK, lets the job go ahead.
    dialogs.answers = {IdOk};
    testing::RecordingPrintTarget target;
    NoCanvas canvas;
    EXPECT_TRUE(RunPrintJob(dialogs, target, canvas, "DIET", [&](PrintPage& page) { PrintListing(page, pages); }));
    ASSERT_EQ(target.jobs.size(), 1u);
    const auto& job = target.Last();
    // Exactly two pages: the recorder opens a page only when something is printed on it, so a
    // break after the last page would not add one.
    ASSERT_EQ(job.pages.size(), 2u);
    EXPECT_EQ(job.pages[0].lines, pages[0]);
    EXPECT_EQ(job.pages[1].lines, pages[1]);
    EXPECT_TRUE(job.ended);
}

TEST(Listing, NoDaysPrintNoPage) {
    WeightLog log = Plan(1);
    // Set by hand, because Plan(0) would put the goal date one day before the start.
    log.DayCount = 0;
    const auto pages = ListingPages(log, Table(), "DIET");
    EXPECT_TRUE(pages.empty());
    testing::ScriptedDialogs dialogs;
    dialogs.answers = {IdOk};
    testing::RecordingPrintTarget target;
    NoCanvas canvas;
    RunPrintJob(dialogs, target, canvas, "DIET", [&](PrintPage& page) { PrintListing(page, pages); });
    ASSERT_EQ(target.jobs.size(), 1u);
    // The job is still begun and ended, but with no output the recorder never opens a page.
    EXPECT_TRUE(target.Last().pages.empty());
    EXPECT_TRUE(target.Last().ended);
}

}  // namespace
}  // namespace pondrel
