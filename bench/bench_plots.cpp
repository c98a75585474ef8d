// Times the weight plot at 1920 x 1080 on an offscreen canvas: one full
// paint and one cursor move. Prints figures; never fails.
#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <cstdio>
#include <cstdlib>

#include "bench_doubles.h"
#include "canvas_widget.h"
#include "plot_panel.h"

using namespace pondrel;
using pondrel::bench::NoPrinter;
using pondrel::bench::QuietDialogs;

int main(int argc, char** argv) {
    // The platform plugin is picked in the QApplication constructor, so the variable must be set
    // before it; a platform the caller has set is kept.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    AppState state;
    const char* months[] = {"January", "February", "March", "April", "May", "June", "July",
                            "August", "September", "October", "November", "December"};
    // Month names count from 1 and the array from 0: MonthName[12] gets months[11].
    for (std::size_t m = 1; m <= 12; ++m) state.table.MonthName[m] = months[m - 1];
    // A plan of the longest length with a weight on every other day.
    state.log.StartMonth = 1; state.log.StartDay = 1; state.log.StartYear = 2000;
    state.log.GoalMonth = 1; state.log.GoalDay = 23; state.log.GoalYear = 2005;
    state.log.StartWeight = 220; state.log.GoalWeight = 170;
    state.log.ComputePlanSpan();
    const int days = static_cast<int>(state.log.DayCount);
    // Odd days get a weight, the last one day 1849 of 1850. The d % 7 term puts 0 to 1.8 on top of
    // the falling trend: day 1 gets 220 - 0.03 + 0.3, about 220.27.
    for (int d = 1; d <= days; d += 2)
        state.log.Weights[static_cast<std::size_t>(d)] = 220 - 50.0 * d / days + (d % 7) * 0.3;

    CanvasWidget canvas;
    canvas.resize(1920, 1080);
    canvas.show();
    QuietDialogs dialogs;
    NoPrinter printer;
    PlotPanel panel(PanelContext{state, canvas, dialogs, printer, [] {}});
    state.CurrentView = state.CurrentCommand = CmdWeightPlot;
    panel.Open(CmdWeightPlot);
    QCoreApplication::processEvents();
    auto* hsb = canvas.findChild<QScrollBar*>("hsbDate");

    constexpr int kRounds = 50;
    QElapsedTimer timer;
    timer.start();
    // repaint() paints the widget before it returns; update() would wait for the event loop, which
    // does not run inside this loop.
    for (int i = 0; i < kRounds; ++i) {
        panel.Paint();
        canvas.repaint();
    }
    const double paintMs = static_cast<double>(timer.nsecsElapsed()) / 1e6 / kRounds;

    timer.restart();
    // Each round goes on from where the last one stopped, 100 days back in 50 rounds. Setting a
    // scroll bar to the value it already has emits no valueChanged.
    for (int i = 0; i < kRounds; ++i) {
        hsb->setValue(hsb->value() - 1);  // skips the empty day: lands two days back
        canvas.repaint();
    }
    const double moveMs = static_cast<double>(timer.nsecsElapsed()) / 1e6 / kRounds;
    std::printf("weight plot, %d plan days, 1920 x 1080: full paint %.2f ms, cursor move %.2f ms\n",
                days, paintMs, moveMs);
    return 0;
}
