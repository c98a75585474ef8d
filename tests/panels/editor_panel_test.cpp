#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <cmath>

#include "plans.h"
#include "log/app_state.h"
#include "log/calendar.h"
#include "draw/canvas_widget.h"
#include "panels/editor_panel.h"
#include "painted_region.h"
#include "recording_canvas.h"
#include "recording_print_page.h"
#include "scripted_dialogs.h"
#include "log/weight_file.h"

namespace pondrel {
namespace {

class EditorPanelTest : public ::testing::Test {
protected:
    // The child widgets can be looked up here because the fixture's members, canvas and panel
    // included, are constructed before SetUp runs. If an ASSERT in here fails, gtest skips the
    // test body, so no test works with a null widget pointer.
    void SetUp() override {
        ASSERT_TRUE(LoadStdTable(std::string(PONDREL_DATA) + "/table.dat", state.table).ok);
        canvas.resize(1280, 700);
        canvas.show();
        canvas.SetTap(&rec);
        // Stands in for the window: the repaint rule and the mouse forwarding.
        QObject::connect(&canvas, &CanvasWidget::paintRequested, &canvas, [this] {
            // PaintReady 0 swallows exactly one request: the flag goes back to 1 at once, and the
            // next request paints again.
            if (state.PaintReady == 0) {
                state.PaintReady = 1;
                ++dropped;
                return;
            }
            if (state.CurrentView == CmdEdit) panel.Paint();
        });
        QObject::connect(&canvas, &CanvasWidget::mousePressed, &canvas, [this](QPointF p, Qt::MouseButton b) {
            if (state.CurrentView == CmdEdit) panel.MousePress(p.x(), p.y(), b);
        });
        wtext = canvas.findChild<QLineEdit*>("wtext");
        wscroll = canvas.findChild<QScrollBar*>("wscroll");
        ok = canvas.findChild<QPushButton*>("edit_done_1");
        print = canvas.findChild<QPushButton*>("edit_done_0");
        ASSERT_TRUE(wtext && wscroll && ok && print);
    }

    // A plan of `days` days from 25 January 1996; today `todayOffset` days in.
    void Plan(int days, int todayOffset) {
        WeightLog& log = state.log;
        log.StartWeight = 200;
        log.GoalWeight = 180;
        const Date start{1, 25, 1996};
        // The start is day 1, so a plan of 100 days ends 99 days later. In the same way a
        // todayOffset of 29 means plan day 30.
        testing::SetPlanDates(log, start, testing::DaysAfter(start, days - 1));
        testing::SetToday(log, testing::DaysAfter(start, todayOffset));
    }

    void Open() {
        // The view has to be set before the panel opens, because the fixture ignores paint
        // requests and mouse presses in any other view. Processing the events then runs the first
        // paint, so the recorder has its texts when Open returns.
        state.CurrentView = CmdEdit;
        state.CurrentCommand = CmdEdit;
        panel.Open(CmdEdit);
        QCoreApplication::processEvents();
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // The key goes straight to the weight box, whichever widget has the focus, so tests that
        // care about the focus check it separately.
        QTest::keyClick(wtext, key, mods);
        QCoreApplication::processEvents();
    }

    // A left click on the canvas at a point in canvas units.
    void Click(double x, double y) {
        // The canvas scales its units to the widget size, and the click is rounded to a whole
        // pixel; aim at the middle of a row, not at its edge.
        const QPointF device = canvas.ToDevice(QRectF(x, y, 0, 0)).topLeft();
        QTest::mouseClick(&canvas, Qt::LeftButton, Qt::NoModifier, device.toPoint());
        QCoreApplication::processEvents();
    }

    // The texts drawn on text row `row` left of the scroll bar (the list's).
    std::vector<std::string> ListTexts(int row) const {
        // Text row r starts at 14 * (r - 1) canvas units. The texts come in drawing order and
        // cover everything recorded since the last Clear, so call rec.Clear() first to see a
        // single step.
        std::vector<std::string> out;
        for (const auto& op : rec.Texts())
            if (op.x1 < 340 && std::abs(op.y1 - 14.0 * (row - 1)) < 1e-9) out.push_back(op.text);
        return out;
    }

    // Top of the weight box in canvas units, so that row positions can be checked independently of
    // the window size; 21 * 14 is text row 22.
    double RowTop() const { return canvas.ToLogical(QPointF(wtext->geometry().topLeft())).y(); }
    double W(int day) const { return state.log.Weights[static_cast<std::size_t>(day)]; }

    // Members are initialised in the order of declaration. The initialiser of panel uses state,
    // canvas, dialogs and printer, so these have to stay above it.
    AppState state;
    CanvasWidget canvas;
    testing::RecordingCanvas rec;
    testing::ScriptedDialogs dialogs;
    testing::RecordingPrintTarget printer;
    int mainDisplays = 0;
    int dropped = 0;
    // The callback stands for the return to the main display: view -1 stops the painting and mouse
    // forwarding set up in SetUp, and the counter shows whether the panel closed.
    EditorPanel panel{PanelContext{state, canvas, dialogs, printer, [this] {
                                       state.CurrentView = -1;
                                       ++mainDisplays;
                                   }}};
    QLineEdit* wtext = nullptr;
    QScrollBar* wscroll = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* print = nullptr;
};

TEST_F(EditorPanelTest, OpensOnTodayWithTheListAndCalendar) {
    Plan(100, 29);  // today = plan day 30, 23 February 1996
    state.log.Weights[30] = 150.5;
    Open();
    // Opening alone marks the document as unsaved, before anything is typed.
    EXPECT_FALSE(state.doc.Saved);
    EXPECT_EQ(state.PaintReady, 1);
    EXPECT_TRUE(wtext->isVisible());
    EXPECT_TRUE(wscroll->isVisible());
    EXPECT_TRUE(ok->isVisible() && print->isVisible());
    EXPECT_EQ(ok->text(), "&OK");
    EXPECT_EQ(print->text(), "&Print");
    EXPECT_EQ(wscroll->minimum(), 1);
    EXPECT_EQ(wscroll->maximum(), 100);
    // The list shows 19 days, on text rows 4 to 22. A page is one less, so the bottom day of one
    // page is the top day of the next.
    EXPECT_EQ(wscroll->pageStep(), 18);
    EXPECT_EQ(wscroll->value(), 30);
    EXPECT_EQ(wtext->text(), "150.5");
    EXPECT_EQ(wtext->maxLength(), 5);
    EXPECT_EQ(canvas.focusWidget(), wtext);
    EXPECT_NEAR(RowTop(), 21 * 14, 1.0);  // the bottom row
    ASSERT_NE(rec.FindText("EDIT WEIGHTS"), nullptr);
    // Days 12 to 30: 5 February to 23 February.
    EXPECT_EQ(rec.TextsOnRow(4).front(), "Feb 5, 1996");
    EXPECT_EQ(rec.TextsOnRow(22).front(), "Feb 23, 1996");
    EXPECT_NE(rec.FindText("Feb 1996"), nullptr);
}

TEST_F(EditorPanelTest, OpensOnTheLastDayAfterTheGoal) {
    Plan(10, 40);
    Open();
    // Today would be day 41 of a plan of 10 days, so the editor falls back to the last day. Ten
    // days fill text rows 4 to 13, and the box sits on the last of them.
    EXPECT_EQ(wscroll->value(), 10);
    EXPECT_EQ(rec.TextsOnRow(4).front(), "Jan 25, 1996");
    EXPECT_EQ(rec.TextsOnRow(13).front(), "Feb 3, 1996");
    EXPECT_TRUE(rec.TextsOnRow(14).empty());
    EXPECT_NEAR(RowTop(), 12 * 14, 1.0);
}

TEST_F(EditorPanelTest, EveryMoveStoresTheTypedWeightOnce) {
    // Storing and moving are tied together: a move first writes the box into the day it leaves,
    // then changes the scroll bar, whose own handler stores as well. The checks on the
    // neighbouring days make sure that the old text does not end up in the new day.
    Plan(100, 4);  // day 5
    state.log.Weights[6] = 160;
    state.log.Weights[10] = 165;
    Open();
    QTest::keyClicks(wtext, "150.5");
    Key(Qt::Key_Down);
    EXPECT_EQ(W(5), 150.5);
    EXPECT_EQ(W(6), 160);  // the scroll that followed stored nothing
    EXPECT_EQ(wscroll->value(), 6);
    EXPECT_EQ(wtext->text(), "160");
    QTest::keyClicks(wtext, "161");  // the shown weight is selected: typing replaces it
    EXPECT_EQ(wtext->text(), "161");

    wtext->clear();
    QTest::keyClicks(wtext, "1500");
    Key(Qt::Key_Return);
    // Weights are capped at 999 when stored. Return moves on like Down, so the box now shows day
    // 7, which has no weight yet.
    EXPECT_EQ(W(6), 999);
    EXPECT_EQ(W(7), 0);

    QTest::keyClicks(wtext, "170");
    Key(Qt::Key_Tab);
    EXPECT_EQ(W(7), 170);
    EXPECT_EQ(canvas.focusWidget(), wtext);  // Tab stays in the box
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(wscroll->value(), 7);
    EXPECT_EQ(wtext->text(), "170");
    // Shift+Tab left day 8 with an empty box, and that stores 0.
    EXPECT_EQ(W(8), 0);

    // The mouse on row 10 (day 10): stores day 7, leaves day 10 alone.
    wtext->setText("171");
    // The list starts at 42 units, the top of text row 4. Nine rows of 14 further down is list row
    // 10, and 7 more hits its middle.
    Click(285, 42 + 9 * 14 + 7);
    EXPECT_EQ(W(7), 171);
    EXPECT_EQ(W(10), 165);
    EXPECT_EQ(wscroll->value(), 10);
    EXPECT_EQ(wtext->text(), "165");
    EXPECT_NEAR(RowTop(), 12 * 14, 1.0);

    // The same row again: stores, moves nothing.
    wtext->setText("166");
    Click(285, 42 + 9 * 14 + 7);
    EXPECT_EQ(W(10), 166);
    EXPECT_EQ(wscroll->value(), 10);

    // The scroll bar itself stores in its own change.
    wtext->setText("167");
    // Setting the value directly takes neither the key nor the mouse path, so the change handler
    // alone has to store day 10 before it shows day 40.
    wscroll->setValue(40);
    QCoreApplication::processEvents();
    EXPECT_EQ(W(10), 167);
    EXPECT_EQ(W(40), 0);
}

TEST_F(EditorPanelTest, PageDownKeepsTheRowAndAnEmptyBoxRemovesTheWeight) {
    Plan(100, 4);
    state.log.Weights[23] = 150;
    Open();
    const double row = RowTop();
    Key(Qt::Key_PageDown);
    // Day 5 plus a page of 18 is day 23. The list moves by the same 18, from day 1 to day 19 on
    // top, which keeps the box on its row.
    EXPECT_EQ(wscroll->value(), 23);
    EXPECT_NEAR(RowTop(), row, 0.01);
    EXPECT_EQ(rec.TextsOnRow(4).front(), "Feb 12, 1996");  // day 19 on top
    EXPECT_EQ(wtext->text(), "150");
    wtext->clear();
    Key(Qt::Key_Enter);
    EXPECT_EQ(W(23), 0);
    // Its cell was drawn again, blank.
    std::string lastCell = "?";
    for (const auto& op : rec.Texts())
        if (op.y1 == 7 * 14 && std::abs(op.x2 - 288) < 0.01) lastCell = op.text;
    EXPECT_EQ(lastCell, "");
    Key(Qt::Key_Up);
    EXPECT_EQ(wscroll->value(), 23);
    // From day 23 the first page up gives day 5; the second would go below 1 and stops at 1.
    Key(Qt::Key_PageUp);
    Key(Qt::Key_PageUp);
    EXPECT_EQ(wscroll->value(), 1);
}

TEST_F(EditorPanelTest, KeyFilterAndLength) {
    Plan(100, 4);
    Open();
    QTest::keyClicks(wtext, "7a5,5");  // the comma is a decimal point
    EXPECT_EQ(wtext->text(), "75.5");
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(wtext->text(), "75");
    QTest::keyClicks(wtext, ".5.5.5");
    EXPECT_EQ(wtext->text(), "75.5.");
    Key(Qt::Key_Down);
    EXPECT_EQ(W(5), 75.5);
}

TEST_F(EditorPanelTest, MovesDropTheirOnePaint) {
    Plan(100, 4);
    Open();
    rec.Clear();
    Key(Qt::Key_Down);
    // A dropped request shows that the move had set PaintReady to 0: the editor draws the changed
    // parts itself and does without the full repaint. The flag must be 1 again afterwards, or the
    // next genuine request would be lost.
    EXPECT_EQ(dropped, 1);
    EXPECT_EQ(state.PaintReady, 1);
    EXPECT_EQ(rec.FindText("EDIT WEIGHTS"), nullptr);  // no full repaint
    Click(500, 300);                                   // beside the list
    EXPECT_EQ(dropped, 2);
    EXPECT_EQ(state.PaintReady, 1);
    canvas.RequestPaint();  // e.g. the window was uncovered
    QCoreApplication::processEvents();
    EXPECT_NE(rec.FindText("EDIT WEIGHTS"), nullptr);
}

// A scrolling move shows the row that came into view; only what changed goes
// to the screen.
TEST_F(EditorPanelTest, AScrollingMoveShowsTheNewRowAndPaintsOnlyWhatChanged) {
    for (const QSize size : {QSize(1280, 700), QSize(1920, 1080)}) {
        canvas.resize(size);
        QCoreApplication::processEvents();
        Plan(400, 30);  // day 31 (24 February) on the bottom row
        // The log outlives the loop pass: the first pass stored 150 on this day, so it has to be
        // emptied before the second opens the editor.
        state.log.Weights[31] = 0;
        Open();
        QTest::keyClicks(wtext, "150");
        // Taken after typing, so that the only differences left are those of the move itself.
        const QImage before = canvas.Image().copy();
        QRegion painted;
        {
            testing::PaintedRegion watch(&canvas);
            rec.Clear();
            Key(Qt::Key_Down);
            // Sends pending updates to the screen while the watcher is still alive; its region
            // must be read before the scope ends.
            canvas.FlushNow();
            painted = watch.region;
        }
        // Day 32 has no weight yet. A straight line from 200 to 180 over 400 days gives 200 - 20 *
        // 31 / 399, about 198.4, shown as 198.
        EXPECT_EQ(ListTexts(22), (std::vector<std::string>{"Feb 25, 1996", "", "198"})) << size.width();
        const QImage& after = canvas.Image();
        // A pixel that changed in the picture but lies outside the painted region would stay stale
        // on the screen.
        long changed = 0;
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x)
                if (after.pixel(x, y) != before.pixel(x, y)) {
                    ++changed;
                    ASSERT_TRUE(painted.contains(QPoint(x, y))) << x << ", " << y;
                }
        // Without a single changed pixel the loop above would have proved nothing.
        EXPECT_GT(changed, 0);
    }
}

// After any moves the picture is what a full paint of the editor on that day
// draws on a cleared canvas: rows, typed weights and the calendar alike.
struct Move {
    // The kind decides which of the other members count. A negative times makes sense only for
    // Bar, where it moves the bar up.
    enum Kind { Keys, Type, Bar } kind = Keys;
    Qt::Key key = Qt::Key_Down;
    int times = 1;          // Keys: presses; Bar: rows to move the bar by
    const char* text = "";  // Type
};
Move Press(Qt::Key key, int times = 1) { return {Move::Keys, key, times, ""}; }
Move Type(const char* text) { return {Move::Type, Qt::Key_unknown, 1, text}; }
Move Bar(int rows) { return {Move::Bar, Qt::Key_unknown, rows, ""}; }

struct FreshPaintCase {
    const char* name;
    int width, height;
    int todayOffset;  // in a plan of 400 days from 25 January 1996
    std::vector<Move> moves;
    // gtest finds this by argument-dependent lookup and prints the name of the case instead of its
    // raw bytes.
    friend void PrintTo(const FreshPaintCase& c, std::ostream* os) { *os << c.name; }
};

class EditorPictureTest : public EditorPanelTest, public ::testing::WithParamInterface<FreshPaintCase> {};

TEST_P(EditorPictureTest, AfterMovesThePictureIsAFreshPaint) {
    const FreshPaintCase& c = GetParam();
    canvas.SetTap(nullptr);
    Plan(400, c.todayOffset);
    // A weight on each third day gives the list both filled and blank cells, with values between
    // 185 and 195 that have long fractions.
    for (int d = 1; d <= 400; d += 3) state.log.Weights[static_cast<std::size_t>(d)] = 190 + std::sin(d) * 5;
    canvas.resize(c.width, c.height);
    QCoreApplication::processEvents();
    Open();
    for (const Move& m : c.moves) {
        if (m.kind == Move::Keys) {
            for (int i = 0; i < m.times; ++i) Key(m.key);
        } else if (m.kind == Move::Type) {
            // Cleared first, so Type("") leaves an empty box, which the next move stores as no
            // weight.
            wtext->clear();
            QTest::keyClicks(wtext, m.text);
        } else {
            wscroll->setValue(wscroll->value() + m.times);
            QCoreApplication::processEvents();
        }
    }
    // The picture has to be copied before Cls wipes the canvas for the comparison.
    const QImage moved = canvas.Image().copy();
    canvas.Cls();
    state.PaintReady = 1;
    // Called directly rather than through a paint request, so the fixture's dropping rule cannot
    // swallow it.
    panel.Paint();
    EXPECT_TRUE(moved == canvas.Image());
}

// With today on day 31 this goes to day 56, by four pages to day 128, back up to day 98 and by a
// page to day 80. That is 24 February to 31 May and back to 13 April, so the calendar month
// changes in both directions.
const std::vector<Move> kRowsPagesAndMonths = {Press(Qt::Key_Down, 25), Press(Qt::Key_PageDown, 4),
                                               Press(Qt::Key_Up, 30), Press(Qt::Key_PageUp)};

// The day counts are chosen to cross an edge of the list or a date boundary. OverTheYearsEnd
// starts on day 331, 20 December 1996, goes down to 14 January 1997 and back up to 30 November.
// The name of a case becomes part of the test name, so it must be unique and consist of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Moves, EditorPictureTest,
    ::testing::Values(
        FreshPaintCase{"RowsPagesAndMonths1280x700", 1280, 700, 30, kRowsPagesAndMonths},
        FreshPaintCase{"RowsPagesAndMonths1024x768", 1024, 768, 30, kRowsPagesAndMonths},
        FreshPaintCase{"RowsPagesAndMonths1920x1080", 1920, 1080, 30, kRowsPagesAndMonths},
        FreshPaintCase{"DownPastTheBottom1920x1080", 1920, 1080, 30, {Press(Qt::Key_Down, 30)}},
        FreshPaintCase{"DownPastTheBottom997x613", 997, 613, 30, {Press(Qt::Key_Down, 30)}},
        FreshPaintCase{"UpPastTheTop1333x777", 1333, 777, 60, {Press(Qt::Key_Up, 40)}},
        FreshPaintCase{"UpPastTheTop641x351", 641, 351, 60, {Press(Qt::Key_Up, 40)}},
        FreshPaintCase{"OverTheYearsEnd1003x611", 1003, 611, 330, {Press(Qt::Key_Down, 25), Press(Qt::Key_Up, 45)}},
        FreshPaintCase{
            "PagesBothWays1920x1080",
            1920,
            1080,
            100,
            {Press(Qt::Key_PageDown, 3), Press(Qt::Key_PageUp, 5), Press(Qt::Key_Down, 20), Press(Qt::Key_PageDown)}},
        FreshPaintCase{"TypedWeightsScrollAway1280x700",
                       1280,
                       700,
                       30,
                       {Type("150"), Press(Qt::Key_Down), Type("151.5"), Press(Qt::Key_Down, 3), Type(""),
                        Press(Qt::Key_Up, 25), Type("149"), Press(Qt::Key_Up)}},
        FreshPaintCase{
            "ScrollBarSteps1920x1080", 1920, 1080, 200, {Bar(5), Bar(3), Bar(-7), Bar(9), Bar(-10), Bar(-1), Bar(18)}},
        FreshPaintCase{"TallAndNarrow700x1000", 700, 1000, 30, {Press(Qt::Key_Down, 25), Press(Qt::Key_Up, 45)}},
        FreshPaintCase{"WideAndShort2000x500", 2000, 500, 30, {Press(Qt::Key_Down, 25), Press(Qt::Key_Up, 45)}}),
    [](const ::testing::TestParamInfo<FreshPaintCase>& p) { return std::string(p.param.name); });

TEST_F(EditorPanelTest, PrintCommitsAndPrintsTheListing) {
    Plan(95, 4);
    state.doc.FileTitle = "DIET";
    Open();
    QTest::keyClicks(wtext, "180.26");  // five characters: 180.2
    // The answer must be queued before the click, because the print dialog is answered while the
    // click is being handled.
    dialogs.answers = {IdOk};
    QTest::mouseClick(print, Qt::LeftButton);
    EXPECT_EQ(W(5), 180.2);
    ASSERT_EQ(printer.jobs.size(), 1u);
    const auto& pages = printer.Last().pages;
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].lines[4], "          File: DIET");
    EXPECT_EQ(pages[0].lines[11], "          Jan 29, 1996    180.2   199      Mar 16, 1996            189");
    EXPECT_EQ(canvas.focusWidget(), wtext);
    EXPECT_TRUE(wtext->isVisible());
    // Unlike OK, Print leaves the editor open and returns the focus to the weight box.
    EXPECT_EQ(mainDisplays, 0);
}

TEST_F(EditorPanelTest, OkStoresAndCloses) {
    Plan(100, 4);
    Open();
    QTest::keyClicks(wtext, "155");
    QTest::mouseClick(ok, Qt::LeftButton);
    // The typed weight is stored although no move came before the click: closing commits the box
    // as well.
    EXPECT_EQ(W(5), 155);
    EXPECT_EQ(mainDisplays, 1);
    EXPECT_FALSE(wtext->isVisible());
    EXPECT_FALSE(wscroll->isVisible());
    EXPECT_FALSE(ok->isVisible() || print->isVisible());
}

TEST_F(EditorPanelTest, OneDayPlanOpensAndPrintsOneRow) {
    ASSERT_TRUE(ReadWeightFile(std::string(PONDREL_FIXTURES) + "/editor_one_day_plan.wyw", state.log).ok);
    state.log.ComputePlanSpan();
    // Today is the plan's only day, so day 1 is both the first and the last row and the scroll bar
    // has no room to move.
    testing::SetToday(state.log, {3, 15, 1996});
    state.doc.FileTitle = "ONEDAY";
    Open();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(mainDisplays, 0);
    EXPECT_TRUE(wtext->isVisible());
    EXPECT_EQ(wscroll->minimum(), 1);
    EXPECT_EQ(wscroll->maximum(), 1);
    EXPECT_EQ(wtext->text(), "150.5");
    EXPECT_EQ(rec.TextsOnRow(4).front(), "Mar 15, 1996");
    EXPECT_TRUE(rec.TextsOnRow(5).empty());
    Key(Qt::Key_Down);  // nowhere to go
    EXPECT_EQ(wscroll->value(), 1);

    dialogs.answers = {IdOk};
    QTest::mouseClick(print, Qt::LeftButton);
    ASSERT_EQ(printer.jobs.size(), 1u);
    const auto& pages = printer.Last().pages;
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].lines.size(), 8u);  // 3 empty, title, file, empty, heading, one day
    EXPECT_EQ(pages[0].lines[4], "          File: ONEDAY");
    EXPECT_EQ(pages[0].lines[7], "          Mar 15, 1996    150.5   150");
}

TEST_F(EditorPanelTest, NoPlanDaysShowsAMessageAndDoesNotOpen) {
    ASSERT_TRUE(ReadWeightFile(std::string(PONDREL_FIXTURES) + "/editor_goal_before_start.wyw", state.log).ok);
    // Opening normally sets this to false, so starting from true shows that the refused opening
    // left the document alone.
    state.doc.Saved = true;
    dialogs.answers = {IdOk};
    Open();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
              "This file has no plan days: its goal date is before its start date. "
              "Correct the dates with Change File Info.");
    EXPECT_EQ(dialogs.messages[0].code, MbOk);
    // Open had already made the editor the current view; the panel has to call back to the main
    // display, or the view would stay on an editor that never appeared.
    EXPECT_EQ(mainDisplays, 1);
    EXPECT_FALSE(wtext->isVisible());
    EXPECT_TRUE(state.doc.Saved);
}

}  // namespace
}  // namespace pondrel
