// Timing harness for pondrel-cli: import of a 100,000-row export, export of
// an 1850-day plan, and a 20-page listing printed to PDF next to the
// window's own print of the same plan. In-process figures are the command
// alone; process figures include starting the program. Prints figures;
// never fails. Runs offscreen unless a platform is set.
#include <QApplication>
#include <QDir>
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

#include <sys/wait.h>
#include <unistd.h>

#include "log/calendar.h"
#include "cli/cli.h"
#include "app/frm_weight.h"
#include "draw/qt_print_page.h"
#include "draw/user_dialogs.h"
#include "log/weight_file.h"

using namespace pondrel;

namespace {

class NoHelp : public HelpViewer {
public:
    void ShowContents(const std::string&) override {}
};

// Times each run on its own and takes the middle one, so a single slow run does not shift the
// figure. With an even count it is the upper of the two middle runs: 20 runs give t[10], the
// eleventh fastest. runs must be at least 1.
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

void Report(const char* what, double ms, const char* goal) { std::printf("%-58s %9.2f ms   %s\n", what, ms, goal); }

// Runs one command inside this process, with the program name in front as in argv. Its output
// lands in string streams, so no terminal is timed, and its standard input is empty. The error
// text is shown only when the status is not 0.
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

// Each run lasts from start to exit, with a wait of at most 60 s. The child inherits the
// environment, so the offscreen platform set in main applies to it too.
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
    log.StartMonth = 1;
    log.StartDay = 1;
    log.StartYear = 2020;
    const Date g = DateOfDayNumber(DayNumber(1, 1, 2020) + 1849);
    log.GoalMonth = g.month;
    log.GoalDay = g.day;
    log.GoalYear = g.year;
    log.StartWeight = 220;
    log.GoalWeight = 160;
    log.ComputePlanSpan();
    for (int d = 1; d <= 1850; ++d)
        log.Weights[static_cast<std::size_t>(d)] = std::round((220.0 - 0.03 * d + 2.5 * std::sin(d / 9.0)) * 100) / 100;
    return log;
}

// Ten years of a smart scale, 27 or 28 weighings a day, newest last.
std::string BenchExport(int rows) {
    std::string csv = "Date,\"Weight (kg)\",\"Fat mass (kg)\",Comments\n";
    // A row takes about 32 characters, so 48 a row leaves room and the string does not grow while
    // it is being timed or filled.
    csv.reserve(static_cast<std::size_t>(rows) * 48);
    const double first = DayNumber(1, 1, 2017);
    char line[96];
    for (int i = 0; i < rows; ++i) {
        // Spreads the rows evenly over 3653 days: with 100,000 rows, rows 0 to 27 fall on 1
        // January 2017 and row 28 on the next day. The dates reach well past both ends of the
        // 1850-day plan.
        const double day = first + std::floor(i * 3653.0 / rows);
        const Date d = DateOfDayNumber(day);
        // Steps 52 min 17 s a row and wraps at midnight. The product fits an int at 100,000 rows:
        // 99,999 * 3137 is 313,696,863.
        const int secs = (i * 3137) % 86400;
        std::snprintf(line, sizeof line, "%04d-%02d-%02d %02d:%02d:%02d,%.2f,%.1f,\n", d.year, d.month, d.day,
                      secs / 3600, secs / 60 % 60, secs % 60, 95.0 - i * 0.0001 + (i % 7) * 0.1, 25.0);
        csv += line;
    }
    return csv;
}

// One run of a program: wall time and peak resident memory, with TZ set to
// `zone` or (empty) unset, output to /dev/null. The peak is GNU time's: a
// child forked straight from this process would count this process's own
// pages as its peak.
struct Run {
    double ms = 0;
    double peakMb = 0;
};
Run Spawn(const std::vector<std::string>& program, const std::string& zone) {
    static const std::string peakFile = QDir::temp().filePath("pondrel_bench_peak").toStdString();
    std::vector<std::string> args{"/usr/bin/time", "-f", "%M", "-o", peakFile};
    const bool timed = access("/usr/bin/time", X_OK) == 0;
    if (!timed) args.clear();
    args.insert(args.end(), program.begin(), program.end());
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    QElapsedTimer t;
    t.start();
    const pid_t pid = fork();
    if (pid == 0) {
        if (zone.empty()) unsetenv("TZ");
        else setenv("TZ", zone.c_str(), 1);
        if (FILE* null = std::fopen("/dev/null", "w")) {
            dup2(fileno(null), 1);
            dup2(fileno(null), 2);
        }
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    Run r{static_cast<double>(t.nsecsElapsed()) / 1e6, -1};
    if (timed) {
        QFile f(QString::fromStdString(peakFile));
        // The figure is the last line (a failed command's status comes first).
        if (f.open(QIODevice::ReadOnly)) r.peakMb = f.readAll().trimmed().split('\n').last().toDouble() / 1024.0;
    }
    return r;
}

// Median time and largest peak of `runs` runs; `before` runs untimed first.
Run SpawnMedian(int runs, const std::vector<std::string>& args, const std::string& zone,
                const std::function<void()>& before = {}) {
    std::vector<double> t;
    double peak = 0;
    for (int i = 0; i < runs; ++i) {
        if (before) before();
        const Run r = Spawn(args, zone);
        t.push_back(r.ms);
        peak = std::max(peak, r.peakMb);
    }
    std::sort(t.begin(), t.end());
    return {t[t.size() / 2], peak};
}

// Compact rows: an ISO date and a weight, spread over five years; with
// `zoned`, a UTC time on each (converted to the local zone).
std::string CompactExport(int rows, bool zoned = false) {
    std::string csv = "date,weight_lb\n";
    csv.reserve(static_cast<std::size_t>(rows) * 16 + 16);
    const double first = DayNumber(1, 1, 2020);
    char line[48];
    for (int i = 0; i < rows; ++i) {
        const Date d = DateOfDayNumber(first + std::floor(i * 1850.0 / rows));
        // A million rows of one decimal would pass 16 MiB: whole pounds there.
        if (zoned)
            std::snprintf(line, sizeof line, "%04d-%02d-%02dT%02d:10Z,%.1f\n", d.year, d.month, d.day, i % 24,
                          180 + (i % 400) / 10.0);
        else if (rows >= 1000000)
            std::snprintf(line, sizeof line, "%04d-%02d-%02d,%d\n", d.year, d.month, d.day, 180 + i % 40);
        else std::snprintf(line, sizeof line, "%04d-%02d-%02d,%.1f\n", d.year, d.month, d.day, 180 + (i % 400) / 10.0);
        csv += line;
    }
    return csv;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    QFile f(QString::fromStdString(path));
    f.open(QIODevice::WriteOnly);
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// Import speed against Python's csv and float on the same files, whatever
// TZ, and peak memory against 4 x the input's size + 40 MB for inputs the
// program must bear.
void ImportSpeedAndMemory(const QTemporaryDir& dir) {
    const std::string plan = dir.filePath("compact.wyw").toStdString();
    const std::string target = dir.filePath("compact_target.wyw").toStdString();
    WeightLog log;
    log.StartMonth = 1;
    log.StartDay = 1;
    log.StartYear = 2020;
    log.GoalMonth = 12;
    log.GoalDay = 1;
    log.GoalYear = 2024;
    log.StartWeight = 220;
    log.GoalWeight = 180;
    log.ComputePlanSpan();
    MustWrite(plan, log);
    auto fresh = [&] {
        QFile::remove(QString::fromStdString(target));
        QFile::copy(QString::fromStdString(plan), QString::fromStdString(target));
    };
    const bool python = std::system("python3 -c '' > /dev/null 2>&1") == 0;
    std::printf("\nimport of compact rows (a process each run, median of 5; Python csv + float on the same file)\n");
    std::printf("%-10s %-18s %10s %10s %10s %8s   %s\n", "rows", "TZ", "import ms", "peak MB", "python ms", "ratio",
                "goal");
    for (int rows : {10000, 100000, 1000000, -100000}) {
        // -100000: the same rows with UTC times, which ask the zone rules.
        const bool zoned = rows < 0;
        rows = std::abs(rows);
        const std::string csv = dir.filePath(QString("compact_%1%2.csv").arg(rows).arg(zoned ? "z" : "")).toStdString();
        WriteFile(csv, CompactExport(rows, zoned));
        const double pyMs = python ? SpawnMedian(5, {"python3", PONDREL_BENCH_DIR "/csv_float_baseline.py", csv}, "").ms
                                   : 0;
        for (const char* zone : {"", "America/New_York", "Europe/Berlin"}) {
            const Run r = SpawnMedian(5, {PONDREL_CLI, "import", target, csv}, zone, fresh);
            std::printf("%-10s %-18s %10.1f %10.1f %10.1f %8.2f   %s\n",
                        (std::to_string(rows) + (zoned ? " UTC" : "")).c_str(), *zone ? zone : "(unset)", r.ms,
                        r.peakMb, pyMs, pyMs > 0 ? r.ms / pyMs : 0.0,
                        rows == 100000 ? "<= 150 ms and <= 1.5 x python" : "<= 1.5 x python");
        }
    }

    std::printf("\npeak memory of an import (a process each; goal: <= 4 x input + 40 MB)\n");
    struct Input {
        const char* what;
        std::string bytes;
    };
    std::vector<Input> inputs;
    inputs.push_back({"16 MiB of commas", std::string((16u << 20) - 1, ',')});
    inputs.push_back({"one million compact rows", CompactExport(1000000)});
    {
        std::string h;
        for (int i = 0; i < 500000; ++i) h += "date,weight_lb\n";
        inputs.push_back({"500,000 repeated header lines", h});
    }
    {
        std::string j = "[";
        for (int i = 0; j.size() < (16u << 20) - 100; ++i) {
            char rec[128];
            std::snprintf(rec, sizeof rec, "%s{\"date\":\"03/%02d/24\",\"time\":\"06:58:10\",\"weight\":%.1f}",
                          i ? "," : "", 1 + i % 28, 180 + i % 30 / 10.0);
            j += rec;
        }
        inputs.push_back({"16 MiB of JSON records", j + "]"});
    }
    inputs.push_back({"one 16 MiB quoted cell",
                      "date,weight_lb,note\n2024-03-01,180,\"" + std::string((16u << 20) - 64, 'x') + "\"\n"});
    inputs.push_back({"16 MiB of one-field lines", std::string((16u << 20) - 1, '\n')});
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const std::string path = dir.filePath(QString("memory_%1.csv").arg(i)).toStdString();
        WriteFile(path, inputs[i].bytes);
        const double mb = static_cast<double>(inputs[i].bytes.size()) / 1e6;
        const Run r = SpawnMedian(1, {PONDREL_CLI, "import", target, path, "--skip-bad"}, "", fresh);
        std::printf("%-34s %8.1f MB in  %8.1f MB peak  limit %6.1f MB  %s\n", inputs[i].what, mb, r.peakMb, 4 * mb + 40,
                    r.peakMb <= 4 * mb + 40 ? "within" : "OVER");
    }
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
    Report("import, 100,000 rows into an 1850-day plan (in-process)",
           MedianMs(5,
                    [&] {
                        MustWrite(target, empty);
                        Cli({"import", target, csv});
                    }),
           "<= 300 ms");
    Report("import, the same as a process (--dry-run)",
           ProcessMs({"import", "--dry-run", QString::fromStdString(target), QString::fromStdString(csv)}), "");

    const std::string out = dir.filePath("out.csv").toStdString();
    Report("export, 1850-day plan to standard output (in-process)",
           MedianMs(20,
                    [&] {
                        Cli({"export", plan});
                    }),
           "<= 10 ms");
    Report("export, the same to a file (safe writer: fsync, rename)",
           MedianMs(20,
                    [&] {
                        Cli({"export", plan, "-o", out});
                    }),
           "");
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
    const double processMs = ProcessMs(
        {"print", QString::fromStdString(plan), "--listing", "-o", QString::fromStdString(pdf)});
    Report("print --listing, the same as a process", processMs, "");
    std::printf("%-58s %9.2f x\n", "print --listing process ratio to the window", processMs / windowMs);

    ImportSpeedAndMemory(dir);
    return 0;
}
