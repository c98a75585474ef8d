// Weight editor timings on an offscreen 1920 x 1080 canvas: one selection
// move inside the shown rows (the box, the previous cell, the calendar
// highlight) and one full list redraw. Prints figures; never fails.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "bench_doubles.h"
#include "app_state.h"
#include "canvas_widget.h"
#include "editor_panel.h"

using namespace pondrel;
using pondrel::bench::NoPrinter;
using pondrel::bench::QuietDialogs;

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    AppState state;
    if (!LoadStdTable(std::string(PONDREL_SOURCE_DIR) + "/data/table.dat", state.table).ok) {
        std::printf("table.dat not found\n");
        return 0;
    }
    WeightLog& log = state.log;
    log.StartMonth = 1; log.StartDay = 1; log.StartYear = 1996; log.StartWeight = 220;
    log.GoalMonth = 12; log.GoalDay = 31; log.GoalYear = 1997; log.GoalWeight = 180;
    log.TodayMonth = 1; log.TodayDay = 2; log.TodayYear = 1996;
    for (int d = 1; d <= 700; ++d) log.Weights[static_cast<std::size_t>(d)] = 220 - d * 0.05;

    CanvasWidget canvas;
    canvas.resize(1920, 1080);
    canvas.show();
    QuietDialogs dialogs;
    NoPrinter printer;
    EditorPanel panel{PanelContext{state, canvas, dialogs, printer, [] {}}};
    QObject::connect(&canvas, &CanvasWidget::paintRequested, &canvas, [&] {
        if (state.PaintReady == 0) { state.PaintReady = 1; return; }
        panel.Paint();
    });
    state.CurrentView = CmdEdit;
    panel.Open(CmdEdit);
    QCoreApplication::processEvents();
    auto* wtext = canvas.findChild<QLineEdit*>("wtext");

    constexpr int kRounds = 2000;
    QElapsedTimer timer;
    // Down then Up inside the rows 2..3: no row redraw, no calendar redraw.
    timer.start();
    for (int i = 0; i < kRounds; ++i) {
        QTest::keyClick(wtext, i % 2 == 0 ? Qt::Key_Down : Qt::Key_Up);
        QCoreApplication::processEvents();
    }
    const double moveUs = static_cast<double>(timer.nsecsElapsed()) / 1000.0 / kRounds;

    timer.restart();
    for (int i = 0; i < kRounds; ++i) {
        panel.Paint();
        canvas.repaint();  // the image reaches the screen
    }
    const double paintUs = static_cast<double>(timer.nsecsElapsed()) / 1000.0 / kRounds;

    std::printf("editor at 1920 x 1080: selection move %.1f us, full redraw %.1f us\n", moveUs, paintUs);
    return 0;
}
