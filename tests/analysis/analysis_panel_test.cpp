/*
 * Drives the analysis panel through a real canvas and real button clicks, with recorders standing
 * in for the drawing, dialogs and printer. The fixture fills a known table and profile, builds the
 * panel and routes paint requests to it. A test then sets weights, opens the panel and checks what
 * was drawn, asked or printed. Weights have to be set before opening, since the panel decides then
 * whether there is anything to analyse.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>

#include "analysis/analysis_panel.h"
#include "analysis/analysis_sheet.h"
#include "recording_canvas.h"
#include "recording_print_page.h"
#include "scripted_dialogs.h"

namespace pondrel {
namespace {

using testing::RecordingCanvas;
using testing::RecordingPrintTarget;
using testing::ScriptedDialogs;

class AnalysisPanelTest : public ::testing::Test {
protected:
    // The order matters: the panel needs the canvas, and its buttons can be looked up only once it
    // has been built.
    void SetUp() override {
        // A table as loaded: cell (r, c) holds 70 + 4 r + 3 c.
        for (int r = 0; r < 27; ++r)
            for (int c = 0; c < 13; ++c)
                state.table.StdTable[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = 70 + 4 * r + 3 * c;
        WeightLog& log = state.log;
        // Female, 66 inches, medium build: row 12, columns 9 and 10 of the table, so the range is
        // 145 to 148 pounds. The goal of 150 lies 2 above it.
        log.Sex = 0;
        log.Age = 30;
        log.HeightFeet = 5;
        log.HeightInches = 6;
        log.Build = 1;
        log.GoalWeight = 150;
        log.DayCount = 60;
        state.doc.FileTitle = "DIET";
        state.CurrentView = CmdAnalysis;

        canvas.resize(1280, 700);
        canvas.show();
        canvas.SetTap(&rec);
        // The last callback stands for the return to the main display; counting its calls shows
        // whether and how often the panel was left.
        panel = std::make_unique<AnalysisPanel>(
            PanelContext{state, canvas, dialogs, printer, [this] { ++mainDisplays; }});
        QObject::connect(&canvas, &CanvasWidget::paintRequested, &canvas, [this] { panel->Paint(); });
        ok = canvas.findChild<QPushButton*>("anal_done_1");
        print = canvas.findChild<QPushButton*>("anal_done_0");
        // A failed ASSERT in SetUp keeps the test body from running, so the tests can use both
        // buttons without checking them.
        ASSERT_NE(ok, nullptr);
        ASSERT_NE(print, nullptr);
    }

    // The recorder is detached first because it is declared after the canvas and so destroyed
    // before it. Only direct children are deleted by hand; each takes its own children with it,
    // and listing those too would delete them twice.
    void TearDown() override {
        // The controls go before the canvas that keeps their places.
        canvas.SetTap(nullptr);
        for (QWidget* child : canvas.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete child;
    }

    // Handles the pending events, so that the paint reaches the recorder before a test reads it.
    void OpenAndPaint() {
        panel->Open(CmdAnalysis);
        QCoreApplication::processEvents();
    }

    AppState state;
    CanvasWidget canvas;
    RecordingCanvas rec;
    ScriptedDialogs dialogs;
    RecordingPrintTarget printer;
    int mainDisplays = 0;
    std::unique_ptr<AnalysisPanel> panel;
    // Borrowed pointers: the buttons are children of the canvas and are gone after TearDown.
    QPushButton* ok = nullptr;
    QPushButton* print = nullptr;
};

// With no weight recorded, opening shows one message, goes back to the main display once and draws
// nothing.
TEST_F(AnalysisPanelTest, NoWeightsShowsTheMessageAndReturns) {
    panel->Open(CmdAnalysis);
    QCoreApplication::processEvents();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "No weight values found.");
    EXPECT_EQ(dialogs.messages[0].title, "No Analysis Generated");
    EXPECT_EQ(dialogs.messages[0].code, MbOk);
    EXPECT_EQ(mainDisplays, 1);
    EXPECT_FALSE(ok->isVisible());
    EXPECT_FALSE(print->isVisible());
    EXPECT_TRUE(rec.Texts().empty());
}

TEST_F(AnalysisPanelTest, ShowsPrintsTwiceAndClosesWithOk) {
    state.log.Weights[10] = 170;
    state.log.Weights[40] = 160.5;  // the last recorded day: 160 (halves to even)
    OpenAndPaint();

    EXPECT_TRUE(ok->isVisible());
    EXPECT_TRUE(print->isVisible());
    EXPECT_EQ(ok->text(), "&OK");
    EXPECT_EQ(print->text(), "&Print");

    const auto* heading = rec.FindText("PROFILE:");
    ASSERT_NE(heading, nullptr);
    EXPECT_TRUE(heading->bold);
    EXPECT_EQ(heading->colour, QB(14));
    EXPECT_NE(rec.FindText(" 160"), nullptr);
    // Row 7 crosses both boxes: the age on the left and the verdict on the right, 160 - 148 = 12
    // pounds.
    EXPECT_EQ(rec.TextsOnRow(7), (std::vector<std::string>{" 30", "are 12 pounds above this range."}));
    EXPECT_EQ(rec.TextsOnRow(16), (std::vector<std::string>{"Goal", "2410", "0.5 lb", "20.0"}));

    // One answer for the printer question of each click below.
    dialogs.answers = {IdOk, IdOk};
    QTest::mouseClick(print, Qt::LeftButton);
    // Printing changes the sheet's table header, so a second print from the same sheet must still
    // give identical lines.
    QTest::mouseClick(print, Qt::LeftButton);  // no repaint in between
    ASSERT_EQ(printer.jobs.size(), 2u);
    ASSERT_EQ(printer.jobs[0].pages.size(), 1u);
    const std::vector<std::string>& printed = printer.jobs[0].pages[0].lines;
    ASSERT_EQ(printed.size(), 44u);
    EXPECT_EQ(printed[36], std::string(23, ' ') + "  Per Day     Week      Goal");
    EXPECT_EQ(printed[37], std::string(23, ' ') + "    2410     0.5 lb     20.0");
    EXPECT_EQ(printer.jobs[1].pages[0].lines, printed);
    EXPECT_EQ(dialogs.messages.size(), 2u);  // the two printer questions only
    // Printing leaves the panel open; only OK returns to the main display.
    EXPECT_EQ(mainDisplays, 0);

    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(mainDisplays, 1);
    EXPECT_FALSE(ok->isVisible());
    EXPECT_FALSE(print->isVisible());
}

TEST_F(AnalysisPanelTest, AtGoalTheRightBoxIsShortAndCancelPrintsNothing) {
    // 150.4 rounds to 150, the goal, so there is no rate table to show.
    state.log.Weights[5] = 150.4;
    OpenAndPaint();
    EXPECT_EQ(rec.TextsOnRow(12), (std::vector<std::string>{"Weight", "This is your goal weight."}));
    EXPECT_EQ(rec.FindText("  Per Day     Week          Goal"), nullptr);
    // The right box and its shadow end at row 14 (13 rows from row 2).
    bool shortBox = false;
    // Column 33 at 8 pixels a column marks the left edge of the right box, and rows are 14 pixels
    // high. The last matching fill decides the result.
    for (const auto& op : rec.ops)
        if (op.kind == testing::CanvasOp::FillBox && op.colour == QB(1) && op.x1 == 8.0 * 33)
            shortBox = op.y2 == 14.0 * 14;
    EXPECT_TRUE(shortBox);

    // Cancelling the printer question starts no job and keeps the panel open.
    dialogs.answers = {IdCancel};
    QTest::mouseClick(print, Qt::LeftButton);
    EXPECT_TRUE(printer.jobs.empty());
    EXPECT_TRUE(print->isVisible());
}

}  // namespace
}  // namespace pondrel
