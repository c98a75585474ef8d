// Timing harness for the window. Prints one figure a line as
//   label <TAB> value <TAB> unit
// so that scripts/bench.sh can set the runs on two platforms side by side.
// Never fails. Runs offscreen unless a platform is set.
//
//   bench_window                 every figure below
//   bench_window --startup       the start-up figures only
//   bench_window --panels        the panel figures only (no start-up, no memory)
//   bench_window --editor [W H]  the editor figures only (at 1920 x 1080 or W x H)
//   bench_window --first         the first opening of each panel, the weight
//                                plot's full paint and its opening against the
//                                paint in pairs only (quick; under callgrind,
//                                --toggle-collect='*CountedOpen*' counts the weight
//                                plot's first opening, '*CountedLaterOpen*' its second,
//                                '*CountedPaint*' its paints)
//   bench_window --analysis      the analysis paint at both sizes only
//   bench_window --child K DIR   one start-up (K = app or bare), then a normal exit
//   bench_window --memory W H    peak memory of ordinary use: every panel, help,
//                                About, a print through the real message box and
//                                file dialog, the editor scrolled through the plan
//   bench_window --serve KIND W H  a window for bench/key_probe to send keys to,
//                                "ready" on stdout once it is up (KIND: trivial,
//                                editor, editor-scroll, weight-plot, goal-plot,
//                                openings: F9 opens the weight plot, F8 paints it
//                                in full, F10 closes it)
//   bench_window --show K DIR    a window as main.cpp makes it (K = app or bare),
//                                left up until closed (key_probe --startup)
//
// Start-up is a whole process, exec to first painted window to the end of a
// normal exit, Pondrel against a bare QMainWindow made the same way. The
// panels run at 1920 x 1080 with a plan of 1850 days, a weight on each.
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "app/about_box.h"
#include "log/calendar.h"
#include "app/frm_weight.h"
#include "app/help_viewer.h"
#include "app/qt_dialogs.h"
#include "draw/qt_print_page.h"
#include "draw/user_dialogs.h"

using namespace pondrel;

namespace {

class NoHelp : public HelpViewer {
public:
    void ShowContents(const std::string&) override {}
};

// Says "painted" once the watched widget has finished its first paint, then
// ends the event loop: the process goes on to a normal exit.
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
                    QCoreApplication::quit();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool seen_ = false;
};

// The child of a start-up run, made as main.cpp makes the program.
// Left up (stay) it runs until its window is closed.
int RunChild(const QString& kind, const QString& startDir, int argc, char** argv, bool stay = false) {
    QApplication app(argc, argv);
    FirstPaint watcher;
    if (kind == "bare") {
        QMainWindow window;
        if (!stay) window.installEventFilter(&watcher);
        window.showMaximized();
        return QApplication::exec();
    }
    QtDialogs dialogs(nullptr);
    QtPrintTarget printer(dialogs, startDir.toStdString());
    HelpWindow help;
    AppEnvironment env{
        startDir.toStdString(), 3, 15, 1996, dialogs, printer, help, [](int s) { QCoreApplication::exit(s); }};
    FrmWeight window(std::move(env));
    if (!stay) window.Canvas().installEventFilter(&watcher);
    window.showMaximized();
    return QApplication::exec();
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct StartUp {
    double painted = 0, ended = 0;  // ms from exec
};

StartUp StartUpOnce(const QString& self, const QString& kind, const QString& dir) {
    QProcess child;
    QElapsedTimer timer;
    timer.start();
    child.start(self, {"--child", kind, dir});
    child.waitForReadyRead(20000);
    StartUp s;
    s.painted = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    child.waitForFinished(20000);
    s.ended = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    return s;
}

// Median time of `action` in milliseconds over `runs` runs.
double TimeMs(int runs, const std::function<void()>& action) {
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        action();
        t.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    return Median(t);
}

void Report(const std::string& what, double value, const char* unit) {
    std::printf("%s\t%.3f\t%s\n", what.c_str(), value, unit);
    std::fflush(stdout);
}

// The resident high-water mark of this process image. (getrusage's figure
// would carry over the parent's from before the exec.)
double PeakMb() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// A plan of 1850 days with a weight on every day. The file information
// panel's OK refuses a plan that long (its controls would stay up over every
// later panel): it runs with a plan a few days shorter.
constexpr int kBenchDays = 1850, kFileInfoDays = 1844;
void FillLog(AppState& state, int days = kBenchDays) {
    WeightLog& log = state.log;
    log.Weights.fill(0);
    log.StartMonth = 1;
    log.StartDay = 1;
    log.StartYear = 2020;
    const double goal = DayNumber(1, 1, 2020) + days - 1;
    const Date g = DateOfDayNumber(goal);
    log.GoalMonth = g.month;
    log.GoalDay = g.day;
    log.GoalYear = g.year;
    log.StartWeight = 220;
    log.GoalWeight = 160;
    log.ComputePlanSpan();
    for (int d = 1; d <= days; ++d)
        log.Weights[static_cast<std::size_t>(d)] = 220.0 - 0.03 * d + 2.5 * std::sin(d / 9.0);
    state.doc.FileTitle = "BENCH";
}

// The window with the bench plan, its canvas at `width` x `height`.
class Rig {
public:
    // With `real`, the program's own dialogs (a print then asks).
    Rig(const QString& dir, int width, int height, bool real = false)
        : realDialogs(nullptr),
          dialogs(real ? static_cast<UserDialogs&>(realDialogs) : quietDialogs),
          printer(dialogs, dir.toStdString()),
          window(AppEnvironment{dir.toStdString(), 3, 15, 2021, dialogs, printer, help, [](int) {}}) {
        window.setGeometry(0, 0, width, height + window.menuBar()->sizeHint().height());
        window.show();
        Settle();
        canvas().resize(width, height);
        Settle();
        FillLog(window.State());
    }
    CanvasWidget& canvas() { return window.Canvas(); }
    template <class T>
    T* Find(const char* name) {
        return canvas().findChild<T*>(name);
    }
    // Runs what is queued and puts what was drawn on the screen.
    void Settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            canvas().FlushNow();
        }
    }
    void Open(int code) {
        // A few microseconds, against milliseconds for an opening.
        const int days = code == CmdChangeInfo ? kFileInfoDays : kBenchDays;
        if (window.State().log.DayCount != days) FillLog(window.State(), days);
        window.RunCommand(code);
        Settle();
    }
    void Close(const char* okName) {
        if (auto* ok = Find<QPushButton>(okName)) ok->click();
        Settle();
    }
    // Draws the panel again and puts it on the screen, as Open does: the
    // copy into the window's picture comes in the update after the drawing,
    // and would otherwise be timed in whatever step runs next.
    void FullPaint() {
        canvas().RequestPaint();
        Settle();
    }
    void Key(QWidget* target, Qt::Key key) {
        QTest::keyClick(target, key);
        canvas().FlushNow();
        QCoreApplication::processEvents();
    }

    QuietDialogs quietDialogs;
    QtDialogs realDialogs;
    UserDialogs& dialogs;
    QtPrintTarget printer;
    NoHelp help;
    FrmWeight window;
};

struct PanelSpec {
    const char* name;
    int code;
    const char* ok;
};
const PanelSpec kPanels[] = {{"file info", CmdChangeInfo, "new_done"},
                             {"editor", CmdEdit, "edit_done_1"},
                             {"weight plot", CmdWeightPlot, "plot_done_1"},
                             {"goal plot", CmdGoalPlot, "plot_done_1"},
                             {"analysis", CmdAnalysis, "anal_done_1"}};

void StartUpFigures(const QString& self, const QString& dir) {
    std::vector<double> barePaint, bareEnd, appPaint, appEnd;
    for (int i = 0; i < 15; ++i) {
        const StartUp b = StartUpOnce(self, "bare", dir), a = StartUpOnce(self, "app", dir);
        barePaint.push_back(b.painted);
        bareEnd.push_back(b.ended);
        appPaint.push_back(a.painted);
        appEnd.push_back(a.ended);
    }
    Report("start-up, bare QMainWindow: exec to first paint", Median(barePaint), "ms");
    Report("start-up, Pondrel: exec to first painted main display", Median(appPaint), "ms");
    Report("start-up, bare QMainWindow: whole process", Median(bareEnd), "ms");
    Report("start-up, Pondrel: whole process", Median(appEnd), "ms");
    Report("start-up ratio, first paint (15 runs)", Median(appPaint) / Median(barePaint), "x");
    Report("start-up ratio, whole process (15 runs)", Median(appEnd) / Median(bareEnd), "x");
}

// The editor's moves, its full redraw and its printout.
void EditorFigures(Rig& rig, const QString& dir) {
    rig.Open(CmdEdit);
    if (auto* wtext = rig.Find<QLineEdit>("wtext")) {
        int step = 0;
        Report("editor move within the shown rows",
               TimeMs(200, [&] { rig.Key(wtext, (step++ % 2) ? Qt::Key_Up : Qt::Key_Down); }), "ms");
        for (int i = 0; i < 20; ++i) rig.Key(wtext, Qt::Key_Down);  // on the last shown row
        Report("editor move that scrolls the list", TimeMs(200, [&] { rig.Key(wtext, Qt::Key_Down); }), "ms");
        step = 0;
        Report("editor PageUp / PageDown",
               TimeMs(100, [&] { rig.Key(wtext, (step++ % 2) ? Qt::Key_PageUp : Qt::Key_PageDown); }), "ms");
        Report("editor full list redraw", TimeMs(30, [&] { rig.FullPaint(); }), "ms");
        const QString pdf = QDir(dir).filePath("listing.pdf");
        rig.printer.SetPdfOutput(pdf.toStdString());
        if (auto* print = rig.Find<QPushButton>("edit_done_0"))
            Report("20-page listing printed to PDF", TimeMs(5, [&] { print->click(); }), "ms");
    }
    rig.Close("edit_done_1");
}

// Out of line, so that a profiler can count them alone by their names: the
// weight plot's first opening and its full paint.
[[gnu::noinline]] void CountedOpen(Rig& rig) { rig.Open(CmdWeightPlot); }
[[gnu::noinline]] void CountedLaterOpen(Rig& rig, int code) { rig.Open(code); }
[[gnu::noinline]] void CountedPaint(Rig& rig) { rig.FullPaint(); }

void FirstOpenings(Rig& rig) {
    for (const PanelSpec& p : kPanels) {
        const double open = TimeMs(1, [&] { p.code == CmdWeightPlot ? CountedOpen(rig) : rig.Open(p.code); });
        Report(std::string("open ") + p.name + ", first", open, "ms");
        // One pair only: there is one first opening in a process.
        if (p.code == CmdWeightPlot)
            Report("open weight plot, first, to the full paint after it", open / TimeMs(1, [&] { rig.FullPaint(); }),
                   "x");
        Report(std::string("close ") + p.name + ", first", TimeMs(1, [&] { rig.Close(p.ok); }), "ms");
    }
}

void AnalysisFigures(Rig& rig);

// The weight plot's later opening against a full paint right after it, run
// in pairs so that both see the machine in the same moment: the median of the
// pairs' ratios. (Medians of separate runs drift apart on a shared machine.)
void OpeningAgainstPaint(Rig& rig) {
    std::vector<double> ratio;
    for (int i = 0; i < 40; ++i) {
        const double open = TimeMs(1, [&] { rig.Open(CmdWeightPlot); });
        const double paint = TimeMs(1, [&] { rig.FullPaint(); });
        rig.Close("plot_done_1");
        ratio.push_back(open / paint);
    }
    Report("open weight plot, later, to its full paint (40 pairs)", Median(ratio), "x");
    // Qt asks the display where the pointer is for each control a panel
    // shows (the weight plot shows three), to send enter and leave events: a
    // round trip that a paint does not make.
    Report("one pointer query (QCursor::pos), a round trip to the display", TimeMs(200, [] { (void)QCursor::pos(); }),
           "ms");
}

void PanelFigures(const QString& dir) {
    Rig rig(dir, 1920, 1080);
    FirstOpenings(rig);
    for (const PanelSpec& p : kPanels) {
        std::vector<double> open, close;
        for (int i = 0; i < 15; ++i) {
            open.push_back(TimeMs(1, [&] { rig.Open(p.code); }));
            close.push_back(TimeMs(1, [&] { rig.Close(p.ok); }));
        }
        Report(std::string("open ") + p.name + ", later", Median(open), "ms");
        Report(std::string("close ") + p.name + ", later", Median(close), "ms");
    }

    OpeningAgainstPaint(rig);

    for (int code : {CmdWeightPlot, CmdGoalPlot}) {
        const std::string name = code == CmdWeightPlot ? "weight plot" : "goal plot";
        rig.Open(code);
        Report(name + " full paint", TimeMs(30, [&] { rig.FullPaint(); }), "ms");
        if (auto* hsb = rig.Find<QScrollBar>("hsbDate")) {
            int step = 0;
            Report(name + " cursor move",
                   TimeMs(200,
                          [&] {
                              hsb->setValue(hsb->maximum() - 1 - (step++ % 50));
                              rig.canvas().FlushNow();
                          }),
                   "ms");
            step = 0;
            Report(name + " PageUp / PageDown",
                   TimeMs(100, [&] { rig.Key(hsb, (step++ % 2) ? Qt::Key_PageDown : Qt::Key_PageUp); }), "ms");
        }
        rig.Close("plot_done_1");
    }

    EditorFigures(rig, dir);

    AnalysisFigures(rig);
}

// The analysis painted at 1920 x 1080 and at 3840 x 2160, and their ratio.
// The two sizes are timed in turn, a pair at a time, and the ratio is the
// median of the pairs': a shared machine's speed drifts between two runs of
// thirty paints, and the ratio drifted with it.
void AnalysisFigures(Rig& rig) {
    const QSize small = rig.window.size();
    const QSize big(3840, small.height() + 2160 - rig.canvas().height());
    rig.Open(CmdAnalysis);
    auto paintsAt = [&](QSize size) {
        if (rig.window.size() != size) {
            rig.window.resize(size);
            QTest::qWait(30);  // the window manager's answer, before the timing
            rig.Settle();
        }
        for (int i = 0; i < 3; ++i) rig.FullPaint();  // warm again after the resize
        return TimeMs(5, [&] { rig.FullPaint(); });
    };
    std::vector<double> smallPaint, bigPaint, ratio;
    QSize bigCanvas;
    for (int i = 0; i < 12; ++i) {
        smallPaint.push_back(paintsAt(small));
        bigPaint.push_back(paintsAt(big));
        bigCanvas = rig.canvas().size();
        ratio.push_back(bigPaint.back() / smallPaint.back());
    }
    Report("analysis paint, 1920 x 1080", Median(smallPaint), "ms");
    Report("analysis paint, " + std::to_string(bigCanvas.width()) + " x " + std::to_string(bigCanvas.height()),
           Median(bigPaint), "ms");
    Report("analysis paint ratio, 3840 x 2160 to 1920 x 1080 (12 pairs)", Median(ratio), "x");
    rig.Close("anal_done_1");
}

// Answers the program's real message boxes and file dialogs as a user
// would: OK, and a file name in the save dialog.
class Answerer : public QObject {
public:
    explicit Answerer(QString file) : file_(std::move(file)) {
        connect(&timer_, &QTimer::timeout, this, [this] { Answer(); });
        timer_.start(20);
    }
    int answered = 0;

private:
    void Answer() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            QAbstractButton* ok = box->button(QMessageBox::Ok);
            if (ok == nullptr) ok = box->button(QMessageBox::Yes);
            if (ok != nullptr) ok->click();
            else box->accept();
            ++answered;
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            dialog->selectFile(file_);
            QMetaObject::invokeMethod(dialog, "accept");
            ++answered;
        }
    }
    QString file_;
    QTimer timer_;
};

// Ordinary use, then the peak resident memory of the process: every panel,
// the help window, the About box, a print through the real message box and
// file dialog, the editor scrolled day by day through the whole plan.
int MemoryRun(int width, int height, int argc, char** argv) {
    QApplication app(argc, argv);
    // PONDREL_BENCH_STAGES=1: the peak after each step, on stderr.
    const bool stages = qEnvironmentVariableIsSet("PONDREL_BENCH_STAGES");
    const auto stage = [stages](const char* what) {
        if (stages) std::fprintf(stderr, "%-12s %.1f MB\n", what, PeakMb());
    };
    QTemporaryDir dir;
    QFile::copy(QStringLiteral(PONDREL_DATA "/table.dat"), dir.filePath("table.dat"));
    QFile::copy(QStringLiteral(PONDREL_DATA "/weight.hlp"), dir.filePath("weight.hlp"));
    Rig rig(dir.path(), width, height, true);
    stage("window");
    for (const PanelSpec& p : kPanels) {
        rig.Open(p.code);
        rig.Close(p.ok);
        stage(p.name);
    }
    HelpWindow help;
    help.ShowContents(QDir(dir.path()).filePath("weight.hlp").toStdString());
    QCoreApplication::processEvents();
    rig.window.About().show();
    QCoreApplication::processEvents();
    rig.window.About().hide();
    stage("help, About");
    Answerer answerer(QDir(dir.path()).filePath("plot.pdf"));
    rig.Open(CmdWeightPlot);
    if (auto* print = rig.Find<QPushButton>("plot_done_0")) print->click();
    rig.Settle();
    rig.Close("plot_done_1");
    stage("print");
    rig.Open(CmdEdit);
    if (auto* wtext = rig.Find<QLineEdit>("wtext"))
        for (int day = 1; day < kBenchDays; ++day) rig.Key(wtext, Qt::Key_Down);
    rig.Close("edit_done_1");
    stage("editor plan");
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    if (!QFile::exists(QDir(dir.path()).filePath("plot.pdf")) || answerer.answered < 1)
        std::fprintf(stderr, "the print did not reach its file (%d dialogs answered)\n", answerer.answered);
    else std::fprintf(stderr, "printed through %d real dialogs\n", answerer.answered);
    Report("peak memory, ordinary use (every panel, help, About, a real print, the editor through the plan), " + size,
           PeakMb(), "MB");
    return 0;
}

// A window that repaints a 100 x 20 strip for each key: what a key costs a
// Qt window that does next to nothing.
class Strip : public QWidget {
protected:
    void keyPressEvent(QKeyEvent*) override {
        on_ = !on_;
        update(QRect(20, 20, 100, 20));
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.fillRect(QRect(20, 20, 100, 20), on_ ? Qt::darkBlue : Qt::lightGray);
    }

private:
    bool on_ = false;
};

// A window for key_probe: up, its panel shown, then "ready" on stdout.
int Serve(const QString& kind, int width, int height, int argc, char** argv) {
    QApplication app(argc, argv);
    auto ready = [] {
        std::printf("ready\n");
        std::fflush(stdout);
    };
    if (kind == "trivial") {
        QMainWindow window;
        auto* strip = new Strip;
        strip->setFocusPolicy(Qt::StrongFocus);
        window.setCentralWidget(strip);
        window.setGeometry(0, 0, width, height);
        window.show();
        strip->setFocus();
        QTimer::singleShot(300, ready);
        return QApplication::exec();
    }
    QTemporaryDir dir;
    QFile::copy(QStringLiteral(PONDREL_DATA "/table.dat"), dir.filePath("table.dat"));
    Rig rig(dir.path(), width, height);
    if (kind == "editor" || kind == "editor-scroll") {
        rig.Open(CmdEdit);
        auto* wtext = rig.Find<QLineEdit>("wtext");
        if (wtext == nullptr) return 0;
        // On the last shown row, each Down scrolls the list.
        if (kind == "editor-scroll")
            for (int i = 0; i < 20; ++i) rig.Key(wtext, Qt::Key_Down);
        wtext->setFocus();
    } else if (kind == "weight-plot" || kind == "goal-plot") {
        rig.Open(kind == "weight-plot" ? CmdWeightPlot : CmdGoalPlot);
        if (auto* hsb = rig.Find<QScrollBar>("hsbDate")) {
            hsb->setValue(hsb->maximum() / 2);
            hsb->setFocus();
        }
    } else if (kind == "openings") {
        auto* open = new QShortcut(QKeySequence(Qt::Key_F9), &rig.window);
        QObject::connect(open, &QShortcut::activated, [&rig] {
            if (rig.window.State().CurrentView == -1) rig.window.RunCommand(CmdWeightPlot);
        });
        auto* paint = new QShortcut(QKeySequence(Qt::Key_F8), &rig.window);
        QObject::connect(paint, &QShortcut::activated, [&rig] { rig.canvas().RequestPaint(); });
        auto* close = new QShortcut(QKeySequence(Qt::Key_F10), &rig.window);
        QObject::connect(close, &QShortcut::activated, [&rig] {
            if (auto* ok = rig.Find<QPushButton>("plot_done_1"); ok && ok->isVisible()) ok->click();
        });
        for (QShortcut* s : {open, paint, close}) s->setContext(Qt::ApplicationShortcut);
        rig.Open(CmdWeightPlot);  // the first opening is not the one measured
        rig.Close("plot_done_1");
    }
    QTimer::singleShot(300, ready);
    return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (argc >= 4 && QString(argv[1]) == "--child") return RunChild(argv[2], argv[3], argc, argv);
    if (argc >= 4 && QString(argv[1]) == "--show") return RunChild(argv[2], argv[3], argc, argv, true);
    if (argc >= 4 && QString(argv[1]) == "--memory")
        return MemoryRun(std::atoi(argv[2]), std::atoi(argv[3]), argc, argv);
    if (argc >= 5 && QString(argv[1]) == "--serve")
        return Serve(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), argc, argv);

    QTemporaryDir dir;
    QFile::copy(QStringLiteral(PONDREL_DATA "/table.dat"), dir.filePath("table.dat"));
    QApplication app(argc, argv);
    if (argc >= 2 && QString(argv[1]) == "--editor") {
        // Optionally at another size: --editor W H.
        Rig rig(dir.path(), argc >= 4 ? std::atoi(argv[2]) : 1920, argc >= 4 ? std::atoi(argv[3]) : 1080);
        EditorFigures(rig, dir.path());
        return 0;
    }
    if (argc >= 2 && QString(argv[1]) == "--analysis") {
        Rig rig(dir.path(), 1920, 1080);
        AnalysisFigures(rig);
        return 0;
    }
    if (argc >= 2 && QString(argv[1]) == "--first") {
        Rig rig(dir.path(), 1920, 1080);
        FirstOpenings(rig);
        CountedLaterOpen(rig, CmdWeightPlot);
        Report("weight plot full paint", TimeMs(30, [&] { CountedPaint(rig); }), "ms");
        rig.Close("plot_done_1");
        OpeningAgainstPaint(rig);
        return 0;
    }
    const bool panelsOnly = argc >= 2 && QString(argv[1]) == "--panels";
    if (!panelsOnly) StartUpFigures(QCoreApplication::applicationFilePath(), dir.path());
    if (argc >= 2 && QString(argv[1]) == "--startup") return 0;
    PanelFigures(dir.path());
    if (panelsOnly) return 0;
    // Memory is a process's peak, so each size gets a process of its own.
    for (const char* size : {"1920 1080", "3840 2160"}) {
        QProcess child;
        const QStringList wh = QString(size).split(' ');
        child.start(QCoreApplication::applicationFilePath(), {"--memory", wh[0], wh[1]});
        child.waitForFinished(60000);
        std::fputs(child.readAllStandardOutput().constData(), stdout);
    }
    return 0;
}
