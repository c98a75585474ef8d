// pondrel-cli print and report against the window: the same plan opened in
// the real window and printed with its Print buttons gives, page for page
// and line for line, what the command prints.
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "cli/cli_common.h"
#include "cli_run.h"
#include "app/frm_weight.h"
#include "draw/print_job.h"
#include "cli/printouts.h"
#include "recording_print_page.h"
#include "scripted_dialogs.h"
#include "log/weight_file.h"

namespace pondrel {
namespace {

using testing::CliFixture;
using testing::CliRun;
using testing::RunCliWith;

// The window's environment needs a help viewer; this one does nothing, so no help opens during a
// test.
struct NoHelp : HelpViewer {
    void ShowContents(const std::string&) override {}
};

class CliPrintTest : public ::testing::Test {
protected:
    // Leaves a plan with five recorded days: the first import gives 1, 4 and 5 March, 2 March
    // keeps the 199 lb it had, and the second import, run without --replace, adds only 15 March
    // because 1 and 2 March are already taken. The report test counts on these five.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The window gets this folder as its own, so the table has to lie beside the plan;
        // CliPrint loads the same table from its source folder.
        ASSERT_TRUE(QFile::copy(PONDREL_DATA "/table.dat", dir.filePath("table.dat")));
        plan = dir.filePath("DIET.wyw").toStdString();
        ASSERT_TRUE(
            QFile::copy(QString::fromStdString(CliFixture("plan_march_june_2024.wyw")), QString::fromStdString(plan)));
        ASSERT_EQ(RunCliWith({"import", plan, CliFixture("smart_scale_kg_newest_first.csv"), "--replace"}).status, 0);
        ASSERT_EQ(RunCliWith({"import", plan, CliFixture("spreadsheet_us_bom_crlf.csv")}).status, 0);
    }

    // The window's printout: open the plan, open the panel, press Print.
    testing::RecordingPrintPage WindowPrint(int command, const char* printButton) {
        testing::ScriptedDialogs dialogs;
        testing::RecordingPrintTarget printer;
        NoHelp help;
        FrmWeight w(AppEnvironment{dir.path().toStdString(), 3, 10, 2024, dialogs, printer, help, [](int) {}});
        w.show();
        // The scripted answer has to be in place before CmdOpen runs, as the open dialog is
        // answered from this list.
        dialogs.openNames = {plan};
        w.RunCommand(CmdOpen);
        EXPECT_EQ(w.State().doc.FileTitle, "DIET");
        w.RunCommand(command);
        QCoreApplication::processEvents();
        // Set only now, after the plan and panel are open, so that the answer is there for the
        // dialog that the Print button leads to.
        dialogs.answers = {IdOk};
        auto* print = w.findChild<QPushButton*>(printButton);
        // EXPECT and a test for null instead of ASSERT, which cannot be used in a function that
        // returns a value.
        EXPECT_NE(print, nullptr);
        if (print) QTest::mouseClick(print, Qt::LeftButton);
        EXPECT_EQ(printer.jobs.size(), 1u);
        return printer.jobs.empty() ? testing::RecordingPrintPage{} : printer.jobs.back();
    }

    // The command's printout on the same recording page.
    testing::RecordingPrintPage CliPrint(cli::Printout kind, std::string& name) {
        // Goes in below the command line, through MakePrintout and PrintPages, because the
        // recording target keeps lines and graphics that can be compared, which a finished PDF
        // would not give.
        cli::Plan p;
        EXPECT_TRUE(ReadWeightFile(plan, p.log).ok);
        p.log.ComputePlanSpan();
        // Has to be the title the window takes from DIET.wyw, since the printed lines of both
        // sides are compared as they are.
        p.title = "DIET";
        StdTableData table;
        EXPECT_TRUE(LoadStdTable(PONDREL_DATA "/table.dat", table).ok);
        cli::PrintoutJob job;
        std::string why;
        EXPECT_TRUE(cli::MakePrintout(kind, p.log, table, p.title, job, why)) << why;
        testing::RecordingPrintTarget target;
        std::string error;
        EXPECT_TRUE(PrintPages(target, job.documentName, job.pages, error)) << error;
        name = target.names.empty() ? "" : target.names.back();
        return target.jobs.back();
    }

    QTemporaryDir dir;
    std::string plan;
};

// One printout seen from both sides: kind selects it for the command, while command and button
// open the panel and press its Print button in the window. Both plots share the button name
// plot_done_0, so the command is what tells them apart.
struct PrintCase {
    const char* name;
    cli::Printout kind;
    int command;
    const char* button;
};
// GoogleTest finds this by argument-dependent lookup and shows the case by name in its messages;
// without it the struct would appear as raw bytes.
void PrintTo(const PrintCase& c, std::ostream* os) { *os << c.name; }

// Adds only the parameter interface, because CliPrintTest already derives from Test and
// TestWithParam would bring in a second Test base.
class PrintoutsMatchTheWindow : public CliPrintTest, public ::testing::WithParamInterface<PrintCase> {};

TEST_P(PrintoutsMatchTheWindow, PageForPageLineForLine) {
    const PrintCase& c = GetParam();
    const testing::RecordingPrintPage window = WindowPrint(c.command, c.button);
    std::string name;
    const testing::RecordingPrintPage cli = CliPrint(c.kind, name);
    // Without this, two printouts with no pages at all would count as equal.
    ASSERT_FALSE(window.pages.empty());
    ASSERT_EQ(cli.pages.size(), window.pages.size());
    for (std::size_t p = 0; p < window.pages.size(); ++p) {
        const auto& a = window.pages[p].lines;
        const auto& b = cli.pages[p].lines;
        // Fatal because the loop below indexes both lists by the window's line count. A page that
        // differs in length ends the test here.
        ASSERT_EQ(b.size(), a.size()) << "page " << p + 1;
        for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(b[i], a[i]) << "page " << p + 1 << " line " << i;
        // Only the number of drawn items is compared, not their place or shape.
        EXPECT_EQ(cli.pages[p].graphics.size(), window.pages[p].graphics.size()) << "page " << p + 1;
    }
    EXPECT_TRUE(cli.ended);
}

INSTANTIATE_TEST_SUITE_P(Cli, PrintoutsMatchTheWindow,
                         ::testing::Values(PrintCase{"Listing", cli::Printout::Listing, CmdEdit, "edit_done_0"},
                                           PrintCase{"WeightPlot", cli::Printout::WeightPlot, CmdWeightPlot,
                                                     "plot_done_0"},
                                           PrintCase{"GoalPlot", cli::Printout::GoalPlot, CmdGoalPlot, "plot_done_0"},
                                           PrintCase{"Analysis", cli::Printout::Analysis, CmdAnalysis, "anal_done_0"}),
                         [](const auto& p) { return std::string(p.param.name); });

// The file name after -o decides the kind of output: .pdf gives a document, .png a picture, and a
// lone - sends the PDF to standard output.
TEST_F(CliPrintTest, PrintWritesAPdfAndAPictureOfThePanel) {
    const std::string pdf = dir.filePath("listing.pdf").toStdString();
    CliRun r = RunCliWith({"print", plan, "--listing", "-o", pdf});
    ASSERT_EQ(r.status, 0) << r.err;
    QFile f(QString::fromStdString(pdf));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A PDF file starts with these five characters.
    EXPECT_TRUE(f.read(5) == "%PDF-");

    r = RunCliWith({"print", plan, "--analysis", "-o", "-"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The signature must stand at position 0: any message printed ahead of the document would make
    // the piped PDF unusable.
    EXPECT_EQ(r.out.rfind("%PDF-", 0), 0u);

    const std::string png = dir.filePath("plot.png").toStdString();
    r = RunCliWith({"print", plan, "--weight-plot", "-o", png, "--size", "960x525"});
    ASSERT_EQ(r.status, 0) << r.err;
    const QImage picture(QString::fromStdString(png));
    // Fatal, because the pixels read below exist only in a picture of the size asked for.
    ASSERT_EQ(picture.size(), QSize(960, 525));
    // The plot's pale yellow background and the black results box are there.
    EXPECT_EQ(picture.pixelColor(10, 300), QColor(255, 255, 224));
    EXPECT_EQ(picture.pixelColor(900, 160), QColor(0, 0, 0));
}

// A plan without weights is an error for print (status 1) but not for report, which still
// describes the plan and exits with 0.
TEST_F(CliPrintTest, PrintAndReportOfAPlanWithoutWeightsSaySo) {
    const std::string empty = dir.filePath("empty.wyw").toStdString();
    ASSERT_EQ(RunCliWith({"new", empty, "--start", "2024-03-01", "--start-weight", "200", "--goal", "2024-06-30",
                          "--goal-weight", "180"})
                  .status,
              0);
    // Both output kinds are tried, so neither the PDF nor the picture path may skip the check for
    // weights.
    for (const char* out : {"x.pdf", "x.png"}) {
        const CliRun r = RunCliWith({"print", empty, "--goal-plot", "-o", dir.filePath(out).toStdString()});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err,
                  "pondrel-cli: No weight values found.\n"
                  "pondrel-cli: Record weights first, e.g. with pondrel-cli import.\n");
    }
    // Two printouts in one command are a usage error, hence status 2 and not the 1 of a plan
    // without weights.
    CliRun r = RunCliWith({"print", empty, "--listing", "--analysis", "-o", "x.pdf"});
    EXPECT_EQ(r.status, 2);
    r = RunCliWith({"report", empty});
    EXPECT_EQ(r.status, 0);
    // 122 days counts both ends: 31 in March, 30 in April, 31 in May and 30 in June.
    EXPECT_EQ(r.out,
              "PLAN empty: 122 days from 2024-03-01 at 200 lb to 2024-06-30 at 180 lb; 0 days recorded\n"
              "\nNo weight values found.\n");
    r = RunCliWith({"report", empty, "--json"});
    const QJsonObject none = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
    EXPECT_EQ(none["reason"].toString(), "No weight values found.");
    // isNull is false for a key that is absent, so this also demands that mass_index is present
    // with the value null.
    EXPECT_TRUE(none["analysis"]["mass_index"].isNull());
    EXPECT_EQ(none["trend"]["reason"].toString(), "No weight values found.");

    // The same keys, at every level, as for a plan with weights.
    const QJsonObject some =
        QJsonDocument::fromJson(QByteArray::fromStdString(RunCliWith({"report", plan, "--json"}).out)).object();
    // keys() returns the names sorted, so equal lists mean equal sets of keys. A script can then
    // read the same fields whether or not the plan has weights.
    EXPECT_EQ(none.keys(), some.keys());
    for (const char* section : {"plan", "analysis", "trend"})
        EXPECT_EQ(none[section].toObject().keys(), some[section].toObject().keys()) << section;
    EXPECT_TRUE(some["reason"].isNull());
    EXPECT_TRUE(some["analysis"]["mass_index"].isDouble());
}

// The mass index of the JSON is the one the text (and the window's panel)
// shows, for every whole weight over a range at two heights (168 lb at 5 ft
// is 32.6 by the single-precision rule, 32.5 by the double one).
TEST_F(CliPrintTest, ReportJsonMassIndexIsTheOneTheWindowShows) {
    // Each pass reads the plan back, overwrites the same day and height, and runs both forms of
    // the report on it, so nothing builds up from one weight to the next.
    for (int w = 120; w <= 320; ++w) {
        WeightLog log;
        ASSERT_TRUE(ReadWeightFile(plan, log).ok);
        // Day 20 is 20 March, later than the last recorded day (15 March), so this is the newest
        // weight in the plan.
        log.Weights[20] = w;
        // Even weights are tried at 0 inches over the feet in the plan, odd ones at 6: 168 lb goes
        // with 0, 169 lb with 6.
        log.HeightInches = w % 2 == 0 ? 0 : 6;
        ASSERT_TRUE(WriteWeightFile(plan, log).ok);
        const std::string text = RunCliWith({"report", plan}).out;
        const std::size_t at = text.find("Mass Index:");
        ASSERT_NE(at, std::string::npos) << text;
        // "Mass Index:" is 11 characters long; what follows up to the line end is the number, and
        // stod skips the blanks before it.
        const double shown = std::stod(text.substr(at + 11, text.find('\n', at) - at - 11));
        const QJsonObject root =
            QJsonDocument::fromJson(QByteArray::fromStdString(RunCliWith({"report", plan, "--json"}).out)).object();
        // Exact equality is meant: both sides must be the same rounded value, and a difference of
        // 0.1 is what the test looks for.
        EXPECT_EQ(root["analysis"]["mass_index"].toDouble(), shown) << w << " lb";
    }
}

// Some figures can be checked by hand. On 15 March the goal line stands at 200 - 14 * 20 / 122 =
// 197.7 lb, so 197.4 lb is .3 below it. From the trend weight 198.37 lb there are 18.37 lb to
// lose; at 0.84 lb a week that takes 153.1 days, and 16 August is the 154th day after 15 March.
TEST_F(CliPrintTest, ReportGivesTheResultsSentencesAnalysisAndTrend) {
    CliRun r = RunCliWith({"report", plan});
    ASSERT_EQ(r.status, 0) << r.err;
    // Each piece is searched for on its own, so a piece fixes the lines within it but not the
    // order of the pieces.
    for (const char* line :
         {"PLAN DIET: 122 days from 2024-03-01 at 200 lb to 2024-06-30 at 180 lb; 5 days recorded\n",
          "\nWEIGHT RESULTS\nMar 15: 197.4 lb\nHigh: 200.0 lb\nAve: 198.7 lb\nLow: 197.4 lb\n"
          "Goal Rate: Lose 1.15 lb/wk\nCurrent Rate: Lose 1.07 lb/wk\n"
          "At current rate, you will weigh 181 pounds on your goal date of Jun 30, 2024, 1 pound above your "
          "goal weight of 180 pounds. You will reach your goal weight on Jul 6, 2024.\n",
          "\nGOAL RESULTS\nDifference from goal line:\nMar 15: -.3 lb\n",
          "At current rate, your weight will be .6 pounds above the goal line on your chosen goal date of "
          "Jun 30, 2024.\n",
          "\nANALYSIS\n             PROFILE\n", "    2830     0.5 lb     34.0\n",
          "\nTREND\nTrend weight: 198.37 lb on 2024-03-15\n"
          "Trend rate: -0.84 lb per week (least-squares slope of the last 14 trend values)\n"
          "Goal weight of 180 lb reached at that rate on 2024-08-16\n"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n---\n" << r.out;

    r = RunCliWith({"report", plan, "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const QJsonObject root = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
    EXPECT_EQ(root["plan"]["recorded_days"].toInt(), 5);
    // The results are an array of text lines that starts with the heading, as in the text report.
    EXPECT_EQ(root["weight_results"][0].toString(), "WEIGHT RESULTS");
    EXPECT_EQ(root["analysis"]["mass_index"].toDouble(), 31.5);
    EXPECT_EQ(root["analysis"]["standard_range_lb"]["low"].toInt(), 125);
    EXPECT_EQ(root["analysis"]["rates"][3]["calories_per_day"].toInt(), 2100);
    EXPECT_EQ(root["trend"]["goal_weight_reached"].toString(), "2024-08-16");
}

}  // namespace
}  // namespace pondrel

namespace pondrel {
namespace {

// The program itself, started without a display or a Qt platform.
TEST(CliProgram, PrintsAndDrawsWithoutADisplay) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The variables are removed from a copy of the environment, so the test runner's own display
    // and platform settings cannot reach the child process.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    // Returns the exit status to compare; EXPECT is used for the wait because ASSERT cannot stand
    // in a lambda that returns a value. The limit is 60000 ms, one minute for each command.
    auto run = [&](const QStringList& args) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(PONDREL_CLI, args);
        EXPECT_TRUE(p.waitForFinished(60000));
        return p.exitCode();
    };
    const QString plan = dir.filePath("p.wyw");
    ASSERT_EQ(run({"new", plan, "--start", "2024-03-01", "--start-weight", "200", "--goal", "2024-06-30",
                   "--goal-weight", "180"}),
              0);
    // Has to come before the prints, as a plan without weights makes print exit with 1.
    ASSERT_EQ(run({"import", plan, QString::fromStdString(testing::CliFixture("phone_tracker_unix_tab.csv"))}), 0);
    EXPECT_EQ(run({"print", plan, "--listing", "-o", dir.filePath("l.pdf")}), 0);
    EXPECT_EQ(run({"print", plan, "--goal-plot", "-o", dir.filePath("g.png"), "--size", "640x350"}), 0);
    EXPECT_EQ(QImage(dir.filePath("g.png")).size(), QSize(640, 350));
    QFile pdf(dir.filePath("l.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    // Without a choice of printout the command is incomplete, a usage error.
    EXPECT_EQ(run({"print", plan}), 2);
}

}  // namespace
}  // namespace pondrel
