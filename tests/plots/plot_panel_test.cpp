/*
 * Drives a PlotPanel on a real CanvasWidget through keys, clicks and thumb drags, and checks what
 * it draws, prints and asks. The first fixture reads recorded drawing calls, with scripted dialog
 * answers and a recording printer in place of the real ones. The second compares the canvas image
 * pixel by pixel at several window sizes, to show that partial redraws leave the same picture as a
 * full paint. Both open a plot by setting the current view, calling Open and letting the event
 * loop deliver the paint.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include <QPaintEvent>
#include <cmath>
#include <functional>

#include "draw/canvas_widget.h"
#include "painted_region.h"
#include "plots/plot_data.h"
#include "plots/plot_panel.h"
#include "plot_test_util.h"
#include "recording_canvas.h"
#include "recording_print_page.h"
#include "scripted_dialogs.h"

namespace pondrel {
namespace {

using testing::MakePlan;

class PlotPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        state.table = testing::MonthTable();
        state.doc.FileTitle = "DIET";
        // Jan 1 .. Mar 11, 2000 from 180 to 150 lb; weights on days 2, 5 and 9.
        state.log = MakePlan({1, 1, 2000}, {3, 11, 2000}, 180, 150, {{2, 178.5}, {5, 177.25}, {9, 176}});
        canvas.resize(1280, 700);
        canvas.show();
        canvas.SetTap(&rec);
        // The callback plays the part of the main display. It resets CurrentView to -1, so the
        // paint handler connected below no longer calls the panel once a plot is closed.
        panel = std::make_unique<PlotPanel>(PanelContext{state, canvas, dialogs, printer, [this] {
                                                             ++mainShown;
                                                             state.CurrentView = -1;
                                                             canvas.Cls();
                                                         }});
        QObject::connect(&canvas, &CanvasWidget::paintRequested, &canvas, [this] {
            if (state.CurrentView == CmdWeightPlot || state.CurrentView == CmdGoalPlot) panel->Paint();
        });
        // The controls are looked up by object name, so the panel has to exist first. findChild
        // returns null for an unknown name, which the first test asserts against.
        hsb = canvas.findChild<QScrollBar*>("hsbDate");
        ok = canvas.findChild<QPushButton*>("plot_done_1");
        print = canvas.findChild<QPushButton*>("plot_done_0");
    }

    // CurrentView is set before Open because the paint handler ignores paints for other views.
    // Running the event loop then delivers queued paints, so callers can check the result at once.
    void OpenPlot(int code) {
        state.CurrentView = static_cast<std::int16_t>(code);
        state.CurrentCommand = static_cast<std::int16_t>(code);
        panel->Open(code);
        QCoreApplication::processEvents();
    }

    bool RowHas(double row, const std::string& text) const {
        const std::vector<std::string> texts = rec.TextsOnRow(row);
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    AppState state;
    CanvasWidget canvas;
    testing::RecordingCanvas rec;
    testing::ScriptedDialogs dialogs;
    testing::RecordingPrintTarget printer;
    // Declared after the objects its context refers to, so it is destroyed before them.
    std::unique_ptr<PlotPanel> panel;
    int mainShown = 0;
    QScrollBar* hsb = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* print = nullptr;
};

TEST_F(PlotPanelTest, WeightPlotCursorFollowsTheKeyboard) {
    ASSERT_TRUE(hsb && ok && print);
    EXPECT_FALSE(hsb->isVisible());
    OpenPlot(CmdWeightPlot);

    EXPECT_EQ(canvas.BackColor(), kPlotBackground);
    ASSERT_TRUE(hsb->isVisible());
    EXPECT_TRUE(ok->isVisible());
    EXPECT_EQ(ok->text(), "&OK");
    EXPECT_EQ(print->text(), "&Print");
    EXPECT_EQ(canvas.focusWidget(), hsb);
    // The range runs from the first to the last recorded day, not over the 71 plan days.
    EXPECT_EQ(hsb->minimum(), 2);
    EXPECT_EQ(hsb->maximum(), 9);
    EXPECT_EQ(hsb->value(), 9);
    EXPECT_NE(rec.FindText("WEIGHT RESULTS"), nullptr);
    EXPECT_NE(rec.FindText("DIET"), nullptr);
    EXPECT_NE(rec.FindText(" 180"), nullptr);             // top value label
    EXPECT_NE(rec.FindText("January 9, 2000"), nullptr);  // date tag
    EXPECT_TRUE(RowHas(3, "January 9:"));
    EXPECT_TRUE(RowHas(3, " 176.0 lb"));

    // Left from day 9 passes the empty days 8, 7 and 6.
    rec.Clear();
    QTest::keyClick(hsb, Qt::Key_Left);
    EXPECT_EQ(hsb->value(), 5);
    EXPECT_TRUE(RowHas(3, "January 5:"));
    EXPECT_TRUE(RowHas(3, " 177.3 lb"));
    EXPECT_NE(rec.FindText("January 5, 2000"), nullptr);
    // Only the plot area is redrawn, not the header or the results box.
    EXPECT_EQ(rec.FindText("WEIGHT RESULTS"), nullptr);
    EXPECT_EQ(rec.FindText("Actual"), nullptr);

    rec.Clear();
    QTest::keyClick(hsb, Qt::Key_Right);
    EXPECT_EQ(hsb->value(), 9);
    EXPECT_TRUE(RowHas(3, "January 9:"));

    // A page step jumps back a week and lands on the nearest recorded day behind.
    QTest::keyClick(hsb, Qt::Key_PageUp);
    EXPECT_EQ(hsb->value(), 2);
}

TEST_F(PlotPanelTest, GoalPlotReadoutKeepsTheMinusSignAtTheDigits) {
    // Goal line values: day 2 is 179.577..., day 5 178.309...
    state.log.Weights[2] = 179.3;  // -0.28 below the line
    // The weight is changed before opening so that the plot is built from it. The difference is
    // 179.3 - 179.577 = -0.277, which reads as -.3.
    OpenPlot(CmdGoalPlot);
    EXPECT_NE(rec.FindText("GOAL RESULTS"), nullptr);
    EXPECT_TRUE(RowHas(4, "Difference from"));
    EXPECT_TRUE(RowHas(7, "January 9:"));
    QTest::keyClick(hsb, Qt::Key_Home);
    EXPECT_EQ(hsb->value(), 2);
    EXPECT_TRUE(RowHas(7, "January 2:"));
    EXPECT_TRUE(RowHas(7, " -.3 lb"));
}

TEST_F(PlotPanelTest, OkReturnsToTheMainDisplayOnWhite) {
    OpenPlot(CmdWeightPlot);
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(mainShown, 1);
    EXPECT_EQ(canvas.BackColor(), QB(15));
    EXPECT_FALSE(hsb->isVisible());
    EXPECT_FALSE(ok->isVisible());
    EXPECT_FALSE(print->isVisible());
}

// The scripted OK yields one job and Cancel adds none, so the count stays at 1. The plot stays
// open throughout, with the main display never called up.
TEST_F(PlotPanelTest, PrintPrintsTheOpenPlotAndStaysUp) {
    OpenPlot(CmdWeightPlot);
    dialogs.answers = {IdOk};
    QTest::mouseClick(print, Qt::LeftButton);
    ASSERT_EQ(printer.jobs.size(), 1u);
    const auto& pages = printer.Last().pages;
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].lines.at(4), "    File: DIET");
    EXPECT_EQ(pages[0].lines.at(53), "    March 11, 2000");
    EXPECT_TRUE(hsb->isVisible());
    EXPECT_EQ(mainShown, 0);

    dialogs.answers = {IdCancel};
    QTest::mouseClick(print, Qt::LeftButton);
    EXPECT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(dialogs.unexpected, 0);
}

TEST_F(PlotPanelTest, NoWeightsShowsTheMessageAndReturns) {
    // Zero marks a day without a weight. The answer is queued before opening because the message
    // comes up while the plot opens.
    state.log.Weights.fill(0);
    dialogs.answers = {IdOk};
    OpenPlot(CmdGoalPlot);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "No weight values found.");
    EXPECT_EQ(dialogs.messages[0].title, "No Plot Generated");
    EXPECT_EQ(dialogs.messages[0].code, MbOk);
    EXPECT_EQ(mainShown, 1);
    EXPECT_EQ(canvas.BackColor(), QB(15));
    EXPECT_FALSE(hsb->isVisible());
    EXPECT_EQ(rec.FindText("GOAL RESULTS"), nullptr);
}

TEST_F(PlotPanelTest, DraggedThumbKeepsItsDirectionThroughAGap) {
    OpenPlot(CmdWeightPlot);
    QTest::keyClick(hsb, Qt::Key_Left);  // on day 5, the gap 6..8 to the right
    ASSERT_EQ(hsb->value(), 5);
    // The date the readout showed last.
    auto readout = [&] {
        // Texts from earlier moves are still in the recording, so the search runs from the back.
        // The position is that of column 62, row 3: 8 * 61 across and 14 * 2 down.
        const std::vector<testing::CanvasOp> texts = rec.Texts();
        for (auto t = texts.rbegin(); t != texts.rend(); ++t)
            if (t->x1 == 8.0 * 61 && t->y1 == 14.0 * 2) return t->text;
        return std::string("none");
    };
    // While the slider is down, its value may rest on an empty day and just the readout skips
    // ahead. Moving the value as well would pull the thumb away from the pointer.
    hsb->setSliderDown(true);
    for (int position : {6, 7, 8}) {
        hsb->setSliderPosition(position);
        EXPECT_EQ(readout(), "January 9:") << "thumb at " << position;
        EXPECT_EQ(hsb->value(), position);  // the thumb stays under the pointer
    }
    // Back again inside the gap: the cursor follows the thumb's direction.
    for (int position : {7, 6}) {
        hsb->setSliderPosition(position);
        EXPECT_EQ(readout(), "January 5:") << "thumb at " << position;
    }
    hsb->setSliderDown(false);
    EXPECT_EQ(hsb->value(), 5);  // let go in the gap: on the next recorded day of the drag
    EXPECT_EQ(readout(), "January 5:");

    hsb->setSliderDown(true);
    hsb->setSliderPosition(8);
    hsb->setSliderDown(false);
    EXPECT_EQ(hsb->value(), 9);
    EXPECT_EQ(readout(), "January 9:");
}

// A plan of 120 days, a weight on most days, swinging from the top of the
// axis to its bottom, with gaps.
WeightLog SwingingPlan() {
    WeightLog log = MakePlan({1, 1, 2000}, testing::DaysAfter({1, 1, 2000}, 119), 190, 150, {});
    // Every seventh day from day 3 on is empty, and so are days 50 to 58. Day 59 is 8 * 7 + 3, so
    // the long gap runs to 59. Days 1 and 120 have weights, so the cursor can reach both ends.
    for (int d = 1; d <= 120; ++d)
        if (d % 7 != 3 && (d < 50 || d > 58))
            log.Weights[static_cast<std::size_t>(d)] = 172 + 18 * std::sin(d / 5.0) - 0.1 * d;
    return log;
}

struct PictureCase {
    const char* name;
    int code;
    int width, height;
    // GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw
    // bytes of the struct.
    friend void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }
};

class PlotPictureTest : public PlotPanelTest, public ::testing::WithParamInterface<PictureCase> {
protected:
    void SetUp() override {
        PlotPanelTest::SetUp();
        canvas.SetTap(nullptr);
        state.log = SwingingPlan();
        // The new size is settled before the plot opens, so the first image is already painted at
        // the size under test.
        canvas.resize(GetParam().width, GetParam().height);
        QCoreApplication::processEvents();
        OpenPlot(GetParam().code);
    }
    // Device rectangle of a rectangle in canvas units, widened by `grow` pixels.
    QRect Device(double x1, double y1, double x2, double y2, int grow = 6) const {
        // Normalizing lets the corners come in any order. A line has no width of its own, so the
        // extra pixels make room for its pen and for rounding.
        return canvas.ToDevice(QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized())
            .toAlignedRect()
            .adjusted(-grow, -grow, grow, grow);
    }
    // The readout row of the results box: a full paint writes the results'
    // figure there, which in the goal plot is 0.05 above the cursor's.
    QRect Readout() const {
        const int r0 = GetParam().code == CmdGoalPlot ? 7 : 3;
        return Device(488, 14.0 * (r0 - 1), 624, 14.0 * r0, 0);
    }
    // Both images must have the same size, since the loops run over a's. In the goal plot the
    // readout row is skipped.
    int Differences(const QImage& a, const QImage& b) const {
        int n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y) && !(GetParam().code == CmdGoalPlot && Readout().contains(x, y)))
                    ++n;
        return n;
    }
    QImage FreshPaint() {
        canvas.RequestPaint();
        QCoreApplication::processEvents();
        // A deep copy, so later drawing on the canvas cannot change the picture that was kept.
        return canvas.Image().copy();
    }
};

TEST_P(PlotPictureTest, AfterAnyMovesThePictureIsAFreshPaint) {
    const QImage first = canvas.Image().copy();
    // Each key press lands on a recorded day, so twenty steps back and twenty forward end on the
    // starting day.
    for (int i = 0; i < 20; ++i) QTest::keyClick(hsb, Qt::Key_Left);
    for (int i = 0; i < 20; ++i) QTest::keyClick(hsb, Qt::Key_Right);
    EXPECT_EQ(Differences(canvas.Image(), first), 0);  // back where it started

    for (Qt::Key key :
         {Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_Home, Qt::Key_PageDown, Qt::Key_Right, Qt::Key_End, Qt::Key_PageUp})
        QTest::keyClick(hsb, key);
    hsb->setSliderDown(true);
    // The limit is read from the live value, which follows the thumb, so the drag runs on down to
    // the minimum. Qt bounds positions below it to the range.
    for (int p = hsb->value(); p > hsb->value() - 40; p -= 3) hsb->setSliderPosition(p);
    hsb->setSliderDown(false);
    for (int i = 0; i < 9; ++i) QTest::keyClick(hsb, Qt::Key_Left);
    const QImage moved = canvas.Image().copy();
    EXPECT_EQ(Differences(moved, FreshPaint()), 0);
}

// Bounds a cursor move from both sides: nothing outside the expected strips may be painted, and a
// pixel that changed in the image must have been painted.
TEST_P(PlotPictureTest, ACursorMoveChangesOnlyItsStrips) {
    testing::PaintedRegion watch(&canvas);
    QRegion& painted = watch.region;
    PlotData data;
    RunDataPass(state.log, GetParam().code == CmdGoalPlot ? PlotKind::Goal : PlotKind::Weight, data);
    ScaleAndTrend(state.log, data);
    const double n = state.log.DayCount;

    for (int i = 0; i < 6; ++i) {
        const int from = hsb->value();
        const QImage before = canvas.Image().copy();
        // Pending paints are delivered before the region is emptied, or they would count as part
        // of this move.
        canvas.FlushNow();  // nothing pending before the move
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        painted = QRegion();
        QTest::keyClick(hsb, i < 3 ? Qt::Key_PageUp : Qt::Key_Right);
        const int to = hsb->value();
        canvas.FlushNow();
        QCoreApplication::processEvents();

        QRegion allowed = Device(476, 14.0 * (data.ReadoutRow - 1), 640, 14.0 * data.ReadoutRow);
        allowed += Device(36, 36, 468, 51);
        // Both days count, because the old cursor has to be erased and the new one drawn. Each
        // gets a vertical strip, a horizontal strip at its value and a box around the point.
        for (int day : {from, to}) {
            const double x = DayToX(day, n), y = WeightToY(PlottedValue(state.log, data.kind, day), data.axis);
            allowed += Device(x, 44, x, 327);
            allowed += Device(37, y, 467, y);
            allowed += Device(x - 4, y - 8, x + 4, y + 8);
        }
        painted &= QRegion(canvas.rect());
        EXPECT_TRUE((painted - allowed).isEmpty()) << "move " << from << " to " << to;
        long area = 0;
        // The rectangles of a QRegion do not overlap, so their sizes add up to the painted area.
        for (const QRect& r : painted) area += static_cast<long>(r.width()) * r.height();
        EXPECT_LT(area, static_cast<long>(canvas.width()) * canvas.height() / 10);
        const QImage& after = canvas.Image();
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x)
                if (after.pixel(x, y) != before.pixel(x, y)) {
                    // A changed pixel outside the painted region would leave the widget showing
                    // the old one. ASSERT stops at the first instead of reporting thousands.
                    ASSERT_TRUE(painted.contains(QPoint(x, y))) << x << ", " << y;
                }
    }
}

// The last argument turns each case's name into part of the test name, so names must be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Sizes, PlotPictureTest,
                         ::testing::Values(PictureCase{"Weight1024x768", CmdWeightPlot, 1024, 768},
                                           PictureCase{"Weight1280x1024", CmdWeightPlot, 1280, 1024},
                                           PictureCase{"Weight1920x1080", CmdWeightPlot, 1920, 1080},
                                           PictureCase{"Weight1003x611", CmdWeightPlot, 1003, 611},
                                           PictureCase{"Goal1024x768", CmdGoalPlot, 1024, 768},
                                           PictureCase{"Goal1920x1080", CmdGoalPlot, 1920, 1080},
                                           PictureCase{"Goal1003x611", CmdGoalPlot, 1003, 611}),
                         [](const ::testing::TestParamInfo<PictureCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace pondrel
