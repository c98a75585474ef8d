#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "canvas_widget.h"
#include "plot_panel.h"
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
        state.log = MakePlan({1, 1, 2000}, {3, 11, 2000}, 180, 150,
                             {{2, 178.5}, {5, 177.25}, {9, 176}});
        canvas.resize(1280, 700);
        canvas.show();
        canvas.SetTap(&rec);
        panel = std::make_unique<PlotPanel>(PanelContext{state, canvas, dialogs, printer, [this] {
                                                             ++mainShown;
                                                             state.CurrentView = -1;
                                                             canvas.Cls();
                                                         }});
        QObject::connect(&canvas, &CanvasWidget::paintRequested, &canvas, [this] {
            if (state.CurrentView == CmdWeightPlot || state.CurrentView == CmdGoalPlot) panel->Paint();
        });
        hsb = canvas.findChild<QScrollBar*>("hsbDate");
        ok = canvas.findChild<QPushButton*>("plot_done_1");
        print = canvas.findChild<QPushButton*>("plot_done_0");
    }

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
    EXPECT_EQ(hsb->minimum(), 2);
    EXPECT_EQ(hsb->maximum(), 9);
    EXPECT_EQ(hsb->value(), 9);
    EXPECT_NE(rec.FindText("WEIGHT RESULTS"), nullptr);
    EXPECT_NE(rec.FindText("DIET"), nullptr);
    EXPECT_NE(rec.FindText(" 180"), nullptr);  // top value label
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

}  // namespace
}  // namespace pondrel
