/*
 * Drives the file info panel as a user would, on a real canvas widget with real key and mouse
 * events. The fixture opens the panel for a new file (1) or for changing an existing one (2), and
 * the tests then read labels, scroll bar, buttons and the log behind them. Drawn texts are read
 * from a recorder tapped into the canvas. An accepted OK ends in the fixture's callback, which
 * counts the return to the main view, so the tests judge by that count whether the checks let the
 * plan through.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <memory>

#include "plans.h"
#include "log/app_state.h"
#include "log/calendar.h"
#include "draw/canvas_widget.h"
#include "panels/file_info_panel.h"
#include "recording_canvas.h"
#include "recording_print_page.h"
#include "scripted_dialogs.h"

using namespace pondrel;
using pondrel::testing::RecordingCanvas;

namespace {

const QColor kNormalBack(0, 0, 128);
// Selection shows only as a label background here, so Selected() compares the palette with this
// colour.
const QColor kSelectedBack(0, 0, 255);

class FileInfoGui : public ::testing::Test {
protected:
    void SetUp() override {
        const char* names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        const double days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        for (int m = 1; m <= 12; ++m) {
            // Months are numbered from 1 in the table, while the local arrays start at 0.
            state.table.MonthName[static_cast<std::size_t>(m)] = names[m - 1];
            state.table.MonthDays[static_cast<std::size_t>(m)] = days[m - 1];
        }
        SetToday(3, 10, 2024);
        canvas.resize(1280, 700);
        canvas.show();
        canvas.activateWindow();
        // Keys are sent to the widget that has the focus, and Qt reports none until a window of
        // the application is active, so the set-up waits for that.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&canvas));
        canvas.SetTap(&rec);
        // The callback stands in for the main view. Setting the view to -1 also stops the paint
        // handler below from painting the panel after it has closed.
        panel = std::make_unique<FileInfoPanel>(PanelContext{state, canvas, dialogs, printer, [this] {
                                                                 ++mainShown;
                                                                 state.CurrentView = -1;
                                                             }});
        QObject::connect(&canvas, &CanvasWidget::paintRequested, &canvas, [this] {
            if (state.CurrentView == 1 || state.CurrentView == 2) panel->Paint();
        });
    }

    void TearDown() override {
        // The recorder is declared after the canvas and so is destroyed before it; the canvas must
        // let go of it first.
        canvas.SetTap(nullptr);
        canvas.repaint();  // ends the canvas's open painter before it goes
        // The controls go while the canvas still keeps its placement records.
        panel.reset();
        // Left alone, these children would be deleted by the QWidget base destructor, when the
        // canvas's own members are already gone.
        qDeleteAll(canvas.findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    }

    void SetToday(int m, int d, int y) {
        state.log.TodayMonth = m;
        state.log.TodayDay = d;
        state.log.TodayYear = y;
    }

    // As the router opens the panel.
    void OpenPanel(int code) {
        // The view has to be set before the events run, because the paint handler ignores views
        // other than 1 and 2 and the opening paint would be lost.
        state.CurrentView = static_cast<std::int16_t>(code);
        state.CurrentCommand = static_cast<std::int16_t>(code);
        panel->Open(code);
        QCoreApplication::processEvents();
    }

    // The request alone only queues a paint. Running the events makes it happen before the test
    // reads the recorder.
    void Repaint() {
        canvas.RequestPaint();
        QCoreApplication::processEvents();
    }

    QScrollBar* Scroll() { return canvas.findChild<QScrollBar*>("nscroll"); }
    QLabel* Label(int i) { return canvas.findChild<QLabel*>(QString("nlabel_%1").arg(i)); }
    QPushButton* Button(const char* name) { return canvas.findChild<QPushButton*>(name); }
    std::string Text(int i) { return Label(i)->text().toStdString(); }
    bool Selected(int i) { return Label(i)->palette().color(QPalette::Window) == kSelectedBack; }
    // The key goes to whichever widget has the focus and not to a named control, so a panel that
    // loses the focus fails the tests that type.
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, mods);
    }
    // The mnemonic of the OK that is up; its click comes after a short
    // button animation.
    void AltO() {
        // The wait ends as soon as the count changes, or after about a second if the OK was
        // refused. It reports neither, so callers check mainShown themselves.
        const int before = mainShown;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
        for (int i = 0; i < 100 && mainShown == before; ++i) QTest::qWait(10);
    }
    void SetPlan(Date start, Date goal, double startWeight, double goalWeight) {
        WeightLog& log = state.log;
        log.StartWeight = startWeight;
        log.GoalWeight = goalWeight;
        pondrel::testing::SetPlanDates(log, start, goal);
    }

    AppState state;
    CanvasWidget canvas;
    pondrel::testing::ScriptedDialogs dialogs;
    pondrel::testing::RecordingPrintTarget printer;
    RecordingCanvas rec;
    std::unique_ptr<FileInfoPanel> panel;
    // A count and not a flag, so that a test which opens the panel more than once can tell the
    // returns apart.
    int mainShown = 0;
};

}  // namespace

TEST_F(FileInfoGui, NewFileStartsTodayWithGoalAYearOnAndTheScrollBarFocused) {
    // Cleared first, so that the 150 found on day 1 below must have been written by opening the
    // new file.
    state.log.Weights[1] = 0;
    OpenPanel(1);
    EXPECT_FALSE(state.doc.Saved);
    EXPECT_EQ(Text(0), "Mar");
    EXPECT_EQ(Text(1), "10");
    EXPECT_EQ(Text(2), "2024");
    EXPECT_EQ(Text(3), "150");
    EXPECT_EQ(Text(4), "Mar");
    EXPECT_EQ(Text(6), "2025");
    EXPECT_EQ(Text(8), "Female");
    EXPECT_EQ(Text(12), "Medium");
    EXPECT_EQ(state.log.Weights[1], 150);
    for (int i = 0; i < 13; ++i) EXPECT_TRUE(Label(i)->isVisible()) << i;
    EXPECT_TRUE(Button("new_done")->isVisible());
    EXPECT_FALSE(Button("cdate_ok")->isVisible());
    EXPECT_TRUE(Scroll()->hasFocus());
    // Start weight is the current field.
    EXPECT_TRUE(Selected(3));
    EXPECT_FALSE(Selected(7));
    EXPECT_EQ(Scroll()->maximum(), 999);
    EXPECT_EQ(Scroll()->value(), 150);
    // The frame was painted with its heading and captions.
    EXPECT_NE(rec.FindText("NEW WEIGHT FILE"), nullptr);
    EXPECT_EQ(rec.TextsOnRow(15), (std::vector<std::string>{"Height", "ft", "in"}));
}

TEST_F(FileInfoGui, ClickingEitherHeightBoxSelectsTheHeight) {
    OpenPanel(2);
    EXPECT_NE(rec.FindText("CHANGE FILE INFO"), nullptr);
    // Changing a file starts on the goal weight, where a new file starts on the start weight.
    EXPECT_TRUE(Selected(7));
    for (int i : {11, 10}) {
        // Moving to the month first makes sure that the height is selected by the click that
        // follows and not left over from the previous round.
        QTest::mouseClick(Label(0), Qt::LeftButton);
        EXPECT_TRUE(Selected(0));
        QTest::mouseClick(Label(i), Qt::LeftButton);
        EXPECT_TRUE(Selected(10)) << i;
        EXPECT_TRUE(Selected(11)) << i;
        EXPECT_FALSE(Selected(0));
        EXPECT_EQ(Scroll()->minimum(), 54);
        EXPECT_EQ(Scroll()->maximum(), 76);
        // 66 inches, or 5 ft 6 in: the two boxes share one scroll value in total inches.
        EXPECT_EQ(Scroll()->value(), 66);
        EXPECT_TRUE(Scroll()->hasFocus());
    }
    Key(Qt::Key_Right);  // 5 ft 7 in
    EXPECT_EQ(Text(10), "5");
    EXPECT_EQ(Text(11), "7");
    Key(Qt::Key_Right, Qt::NoModifier);
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);  // 72 inches
    EXPECT_EQ(Text(10), "6");
    EXPECT_EQ(Text(11), "0");
}

TEST_F(FileInfoGui, KeysWalkTheFieldsAndStepTheValues) {
    OpenPanel(1);  // field 4, start weight
    Key(Qt::Key_PageDown);
    EXPECT_EQ(Text(3), "140");  // large step 10
    Key(Qt::Key_Right);
    EXPECT_EQ(Text(3), "141");
    // Day 1 follows the start weight at every step, not only when the plan is accepted.
    EXPECT_EQ(state.log.Weights[1], 141);
    // These two cancel each other out: the Tab after them still leaves from the start weight,
    // whose value reads 141 again further down.
    Key(Qt::Key_Up);
    Key(Qt::Key_Down);
    Key(Qt::Key_Tab);
    EXPECT_TRUE(Selected(4));
    EXPECT_FALSE(Selected(3));
    EXPECT_EQ(Scroll()->maximum(), 12);
    // Qt reports Shift+Tab as a key of its own, so the test sends that key together with the
    // modifier.
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(Selected(3));
    EXPECT_EQ(Scroll()->value(), 141);
    // Seven steps from the start weight: three goal date fields, goal weight, sex, age, height.
    // The next one goes from the height straight to the build, since both height boxes are one
    // field.
    for (int i = 0; i < 7; ++i) Key(Qt::Key_Return);  // to the height
    EXPECT_TRUE(Selected(10));
    Key(Qt::Key_Enter);
    EXPECT_TRUE(Selected(12));
    Key(Qt::Key_Tab);  // from the build round to the start month
    EXPECT_TRUE(Selected(0));
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(Selected(12));
    EXPECT_TRUE(Scroll()->hasFocus());
}

TEST_F(FileInfoGui, MonthPullsTheDayAndSexPullsTheHeight) {
    // A new file takes today as its start date, so the date has to be set before the panel opens.
    // The 31st is chosen because February cannot hold it.
    SetToday(1, 31, 2001);
    OpenPanel(1);
    for (int i = 0; i < 3; ++i) Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(Selected(0));
    Key(Qt::Key_Right);  // February 2001
    EXPECT_EQ(Text(0), "Feb");
    EXPECT_EQ(Text(1), "28");
    Key(Qt::Key_Tab);
    EXPECT_EQ(Scroll()->maximum(), 28);

    QTest::mouseClick(Label(10), Qt::LeftButton);
    for (int i = 0; i < 9; ++i) Key(Qt::Key_Left);  // 57 inches: 4 ft 9 in
    EXPECT_EQ(Text(10), "4");
    EXPECT_EQ(Text(11), "9");
    QTest::mouseClick(Label(8), Qt::LeftButton);
    Key(Qt::Key_Right);
    // The range for a man begins at 60 inches, so 57 is lifted to 5 ft 0 in as soon as the sex
    // changes, without a visit to the height field.
    EXPECT_EQ(Text(8), "Male");
    EXPECT_EQ(Text(10), "5");
    EXPECT_EQ(Text(11), "0");
    Key(Qt::Key_Tab);
    Key(Qt::Key_Tab);
    EXPECT_EQ(Scroll()->minimum(), 60);
    EXPECT_EQ(Scroll()->maximum(), 80);
    EXPECT_EQ(Scroll()->value(), 60);
}

TEST_F(FileInfoGui, FailedGoalDateLocksEditingUntilItsOk) {
    // With both dates equal the goal lies 0 days after the start, and at least one day is
    // required.
    SetPlan({5, 1, 2024}, {5, 1, 2024}, 150, 150);
    OpenPanel(2);
    rec.Clear();
    QTest::mouseClick(Button("new_done"), Qt::LeftButton);
    EXPECT_EQ(mainShown, 0);
    EXPECT_EQ(rec.TextsOnRow(7), (std::vector<std::string>{"Goal date is"}));
    EXPECT_EQ(rec.TextsOnRow(8), (std::vector<std::string>{"before start "}));
    EXPECT_EQ(rec.TextsOnRow(10.5), (std::vector<std::string>{"Please adjust. "}));
    EXPECT_EQ(rec.FindText("Goal date is")->colour, QB(1));
    EXPECT_FALSE(Scroll()->isEnabled());
    EXPECT_FALSE(Button("new_done")->isEnabled());
    QPushButton* ok = Button("cdate_ok");
    EXPECT_TRUE(ok->isVisible());
    // The focus moves to the message's button, so Return answers the message while the fields are
    // locked.
    EXPECT_TRUE(ok->hasFocus());

    // A repaint while the box is up draws it again.
    rec.Clear();
    Repaint();
    EXPECT_NE(rec.FindText("before start "), nullptr);
    EXPECT_FALSE(Scroll()->isEnabled());

    rec.Clear();
    QTest::keyClick(ok, Qt::Key_Return);
    EXPECT_FALSE(ok->isVisible());
    EXPECT_TRUE(Scroll()->isEnabled());
    EXPECT_TRUE(Button("new_done")->isEnabled());
    EXPECT_TRUE(Scroll()->hasFocus());
    ASSERT_FALSE(rec.ops.empty());
    // The last thing drawn must be the box that wipes the message, or something would remain on
    // top of the cleared area.
    const auto& clear = rec.ops.back();
    EXPECT_EQ(clear.kind, pondrel::testing::CanvasOp::FillBox);
    EXPECT_EQ(clear.x1, 430);
    EXPECT_EQ(clear.y1, 68);
    EXPECT_EQ(clear.x2, 602);
    EXPECT_EQ(clear.y2, 226);
    rec.Clear();
    // Wiping is not enough: the panel must also forget the message, or the next full paint would
    // bring it back.
    Repaint();
    EXPECT_EQ(rec.FindText("before start "), nullptr);
}

TEST_F(FileInfoGui, WeeklyChangeFailureSuggestsAGoalAndTheNextOkPasses) {
    const double s = DayNumber(5, 1, 2024);
    // 70 days are ten weeks, which at 2 lb a week allow 20 lb. Going from 200 to 150 asks for 50,
    // so the suggestion is 180.
    const Date goal = DateOfDayNumber(s + 70);
    SetPlan({5, 1, 2024}, goal, 200, 150);
    OpenPanel(2);  // goal weight selected
    rec.Clear();
    QTest::mouseClick(Button("new_done"), Qt::LeftButton);
    EXPECT_EQ(rec.TextsOnRow(10), (std::vector<std::string>{"pounds per week."}));
    EXPECT_EQ(rec.TextsOnRow(12.5), (std::vector<std::string>{"suggestion shown."}));
    EXPECT_EQ(state.log.GoalWeight, 180);
    EXPECT_EQ(Text(7), "180");
    QPushButton* ok = Button("crate_ok");
    EXPECT_TRUE(ok->isVisible());
    EXPECT_FALSE(Scroll()->isEnabled());
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_TRUE(Scroll()->hasFocus());
    // The next step starts from the suggestion.
    Key(Qt::Key_Right);
    // The scroll bar must have taken over the suggestion too; had it kept the old 150, this step
    // would give 151. The new change of 19 lb in ten weeks passes.
    EXPECT_EQ(Text(7), "181");
    AltO();
    EXPECT_EQ(mainShown, 1);
    EXPECT_FALSE(Scroll()->isVisible());
    EXPECT_FALSE(Label(7)->isVisible());
}

TEST_F(FileInfoGui, TheGoalDateMessageComesFirstWhenBothChecksFail) {
    // The goal is 3652 days after the start, beyond the 1844 that the goal date check accepts.
    SetPlan({5, 1, 2024}, {5, 1, 2034}, 150, 400);  // ten years
    OpenPanel(2);
    rec.Clear();
    QTest::mouseClick(Button("new_done"), Qt::LeftButton);
    EXPECT_NE(rec.FindText("Goal date is more"), nullptr);
    EXPECT_EQ(rec.FindText("pounds per week."), nullptr);
    EXPECT_EQ(state.log.GoalWeight, 400);
}

TEST_F(FileInfoGui, ChangedStartDatesKeepEveryWeightOnItsDate) {
    struct Case {
        const char* name;
        int steps;  // start-day steps with the arrow keys
    };
    for (const Case c : {Case{"a week later", 7}, Case{"three days earlier", -3}}) {
        SetPlan({5, 10, 2024}, {7, 10, 2024}, 150, 140);
        // Both cases run on the same log, so weights left by the first would be counted in the
        // second.
        for (int d = 1; d <= 62; ++d) state.log.Weights[static_cast<std::size_t>(d)] = 0;
        const double s = state.log.StartDayNumber;
        // Weights on four dates, one of them the old day 8.
        const std::vector<double> dates = {s, s + 7, s + 20, s + 61};
        for (double dn : dates) state.log.Weights[static_cast<std::size_t>(dn - s + 1)] = 100 + (dn - s);
        const int before = mainShown;
        OpenPanel(2);
        QTest::mouseClick(Label(1), Qt::LeftButton);
        for (int i = 0; i < std::abs(c.steps); ++i) Key(c.steps > 0 ? Qt::Key_Right : Qt::Key_Left);
        QTest::mouseClick(Button("new_done"), Qt::LeftButton);
        ASSERT_EQ(mainShown, before + 1) << c.name;
        const WeightLog& log = state.log;
        EXPECT_EQ(log.StartDayNumber, s + c.steps) << c.name;
        for (double dn : dates) {
            // The same date counted from the new start. Below 1 it lies before the plan and its
            // weight is gone, as with the first date when the start moves a week later.
            const double day = dn - log.StartDayNumber + 1;
            if (day >= 1) {
                EXPECT_EQ(log.Weights[static_cast<std::size_t>(day)], 100 + (dn - s)) << c.name;
            }
        }
        if (c.steps < 0)
            for (int d = 1; d <= 3; ++d) EXPECT_EQ(log.Weights[static_cast<std::size_t>(d)], 0) << c.name;
        else EXPECT_EQ(log.Weights[1], 107) << c.name;  // the old day 8
        double recorded = 0;
        // The last weight sits on the last day in both cases, day 55 or day 65, so the count has
        // to run to the very end of the plan.
        for (int d = 1; d <= static_cast<int>(log.DayCount); ++d)
            if (log.Weights[static_cast<std::size_t>(d)] != 0) ++recorded;
        EXPECT_EQ(recorded, c.steps > 0 ? 3 : 4) << c.name;
    }
}

TEST_F(FileInfoGui, AWholeNewPlanByKeyboardEndsWithNoWeights) {
    // A leftover weight inside the new plan's days, to show that accepting a new file clears it.
    state.log.Weights[5] = 170;
    OpenPanel(1);                                       // start 10 Mar 2024, goal 10 Mar 2025, field 4
    for (int i = 0; i < 3; ++i) Key(Qt::Key_PageUp);    // start weight 180
    for (int i = 0; i < 4; ++i) Key(Qt::Key_Tab);       // goal weight
    for (int i = 0; i < 3; ++i) Key(Qt::Key_PageDown);  // 150 - 30 = 120
    EXPECT_EQ(Text(7), "120");
    Key(Qt::Key_Tab);
    Key(Qt::Key_Right);  // male
    EXPECT_EQ(Text(8), "Male");
    AltO();
    // 60 lb over a year is fine.
    ASSERT_EQ(mainShown, 1);
    const WeightLog& log = state.log;
    EXPECT_EQ(log.StartWeight, 180);
    EXPECT_EQ(log.GoalWeight, 120);
    EXPECT_EQ(log.Sex, 1);
    // 10 March to 10 March is 365 days apart, and the count includes both ends.
    EXPECT_EQ(log.DayCount, 366);
    // This covers day 1 as well: stepping the start weight wrote 180 there, and accepting the new
    // file must clear it again.
    for (int d = 1; d <= 366; ++d) EXPECT_EQ(log.Weights[static_cast<std::size_t>(d)], 0) << d;
}
