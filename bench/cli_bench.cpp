// Timing harness for pondrel-cli: import of a 100,000-row export, export of
// an 1850-day plan, and a 20-page listing printed to PDF next to the
// window's own print of the same plan. In-process figures are the command
// alone; process figures include starting the program. Prints figures;
// never fails. Runs offscreen unless a platform is set.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <vector>

#include "calendar.h"
#include "cli.h"
#include "frm_weight.h"
#include "qt_print_page.h"
#include "user_dialogs.h"
#include "weight_file.h"

using namespace pondrel;

namespace {

class NoHelp : public HelpViewer {
public:
    void ShowContents(const std::string&) override {}
};

double MedianMs(int runs, const std::function<void()>& f) {
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer e;
        e.start();
        f();
        t.push_back(static_cast<double>(e.nsecsElapsed()) / 1e6);
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

void Report(const char* what, double ms, const char* goal) {
    std::printf("%-58s %9.2f ms   %s\n", what, ms, goal);
}

int Cli(const std::vector<std::string>& args) {
    std::istringstream in;
    std::ostringstream out, err;
    cli::CliIo io{in, out, err};
    QStringList list{"pondrel-cli"};
    for (const auto& a : args) list << QString::fromStdString(a);
    const int status = cli::RunCli(list, io);
    if (status != 0) std::fprintf(stderr, "%s", err.str().c_str());
    return status;
}

double ProcessMs(const QStringList& args) {
    return MedianMs(5, [&] {
        QProcess p;
        p.start(PONDREL_CLI, args);
        p.waitForFinished(60000);
    });
}

// 1850 plan days from 1 January 2020, a weight on every day.
// The plans the figures are measured on must be there: a failed write would
// time a run that reads nothing.
void MustWrite(const std::string& path, WeightLog& log) {
    if (const FileResult r = WriteWeightFile(path, log); !r) {
        std::fprintf(stderr, "%s\n", r.error.c_str());
        std::exit(1);
    }
}

WeightLog BenchPlan() {
    WeightLog log;
    log.StartMonth = 1; log.StartDay = 1; log.StartYear = 2020;
    const Date g = DateOfDayNumber(DayNumber(1, 1, 2020) + 1849);
    log.GoalMonth = g.month; log.GoalDay = g.day; log.GoalYear = g.year;
    log.StartWeight = 220; log.GoalWeight = 160;
    log.ComputePlanSpan();
    for (int d = 1; d <= 1850; ++d)
        log.Weights[static_cast<std::size_t>(d)] = std::round((220.0 - 0.03 * d + 2.5 * std::sin(d / 9.0)) * 100) / 100;
    return log;
}

// Ten years of a smart scale, 27 or 28 weighings a day, newest last.
std::string BenchExport(int rows) {
    std::string csv = "Date,\"Weight (kg)\",\"Fat mass (kg)\",Comments\n";
    csv.reserve(static_cast<std::size_t>(rows) * 48);
    const double first = DayNumber(1, 1, 2017);
    char line[96];
    for (int i = 0; i < rows; ++i) {
        const double day = first + std::floor(i * 3653.0 / rows);
        const Date d = DateOfDayNumber(day);
        const int secs = (i * 3137) % 86400;
        std::snprintf(line, sizeof line, "%04d-%02d-%02d %02d:%02d:%02d,%.2f,%.1f,\n", d.year, d.month, d.day,
                      secs / 3600, secs / 60 % 60, secs % 60, 95.0 - i * 0.0001 + (i % 7) * 0.1, 25.0);
        csv += line;
    }
    return csv;
}

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QFile::copy(PONDREL_DATA "/table.dat", dir.filePath("table.dat"));
    const std::string plan = dir.filePath("BENCH.wyw").toStdString();
    WeightLog log = BenchPlan();
    MustWrite(plan, log);

    // Import: a plan copy per run so every run stores the same days.
    const std::string csv = dir.filePath("export.csv").toStdString();
    {
        QFile f(QString::fromStdString(csv));
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray::fromStdString(BenchExport(100000)));
    }
    WeightLog empty = log;
    empty.Weights.fill(0);
    const std::string target = dir.filePath("target.wyw").toStdString();
    Report("import, 100,000 rows into an 1850-day plan (in-process)", MedianMs(5, [&] {
               MustWrite(target, empty);
               Cli({"import", target, csv});
           }), "<= 300 ms");
    Report("import, the same as a process (--dry-run)", ProcessMs({"import", "--dry-run", QString::fromStdString(target),
                                                       QString::fromStdString(csv)}), "");

    const std::string out = dir.filePath("out.csv").toStdString();
    Report("export, 1850-day plan to standard output (in-process)",
           MedianMs(20, [&] { Cli({"export", plan}); }), "<= 10 ms");
    Report("export, the same to a file (safe writer: fsync, rename)",
           MedianMs(20, [&] { Cli({"export", plan, "-o", out}); }), "");
    Report("export, the same as a process",
           ProcessMs({"export", QString::fromStdString(plan), "-o", QString::fromStdString(out)}), "");

    // The window's own figure: the editor's Print into a PDF file.
    QuietDialogs dialogs;
    QtPrintTarget printer(dialogs, dir.path().toStdString());
    NoHelp help;
    FrmWeight window(AppEnvironment{dir.path().toStdString(), 3, 15, 2021, dialogs, printer, help, [](int) {}});
    window.show();
    QCoreApplication::processEvents();
    window.State().log = log;
    window.State().doc.FileTitle = "BENCH";
    window.RunCommand(CmdEdit);
    QCoreApplication::processEvents();
    const QString windowPdf = dir.filePath("window.pdf");
    printer.SetPdfOutput(windowPdf.toStdString());
    double windowMs = 0;
    if (auto* print = window.Canvas().findChild<QPushButton*>("edit_done_0"))
        windowMs = MedianMs(5, [&] { print->click(); });
    Report("window: 20-page listing printed to PDF", windowMs, "");
    const std::string pdf = dir.filePath("cli.pdf").toStdString();
    const double cliMs = MedianMs(5, [&] { Cli({"print", plan, "--listing", "-o", pdf}); });
    Report("print --listing, 20 pages to PDF (in-process)", cliMs, "<= 1.5 x window");
    std::printf("%-58s %9.2f x\n", "print --listing ratio to the window", cliMs / windowMs);
    const double processMs =
        ProcessMs({"print", QString::fromStdString(plan), "--listing", "-o", QString::fromStdString(pdf)});
    Report("print --listing, the same as a process", processMs, "");
    std::printf("%-58s %9.2f x\n", "print --listing process ratio to the window", processMs / windowMs);
    return 0;
}
