// Timing harness for the window: start-up against a minimal Qt window, the
// full paints and moves of the panels at 1920 x 1080, a 20-page listing
// printed to PDF, and the peak memory after every panel was opened once.
// Prints figures; never fails. Runs offscreen unless a platform is set.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sys/resource.h>
#include <vector>

#include "bench_doubles.h"
#include "calendar.h"
#include "frm_weight.h"
#include "qt_print_page.h"

using namespace pondrel;
using pondrel::bench::QuietDialogs;

namespace {

class NoHelp : public HelpViewer {
public:
    void ShowContents(const std::string&) override {}
};

// Prints "painted" once the watched widget has finished its first paint.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QMetaObject::invokeMethod(
                qApp,
                [] {
                    std::printf("painted\n");
                    std::fflush(stdout);
                    std::_Exit(0);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool seen_ = false;
};

int RunChild(const QString& kind, const QString& startDir, int argc, char** argv) {
    QApplication app(argc, argv);
    FirstPaint watcher;
    if (kind == "minimal" || kind == "minimal-menu") {
        QMainWindow window;
        if (kind == "minimal-menu")  // the same, with the text of a menu bar
            for (const char* title : {"&File", "&View", "&Help"}) window.menuBar()->addMenu(title);
        window.installEventFilter(&watcher);
        window.showMaximized();
        return app.exec();
    }
    QuietDialogs dialogs;
    QtPrintTarget printer(dialogs, startDir.toStdString());
    NoHelp help;
    AppEnvironment env{startDir.toStdString(), 3, 15, 1996, dialogs, printer, help, [](int) {}};
    FrmWeight window(env);
    window.Canvas().installEventFilter(&watcher);
    window.showMaximized();
    return app.exec();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Milliseconds from spawning the child until it reports its first paint.
double StartUpMs(const QString& self, const QString& kind, const QString& dir) {
    QProcess child;
    QElapsedTimer timer;
    timer.start();
    child.start(self, {"--child", kind, dir});
    child.waitForReadyRead(20000);
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    child.waitForFinished(5000);
    return ms;
}

// Median time of `action` in microseconds over `runs` runs.
double TimeUs(int runs, const std::function<void()>& action) {
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        action();
        t.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e3);
    }
    return Median(t);
}

void Report(const char* what, double value, const char* unit, const char* goal) {
    std::printf("%-52s %10.3f %-3s  (goal %s)\n", what, value, unit, goal);
}

// A plan of 1850 days with a weight on every day.
void FillLog(AppState& state) {
    WeightLog& log = state.log;
    log.StartMonth = 1; log.StartDay = 1; log.StartYear = 2020;
    const double goal = DayNumber(1, 1, 2020) + 1849;
    const Date g = DateOfDayNumber(goal);
    log.GoalMonth = g.month; log.GoalDay = g.day; log.GoalYear = g.year;
    log.StartWeight = 220; log.GoalWeight = 160;
    log.ComputePlanSpan();
    for (int d = 1; d <= 1850; ++d)
        log.Weights[static_cast<std::size_t>(d)] = 220.0 - 0.03 * d + 2.5 * std::sin(d / 9.0);
    state.doc.FileTitle = "BENCH";
}

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (argc >= 4 && QString(argv[1]) == "--child") return RunChild(argv[2], argv[3], argc, argv);

    QApplication app(argc, argv);
    QTemporaryDir dir;
    QFile::copy(QStringLiteral(PONDREL_DATA "/table.dat"), dir.filePath("table.dat"));
    const QString self = QCoreApplication::applicationFilePath();

    std::vector<double> minimal, withMenu, full;
    for (int i = 0; i < 9; ++i) {
        minimal.push_back(StartUpMs(self, "minimal", dir.path()));
        withMenu.push_back(StartUpMs(self, "minimal-menu", dir.path()));
        full.push_back(StartUpMs(self, "app", dir.path()));
    }
    const double m = Median(minimal), mm = Median(withMenu), a = Median(full);
    Report("start-up, minimal Qt window to first paint", m, "ms", "floor");
    Report("start-up, minimal window with a menu bar (fonts)", mm, "ms", "floor with text");
    Report("start-up, Pondrel to first painted main display", a, "ms", "<= 1.3 x floor");
    std::printf("%-52s %10.2f x\n", "start-up ratio to the minimal window", a / m);
    std::printf("%-52s %10.2f x\n", "start-up ratio to the window with a menu bar", a / mm);

    QuietDialogs dialogs;
    QtPrintTarget printer(dialogs, dir.path().toStdString());
    NoHelp help;
    AppEnvironment env{dir.path().toStdString(), 3, 15, 2021, dialogs, printer, help, [](int) {}};
    FrmWeight window(env);
    window.setGeometry(0, 0, 1920, 1080 + window.menuBar()->sizeHint().height());
    window.show();
    QCoreApplication::processEvents();
    CanvasWidget& canvas = window.Canvas();
    canvas.resize(1920, 1080);
    QCoreApplication::processEvents();
    FillLog(window.State());
    std::printf("canvas %d x %d\n", canvas.width(), canvas.height());

    auto fullPaint = [&] {
        canvas.RequestPaint();
        QCoreApplication::processEvents();
        canvas.FlushNow();
    };

    for (int code : {CmdWeightPlot, CmdGoalPlot}) {
        window.RunCommand(code);
        QCoreApplication::processEvents();
        Report(code == CmdWeightPlot ? "weight plot full paint, 1850 days" : "goal plot full paint, 1850 days",
               TimeUs(30, fullPaint) / 1000.0, "ms", "< 8 ms");
        if (auto* hsb = canvas.findChild<QScrollBar*>("hsbDate")) {
            int step = 0;
            Report("plot cursor move", TimeUs(200, [&] {
                       hsb->setValue(hsb->maximum() - 1 - (step++ % 50));
                       canvas.FlushNow();
                   }) / 1000.0, "ms", "< 2 ms");
        }
        if (auto* ok = canvas.findChild<QPushButton*>("plot_done_1")) ok->click();
        QCoreApplication::processEvents();
    }

    window.RunCommand(CmdEdit);
    QCoreApplication::processEvents();
    if (auto* wtext = canvas.findChild<QLineEdit*>("wtext")) {
        int step = 0;
        Report("editor selection move", TimeUs(200, [&] {
                   QTest::keyClick(wtext, (step++ % 2) ? Qt::Key_Up : Qt::Key_Down);
                   canvas.FlushNow();
                   QCoreApplication::processEvents();
               }) / 1000.0, "ms", "< 1 ms");
        Report("editor full list redraw", TimeUs(50, fullPaint) / 1000.0, "ms", "-");
        const QString pdf = dir.filePath("listing.pdf");
        printer.SetPdfOutput(pdf.toStdString());
        if (auto* print = canvas.findChild<QPushButton*>("edit_done_0"))
            Report("20-page listing printed to PDF", TimeUs(5, [&] { print->click(); }) / 1000.0, "ms",
                   "< 300 ms");
    }
    if (auto* ok = canvas.findChild<QPushButton*>("edit_done_1")) ok->click();
    QCoreApplication::processEvents();

    window.RunCommand(CmdAnalysis);
    QCoreApplication::processEvents();
    Report("analysis paint", TimeUs(50, fullPaint) / 1000.0, "ms", "-");
    if (auto* ok = canvas.findChild<QPushButton*>("anal_done_1")) ok->click();
    window.RunCommand(CmdChangeInfo);
    QCoreApplication::processEvents();
    if (auto* ok = canvas.findChild<QPushButton*>("new_done")) ok->click();
    QCoreApplication::processEvents();

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    Report("peak memory after every panel was opened", static_cast<double>(usage.ru_maxrss) / 1024.0, "MB",
           "< 80 MB");
    return 0;
}
