// pondrel-cli driven as a user would: command lines over fixtures written
// from the public descriptions of common exports, checked against the
// weights the plan ends up with and the messages shown.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

#include "log/calendar.h"
#include "cli_run.h"
#include "log/weight_file.h"

namespace pondrel {
namespace {

using testing::CliFixture;
using testing::CliRun;
using testing::RunCliWith;

// Every test gets its own temporary folder, removed with the fixture, so the commands may write
// plans and exports without touching the fixtures or one another.
class CliTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no command works on paths in a
    // folder that was not made.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    std::string In(const std::string& name) const { return dir.filePath(QString::fromStdString(name)).toStdString(); }
    // A copy of the March to June 2024 plan (200 to 180 lb; 199 lb on 2 March).
    std::string PlanCopy(const std::string& name = "plan.wyw") const {
        std::string path = In(name);
        // QFile::copy refuses a target that exists; removing it first lets a test take a fresh
        // copy under the same name.
        QFile::remove(QString::fromStdString(path));
        EXPECT_TRUE(
            QFile::copy(QString::fromStdString(CliFixture("plan_march_june_2024.wyw")), QString::fromStdString(path)));
        return path;
    }
    static WeightLog Read(const std::string& path) {
        WeightLog log;
        // EXPECT because ASSERT cannot be used in a function that returns a value; the path in the
        // message tells which plan failed.
        EXPECT_TRUE(ReadWeightFile(path, log).ok) << path;
        // Derives the span from the dates just read; DayCount, which the round-trip test loops
        // over, has to be current after this.
        log.ComputePlanSpan();
        return log;
    }
    // Recorded weights by March day (plan day 1 = 1 March 2024).
    static std::map<int, double> MarchWeights(const WeightLog& log) {
        std::map<int, double> w;
        // A weight of 0 means that nothing was recorded. Such days are left out, so comparing the
        // whole map also catches a weight stored on a day where none was expected. Days after 31
        // March are not looked at.
        for (int d = 1; d <= 31; ++d)
            if (log.Weights[static_cast<std::size_t>(d)] != 0) w[d] = log.Weights[static_cast<std::size_t>(d)];
        return w;
    }
    // The marker text keeps an unreadable file from comparing equal to an empty one.
    static std::string ReadText(const std::string& path) {
        QFile f(QString::fromStdString(path));
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : "<missing>";
    }
    QTemporaryDir dir;
};

// ---- import: real exports ---------------------------------------------------

struct ImportCase {
    const char* name;
    const char* file;
    std::vector<std::string> options;
    std::map<int, double> weights;  // March day -> pounds after the import
};
void PrintTo(const ImportCase& c, std::ostream* os) { *os << c.name; }

// CliTest already derives from Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class ImportExports : public CliTest, public ::testing::WithParamInterface<ImportCase> {};

TEST_P(ImportExports, StoresTheExpectedWeights) {
    const ImportCase& c = GetParam();
    const std::string plan = PlanCopy();
    std::vector<std::string> args{"import", plan, CliFixture(c.file)};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const CliRun r = RunCliWith(args);
    ASSERT_EQ(r.status, 0) << r.err;
    // A clean import says nothing on the error stream: its summary goes to standard output, which
    // is shown below when the weights differ.
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(MarchWeights(Read(plan)), c.weights) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Cli, ImportExports,
    ::testing::Values(
        // Newest first, several a day: the earliest of the day wins; a row of
        // fat only has no weight.
        ImportCase{"SmartScaleKgNewestFirst",
                   "smart_scale_kg_newest_first.csv",
                   {},
                   {{1, 199.98}, {2, 199}, {4, 198.86}, {5, 198.31}}},
        ImportCase{"SmartScaleLastOfTheDay",
                   "smart_scale_kg_newest_first.csv",
                   {"--same-day", "last"},
                   {{1, 199.98}, {2, 199}, {4, 199.74}, {5, 198.31}}},
        ImportCase{"SmartScaleMeanOfTheDay",
                   "smart_scale_kg_newest_first.csv",
                   {"--same-day", "mean"},
                   {{1, 199.98}, {2, 199}, {4, 199.3}, {5, 198.31}}},
        // A title line before the header, month-first dates told by 13 March,
        // no unit in the header.
        ImportCase{"FitbitStyleBodyExport",
                   "fitbit_body_us.csv",
                   {"--unit", "lb", "--replace"},
                   {{1, 201.4}, {2, 200.8}, {13, 198.6}}},
        // Comment lines, semicolons, UTC times: 03:30Z on 3 March is the
        // evening of 2 March in New York.
        ImportCase{"PhoneTrackerUtcToLocal",
                   "phone_tracker_semicolon_utc.csv",
                   {"--unit", "kg", "--replace"},
                   {{1, 200.62}, {2, 199.3}, {3, 198.42}}},
        ImportCase{"PhoneTrackerUnixSecondsAndMs", "phone_tracker_unix_tab.csv", {}, {{1, 202}, {2, 199}, {3, 200.6}}},
        // Byte order mark, CRLF, a separate 12-hour time column, a quoted note
        // over two lines: 6:10 AM comes before 6:50 PM.
        ImportCase{"SpreadsheetUsWithTimes",
                   "spreadsheet_us_bom_crlf.csv",
                   {"--replace"},
                   {{1, 201.8}, {2, 200.2}, {15, 197.4}}},
        // Windows-1252 text, semicolons, decimal commas, day-first dates.
        ImportCase{"SpreadsheetEuropean", "spreadsheet_eu_cp1252.csv", {}, {{1, 201.06}, {2, 199}, {13, 197.53}}},
        // No header at all: the columns by number, the unit given.
        ImportCase{"HeaderlessByColumnNumbers",
                   "headerless_numbers.csv",
                   {"--date-column", "1", "--weight-column", "2", "--unit", "kg"},
                   {{2, 199}, {3, 199.52}, {4, 199.08}}},
        ImportCase{"SpreadsheetEuropeanGivenFormat",
                   "spreadsheet_eu_cp1252.csv",
                   {"--date-format", "dd.MM.yyyy", "--delimiter", ";", "--replace"},
                   {{1, 201.06}, {2, 200.18}, {13, 197.53}}}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- import: failures -------------------------------------------------------

struct FailureCase {
    const char* name;
    std::vector<std::string> args;  // after "import PLAN"
    int status;
    const char* message;  // a line the error output holds
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class ImportFailures : public CliTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ImportFailures, StopAndWriteNothing) {
    const FailureCase& c = GetParam();
    const std::string plan = PlanCopy();
    // Taken as text before the command and compared after it, so even a rewrite with the same
    // weights in another form would be noticed.
    const std::string before = ReadText(plan);
    std::vector<std::string> args{"import", plan};
    // rfind with position 0 tests for a prefix. "fixture:" has 8 characters, so
    // "fixture:bad_rows.csv" becomes the full path of bad_rows.csv; other arguments pass
    // unchanged, as the name of a file that does not exist must.
    for (const auto& a : c.args) args.push_back(a.rfind("fixture:", 0) == 0 ? CliFixture(a.substr(8)) : a);
    const CliRun r = RunCliWith(args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // The output has to begin with the program's name, so that a user of a longer script can tell
    // where the message comes from.
    EXPECT_EQ(r.err.rfind("pondrel-cli: ", 0), 0u);
    EXPECT_EQ(ReadText(plan), before);
}

// Status 1 stands for input that cannot be used and 2 for a mistake in the command line. The last
// two cases name bad_rows.csv as well and still expect 2: the faulty option is reported, not the
// rows.
INSTANTIATE_TEST_SUITE_P(
    Cli, ImportFailures,
    ::testing::Values(
        FailureCase{"UnknownUnit", {"fixture:unknown_unit.csv"}, 1, "pondrel-cli: Give --unit kg or --unit lb."},
        FailureCase{"AmbiguousDates",
                    {"fixture:ambiguous_dates.csv"},
                    1,
                    "could be day/month or month/day (no part is over 12); give the layout with --date-format"},
        FailureCase{"BadRowsListed", {"fixture:bad_rows.csv"}, 1, "pondrel-cli: 3 rows of "},
        FailureCase{"BadRowLineFieldAndWhy",
                    {"fixture:bad_rows.csv"},
                    1,
                    "pondrel-cli:   line 3, Weight (lb): \"abc\" is not a number\n"
                    "pondrel-cli:   line 4, Date: \"2024-02-30\": it is not a date\n"
                    "pondrel-cli:   line 5, Weight (lb): \"0.5\" lb is outside 1 to 999 lb\n"},
        FailureCase{"BinaryFile", {"fixture:not_csv.png"}, 1, "is not a CSV file: it is not a text file"},
        FailureCase{"TextWithoutHeader",
                    {"fixture:plan_march_june_2024.wyw"},
                    1,
                    "is not a CSV export that pondrel-cli can read: no header line was found"},
        FailureCase{"MissingFile",
                    {"no-such-export.csv"},
                    1,
                    "pondrel-cli: The file no-such-export.csv could not be opened: No such file or directory.\n"},
        FailureCase{"UnknownSameDayRule",
                    {"fixture:bad_rows.csv", "--same-day", "median"},
                    2,
                    "--same-day takes first, last or mean"},
        FailureCase{"UnknownOption",
                    {"fixture:bad_rows.csv", "--frobnicate"},
                    2,
                    "pondrel-cli: Unknown option 'frobnicate'; see pondrel-cli import --help\n"}),
    [](const auto& p) { return std::string(p.param.name); });

// The same file is refused as a whole without --skip-bad. Of its 5 rows 3 are bad, which leaves
// two to store, on 1 and 5 March; the 199 lb on 2 March was in the plan before.
TEST_F(CliTest, SkipBadImportsTheOtherRowsAndListsTheBadOnes) {
    const std::string plan = PlanCopy();
    const CliRun r = RunCliWith({"import", plan, CliFixture("bad_rows.csv"), "--skip-bad"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(MarchWeights(Read(plan)), (std::map<int, double>{{1, 201}, {2, 199}, {5, 199}}));
    EXPECT_NE(r.out.find("rows read: 5\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("rows skipped: 3\n  line 3, Weight (lb): \"abc\" is not a number\n"), std::string::npos)
        << r.out;
}

// The plan stops after its fifth line. All three commands must report that in the same words.
TEST_F(CliTest, UnreadablePlanIsReportedAndNothingIsWritten) {
    const std::string plan = In("short.wyw");
    ASSERT_TRUE(QFile::copy(PONDREL_FIXTURES "/ends_after_line5.wyw", QString::fromStdString(plan)));
    const std::string before = ReadText(plan);
    for (const char* command : {"import", "export", "report"}) {
        std::vector<std::string> args{command, plan};
        // import needs a second file. This one has bad rows of its own, yet the error output must
        // begin with the plan, so the plan's failure has to be reported first.
        if (std::string(command) == "import") args.push_back(CliFixture("bad_rows.csv"));
        const CliRun r = RunCliWith(args);
        EXPECT_EQ(r.status, 1) << command;
        EXPECT_EQ(r.err.rfind("pondrel-cli: The weight file " + plan + " cannot be used. ", 0), 0u) << r.err;
    }
    // Checked once after all three commands, so none of them may have changed the plan.
    EXPECT_EQ(ReadText(plan), before);
}

// ---- messages of failed reads and writes -----------------------------------

struct MessageCase {
    const char* name;
    std::vector<std::string> args;  // "{dir}" is the test's folder, "{plan}" a copy of the plan
    std::string err;                // the whole error output, placeholders as in args
    std::size_t stdinBytes = 0;     // that many bytes on standard input
};
void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }

class FileMessages : public CliTest, public ::testing::WithParamInterface<MessageCase> {
protected:
    // The placeholders are needed because the cases are built before any test has its folder. Each
    // {dir} (5 characters) is replaced, but only the first {plan} (6 characters), which is enough
    // while no text names the plan twice.
    std::string Expand(std::string s) {
        for (std::size_t at; (at = s.find("{dir}")) != std::string::npos;) s.replace(at, 5, dir.path().toStdString());
        if (const std::size_t at = s.find("{plan}"); at != std::string::npos) s.replace(at, 6, plan_);
        return s;
    }
    // Set while the fixture is being constructed, ahead of SetUp. The base class comes first, so
    // its folder already exists when the plan is copied into it.
    std::string plan_ = PlanCopy();
};

// Each reason ends once and names its path once; what to do follows.
TEST_P(FileMessages, NameThePathOnceAndEndEachSentenceOnce) {
    const MessageCase& c = GetParam();
    std::vector<std::string> args;
    for (const auto& a : c.args) args.push_back(Expand(a));
    // The input is built here from the count alone; a count of 0 gives empty standard input.
    const CliRun r = RunCliWith(args, std::string(c.stdinBytes, 'x'));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, Expand(c.err));
    // Two full stops in a row would mean that a reason already ended was ended again. The check
    // covers paths too, so no case may use a path with two dots in it.
    EXPECT_EQ(r.err.find(".."), std::string::npos);
    EXPECT_EQ(r.err.find(".;"), std::string::npos);
}

// The oversize case sends (16u << 20) + 1 = 16777217 bytes, one more than the limit named in its
// message. Its content does not matter, as the size alone must stop the import before the text is
// read as CSV.
INSTANTIATE_TEST_SUITE_P(
    Cli, FileMessages,
    ::testing::Values(MessageCase{"NewPlanInAMissingFolder",
                                  {"new", "{dir}/missing/n.wyw", "--start", "2024-01-01", "--start-weight", "200",
                                   "--goal", "2024-03-11", "--goal-weight", "180"},
                                  "pondrel-cli: Could not write {dir}/missing/n.wyw: No such file or directory. "
                                  "No file was written.\n"
                                  "pondrel-cli: Run the command again once the plan can be written.\n"},
                      // A folder in the way can be neither written nor replaced, even by root.
                      MessageCase{"ExportOverAFolder",
                                  {"export", "{plan}", "-o", "{dir}"},
                                  "pondrel-cli: Could not write {dir}: Is a directory. The file on disk is unchanged.\n"
                                  "pondrel-cli: Give -o another file, or - for standard output.\n"},
                      MessageCase{"PlanThatEndsEarly",
                                  {"report", PONDREL_FIXTURES "/ends_after_line5.wyw"},
                                  "pondrel-cli: The weight file " PONDREL_FIXTURES
                                  "/ends_after_line5.wyw cannot be used. "
                                  "Line 6: the file ends before the number of weight records.\n"
                                  "pondrel-cli: A plan is a .wyw weight file; make one with pondrel-cli new.\n"},
                      MessageCase{"OversizeStandardInput",
                                  {"import", "{plan}", "-", "--unit", "kg"},
                                  "pondrel-cli: The CSV file on standard input is larger than 16777216 bytes.\n"
                                  "pondrel-cli: Give a CSV file you may read, of at most 16 MiB.\n",
                                  (16u << 20) + 1}),
    [](const auto& p) { return std::string(p.param.name); });

// Runs the same six rows twice, first as a dry run and then with --replace, to show that each row
// is counted under one heading and that the counts change with the option.
TEST_F(CliTest, SummaryCountsMergedOutsideKeptAndReplaced) {
    const std::string plan = PlanCopy();
    const std::string csv = In("w.csv");
    QFile f(QString::fromStdString(csv));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The plan runs from 1 March to 30 June, so the two February rows and 1 July lie outside: 3
    // rows. 2 March already has 199 lb and keeps it. The two rows of 3 March merge into one, and
    // the earlier time, 07:00, wins though it comes second. That makes 3 + 1 + 1 merged + 1 stored
    // = 6.
    f.write(
        "date,weight_lb\n2024-02-27,205\n2024-02-28,204\n2024-03-02,198.5\n2024-03-03 08:00,198\n"
        "2024-03-03 07:00,197.5\n2024-07-01,170\n");
    // Closed before the command runs, so that the buffered rows are on disk when it opens the
    // file.
    f.close();
    CliRun r = RunCliWith({"import", plan, csv, "--dry-run"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("rows read: 6\ndays stored: 1\nweights replaced: 0\n"
                         "days that kept their weight (--replace overwrites them): 1\n"
                         "same-day rows merged: 1\nrows outside the plan: 3 (2024-02-27 to 2024-07-01)\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("dry run: " + plan + " was not written"), std::string::npos);
    // The dry run counted one day as stored, but the plan still holds only the weight it began
    // with.
    EXPECT_EQ(MarchWeights(Read(plan)), (std::map<int, double>{{2, 199}}));

    // Now 2 March is overwritten as well, so two days are stored and one of them counts as
    // replaced.
    r = RunCliWith({"import", plan, csv, "--replace"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("days stored: 2\nweights replaced: 1\n"), std::string::npos) << r.out;
    EXPECT_EQ(MarchWeights(Read(plan)), (std::map<int, double>{{2, 198.5}, {3, 197.5}}));
}

TEST_F(CliTest, ImportReadsStandardInputAndWritesThePlanToStandardOutput) {
    const std::string plan = PlanCopy();
    // The comma is a decimal mark here because the cells are separated by semicolons, and the unit
    // comes from the header, so no option is needed. 90.5 kg is 199.518 lb, stored as 199.52.
    CliRun r = RunCliWith({"import", plan, "-"}, "Date;Weight (kg)\n2024-03-04;90,5\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Read(plan).Weights[4], 199.52);

    // With - in the plan's place the plan itself comes from standard input and the changed one
    // goes to standard output. The file is only read by the test here, to be piped in.
    r = RunCliWith({"import", "-", CliFixture("phone_tracker_unix_tab.csv")}, ReadText(plan));
    ASSERT_EQ(r.status, 0) << r.err;
    // Standard output must be a readable plan from its first byte to its last, which is why the
    // summary is expected on the error stream.
    WeightLog piped;
    ASSERT_TRUE(ReadWeightText(r.out, piped).ok) << r.out;
    EXPECT_EQ(piped.Weights[1], 202);
    // Comes from the first import and shows that the weights already in the piped plan are carried
    // over.
    EXPECT_EQ(piped.Weights[4], 199.52);
    EXPECT_NE(r.err.find("days stored: 2"), std::string::npos) << r.err;  // the summary moved aside
}

// ---- export ------------------------------------------------------------------

TEST_F(CliTest, ExportListsRecordedDaysWithGoalAndTrend) {
    const std::string plan = PlanCopy();
    // --replace matters for 2 March: without it the plan's 199 lb would stay in place of the
    // file's 201.2 and change the trend of both later days.
    ASSERT_EQ(RunCliWith({"import", plan, CliFixture("phone_tracker_unix_tab.csv"), "--replace"}).status, 0);
    const CliRun r = RunCliWith({"export", plan});
    ASSERT_EQ(r.status, 0) << r.err;
    // Trend: 202, then 202 + 0.1 (201.2 - 202), then 10 % toward 200.6.
    EXPECT_EQ(r.out,
              "date,weight_lb,goal_lb,trend_lb\n"
              "2024-03-01,202,200,202\n"
              "2024-03-02,201.2,199.84,201.92\n"
              "2024-03-03,200.6,199.67,201.79\n");
    // With --all-days a day without a weight is listed too, with empty weight and trend cells and
    // the goal still filled in. In kilograms 202 lb needs three decimals: 91.63 would read back as
    // 202.01 lb, while 91.626 gives 202.
    const CliRun all = RunCliWith({"export", plan, "--all-days", "--unit", "kg"});
    // Finds the row of 4 March and cuts at the line end after it, so the header and four days are
    // compared and the rest of the plan is not.
    EXPECT_EQ(all.out.substr(0, all.out.find('\n', all.out.find("2024-03-04"))),
              "date,weight_kg,goal_kg,trend_kg\n"
              "2024-03-01,91.626,90.72,91.63\n"
              "2024-03-02,91.263,90.64,91.59\n"
              "2024-03-03,90.99,90.57,91.53\n"
              "2024-03-04,,90.5,");
}

TEST_F(CliTest, ExportInKilogramsWritesTheFewestDecimalsThatReadBackTheSame) {
    const std::string plan = PlanCopy();
    ASSERT_EQ(RunCliWith({"import", plan, "-", "--replace"},
                         "Date,Weight (kg)\n2024-03-04,90.5\n2024-03-05,90\n"
                         "2024-03-06,90.51\n")
                  .status,
              0);
    const CliRun r = RunCliWith({"export", plan, "--unit", "kg"});
    // The comma after the number is part of the search, so a value with more decimals, such as
    // 90.5007, would not match.
    EXPECT_NE(r.out.find("2024-03-04,90.5,"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("2024-03-05,90,"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("2024-03-06,90.51,"), std::string::npos) << r.out;
}

TEST_F(CliTest, ExportThenImportIntoACopyGivesTheSameWeights) {
    const std::string plan = PlanCopy();
    // Two imports give the plan weights that came from kilograms as well as from pounds, so the
    // round trip is tried on both kinds in both units.
    ASSERT_EQ(RunCliWith({"import", plan, CliFixture("smart_scale_kg_newest_first.csv"), "--replace"}).status, 0);
    ASSERT_EQ(RunCliWith({"import", plan, CliFixture("spreadsheet_us_bom_crlf.csv")}).status, 0);
    const WeightLog original = Read(plan);
    for (const char* unit : {"lb", "kg"}) {
        const std::string csv = In(std::string("out_") + unit + ".csv");
        ASSERT_EQ(RunCliWith({"export", plan, "-o", csv, "--unit", unit}).status, 0);
        const std::string copy = In(std::string("copy_") + unit + ".wyw");
        // A new plan with the same dates and not another PlanCopy, which would bring its own 199
        // lb on 2 March and could hide a day lost on the way.
        const CliRun made = RunCliWith({"new", copy, "--start", "2024-03-01", "--start-weight", "200", "--goal",
                                        "2024-06-30", "--goal-weight", "180"});
        ASSERT_EQ(made.status, 0) << made.err;
        // No --unit is given: the unit has to be taken from the header that the export wrote.
        const CliRun r = RunCliWith({"import", copy, csv});
        ASSERT_EQ(r.status, 0) << r.err;
        const WeightLog back = Read(copy);
        // Goes through the whole plan, including days without a weight, so an added weight fails
        // as well as a lost one. The comparison is exact: even kilograms must come back to the
        // same hundredth of a pound.
        for (int d = 1; d <= original.DayCount; ++d)
            EXPECT_EQ(back.Weights[static_cast<std::size_t>(d)], original.Weights[static_cast<std::size_t>(d)])
                << unit << " day " << d;
    }
}

// ---- new ---------------------------------------------------------------------

struct NewCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string err;  // whole error output
};
void PrintTo(const NewCase& c, std::ostream* os) { *os << c.name; }

class NewPlans : public CliTest, public ::testing::WithParamInterface<NewCase> {};

// Plans that break a rule on dates or rate of change end with 1, while options that are absent or
// out of range end with 2.
TEST_P(NewPlans, RunTheChecksOfTheFileInformationPanel) {
    const NewCase& c = GetParam();
    std::vector<std::string> args{"new", In("n.wyw")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliRun r = RunCliWith(args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    // The file may exist only after success; a refused plan must not leave anything behind.
    EXPECT_EQ(QFile::exists(dir.filePath("n.wyw")), c.status == 0);
}

// From 1 January to 11 March 2024 is 70 days, or 10 weeks, so at most 20 lb may be lost: 200 to
// 180 passes exactly at the limit, and a goal of 150 gets 180 as the suggestion. From 90 kg the
// same 20 lb lead to 80.9 kg, shown as 81. The goal 1845 days on is 1827 days for five years plus
// 18. A height of 4ft11in is 59 inches, one below the least allowed.
INSTANTIATE_TEST_SUITE_P(
    Cli, NewPlans,
    ::testing::Values(
        NewCase{"TenWeeksAtTwoPoundsPasses",
                {"--start", "2024-01-01", "--start-weight", "200", "--goal", "2024-03-11", "--goal-weight", "180"},
                0,
                ""},
        NewCase{"GoalDateOnTheStartDate",
                {"--start", "2024-01-01", "--start-weight", "200", "--goal", "2024-01-01", "--goal-weight", "200"},
                1,
                "pondrel-cli: Goal date is before start date. Please adjust.\n"
                "pondrel-cli: give a --goal date after --start and less than five years after it.\n"},
        NewCase{"GoalDate1845DaysOn",
                {"--start", "2024-01-01", "--start-weight", "200", "--goal", "2029-01-19", "--goal-weight", "190"},
                1,
                "pondrel-cli: Goal date is more than five years after start date. Please adjust.\n"
                "pondrel-cli: give a --goal date after --start and less than five years after it.\n"},
        NewCase{"TooFastGetsTheSuggestion",
                {"--start", "2024-01-01", "--start-weight", "200", "--goal", "2024-03-11", "--goal-weight", "150"},
                1,
                "pondrel-cli: Weight should not change by more than two pounds per week. Please adjust - "
                "suggestion shown.\n"
                "pondrel-cli: suggested goal weight: 180 lb (give it with --goal-weight), or a later --goal date.\n"},
        NewCase{"TooFastInKilograms",
                {"--start", "2024-01-01", "--start-weight", "90", "--goal", "2024-03-11", "--goal-weight", "70",
                 "--unit", "kg"},
                1,
                "pondrel-cli: Weight should not change by more than two pounds per week. Please adjust - "
                "suggestion shown.\n"
                "pondrel-cli: suggested goal weight: 81 kg (give it with --goal-weight), or a later --goal date.\n"},
        NewCase{"HeightOutsideTheRangeForMen",
                {"--start", "2024-01-01", "--start-weight", "200", "--goal", "2024-12-01", "--goal-weight", "180",
                 "--sex", "male", "--height", "4ft11in"},
                2,
                "pondrel-cli: --height in inches (for this sex) must lie between 60 and 80\n"},
        NewCase{"MissingGoalWeight",
                {"--start", "2024-01-01", "--start-weight", "200", "--goal", "2024-12-01"},
                2,
                "pondrel-cli: --goal-weight is required; see pondrel-cli new --help\n"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(CliTest, NewWritesTheProfileAndNeverOverwritesWithoutForce) {
    const std::string path = In("diet.wyw");
    const std::vector<std::string> args{
        "new",    path,         "--start",       "2024-03-15", "--start-weight", "150",
        "--goal", "2025-03-15", "--goal-weight", "140",        "--sex",          "male",
        "--age",  "41",         "--height",      "178cm",      "--build",        "large"};
    // The first run finds the name free and so needs no --force.
    CliRun r = RunCliWith(args);
    ASSERT_EQ(r.status, 0) << r.err;
    // The whole file is fixed here, with CRLF line ends: profile, start date and weight, goal date
    // and weight, and the number of weight records, 0 in a new plan. 178 cm is 70.08 inches,
    // written as 5 feet 10, and the age stands last on the first line.
    EXPECT_EQ(ReadText(path), "1,2,5,10,41\r\n3,15,2024\r\n150\r\n3,15,2025\r\n140\r\n0\r\n");
    // Both ends count: 15 March 2025 is 365 days after the start, which makes 366 plan days.
    EXPECT_EQ(r.out, path + ": 366 days from 2024-03-15 at 150 lb to 2025-03-15 at 140 lb\n");

    std::vector<std::string> again = args;
    // Index 3 is the value after --start. The other date lets the last check tell which command
    // wrote the file.
    again[3] = "2024-03-16";
    r = RunCliWith(again);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "pondrel-cli: " + path + " exists; give --force to replace it\n");
    again.push_back("--force");
    EXPECT_EQ(RunCliWith(again).status, 0);
    // The new start day shows that --force replaced the plan and did not merely succeed.
    EXPECT_EQ(Read(path).StartDay, 16);
}

// ---- conventions -------------------------------------------------------------

TEST_F(CliTest, HelpVersionAndUsageErrors) {
    CliRun r = RunCliWith({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("Usage: pondrel-cli COMMAND [options]"), std::string::npos);
    for (const char* command : {"import", "export", "new", "report", "print"}) {
        r = RunCliWith({command, "--help"});
        EXPECT_EQ(r.status, 0) << command;
        // The usage text must begin with the command's own name followed by a blank, so help for
        // one command cannot show another's.
        EXPECT_EQ(r.out.rfind(std::string("Usage: pondrel-cli ") + command + " ", 0), 0u) << r.out;
    }
    r = RunCliWith({"--version"});
    EXPECT_EQ(r.out, std::string("pondrel-cli ") + PONDREL_VERSION + "\n");
    // A call without arguments is a usage error, although --help alone succeeds.
    r = RunCliWith({});
    EXPECT_EQ(r.status, 2);
    r = RunCliWith({"frob"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind("pondrel-cli: unknown command \"frob\"", 0), 0u);
    r = RunCliWith({"export"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err,
              "pondrel-cli: pondrel-cli export takes PLAN.wyw [-o OUT.csv] [--unit kg|lb] [--all-days]; "
              "see pondrel-cli export --help\n");
}

}  // namespace
}  // namespace pondrel

#include "cli/date_reader.h"

namespace pondrel {
namespace {

// One date cell and what it means in New York. Most cases leave format empty, so the reader has to
// find the layout from the cell itself.
struct DateCase {
    const char* name;
    const char* cell;
    const char* format;  // --date-format, "" for none
    Date day;            // local calendar day in New York
    // Cases that give only a date leave this at its default, which is how an unknown time is told
    // from midnight, minute 0.
    int minute = -1;     // minute of the day, -1 when no time is known
};
void PrintTo(const DateCase& c, std::ostream* os) { *os << c.name; }

class DateCells : public ::testing::TestWithParam<DateCase> {};

// Settle looks at the cells of the column first and settles on a layout; Read then turns one cell
// into a day and a time. The fatal checks stop the test where either fails, before the result is
// used.
TEST_P(DateCells, ReadAsTheLocalDayAndTime) {
    const DateCase& c = GetParam();
    cli::DateReader reader(c.format, QTimeZone("America/New_York"));
    std::string why;
    const std::string cell = c.cell;
    ASSERT_TRUE(reader.Settle({cell}, why)) << why;
    // The empty second argument stands for an export without a separate time column.
    const cli::ReadDate r = reader.Read(cell, "");
    ASSERT_TRUE(r.ok) << r.why;
    EXPECT_EQ(r.dayNumber, DayNumber(c.day.month, c.day.day, c.day.year));
    // Minutes become milliseconds except for -1, which must stay as it is: 450 gives 27000000 ms,
    // which is 07:30, while an unknown time is -1 and not -60000.
    EXPECT_EQ(r.msOfDay, c.minute < 0 ? -1 : c.minute * 60000);
}

// New York is five hours behind UTC in early March 2024. 03:30Z on 5 March is therefore 22:30 on
// the 4th, and 12:00 at +01:00 is 11:00Z or 06:00 local time. 1709301600 seconds is 14:00Z on 1
// March, 09:00 local, and the same moment in milliseconds must give the same result. Cells without
// a zone are taken as local time. 12:10 am is minute 10 of the day, not 730.
INSTANTIATE_TEST_SUITE_P(
    Cli, DateCells,
    ::testing::Values(DateCase{"IsoDate", "2024-03-05", "", {3, 5, 2024}},
                      DateCase{"IsoWithTAndNoSeconds", "2024-03-05T07:30", "", {3, 5, 2024}, 450},
                      DateCase{"IsoWithBlankAndMicroseconds", "2024-03-05 07:30:00.000456", "", {3, 5, 2024}, 450},
                      DateCase{"IsoUtcEveningBefore", "2024-03-05T03:30:00Z", "", {3, 4, 2024}, 22 * 60 + 30},
                      DateCase{"IsoOffset", "2024-03-05T12:00:00+01:00", "", {3, 5, 2024}, 6 * 60},
                      DateCase{"UnixSeconds", "1709301600", "", {3, 1, 2024}, 9 * 60},
                      DateCase{"UnixMilliseconds", "1709301600000", "", {3, 1, 2024}, 9 * 60},
                      DateCase{"DayFirstDotted", "15.03.2024 19:05", "", {3, 15, 2024}, 19 * 60 + 5},
                      DateCase{"MonthFirstTwelveHour", "3/15/2024 7:05 PM", "", {3, 15, 2024}, 19 * 60 + 5},
                      DateCase{"MidnightTwelveHour", "3/15/2024 12:10 am", "", {3, 15, 2024}, 10},
                      DateCase{"YearFirstSlashes", "2024/3/5", "", {3, 5, 2024}},
                      DateCase{"GivenLayout", "5 Mar 2024 7:05 PM", "d MMM yyyy h:mm AP", {3, 5, 2024}, 19 * 60 + 5}),
    [](const auto& p) { return std::string(p.param.name); });

// Shares its suite name with the class above without a clash, since the cases made from that class
// run as Cli/DateCells.
TEST(DateCells, TwoDigitYearsTakeTheCenturyNearestThePlanAndTextIsABadRow) {
    // The third argument is the year around which two-digit years are placed.
    cli::DateReader reader("", QTimeZone("America/New_York"), 2024);
    std::string why;
    // 15 and 16 cannot be months, so these two cells settle the order as month first for the reads
    // that follow.
    ASSERT_TRUE(reader.Settle({"3/15/24", "3/16/99"}, why));
    EXPECT_EQ(reader.Read("3/15/24", "").dayNumber, DayNumber(3, 15, 2024));
    // 1999 is 25 years from 2024 and 2099 is 75, so the nearer one is taken.
    EXPECT_EQ(reader.Read("3/16/99", "").dayNumber, DayNumber(3, 16, 1999));
    EXPECT_TRUE(reader.SawTwoDigitYear());
    // A layout given by the user must follow the same rule. Qt alone reads yy as a year of the
    // 1900s.
    cli::DateReader given("MM/dd/yy", QTimeZone("America/New_York"), 2024);
    EXPECT_EQ(given.Read("03/15/24", "").dayNumber, DayNumber(3, 15, 2024));  // not 1924
    // A cell that is no date gives a reason in the result, so one such row can be listed among the
    // bad ones while the reader stays usable.
    EXPECT_EQ(reader.Read("yesterday", "").why,
              "no layout that pondrel-cli knows reads it; give its layout with --date-format in Qt's letters "
              "(dd, MM, yyyy, hh, mm)");
    // The advice takes over the characters found in the cell and puts the layout letters in place
    // of the digits. The literals are split because a hex escape takes in every hex digit after
    // it: \xb4 followed directly by 3 would be read as one longer escape.
    EXPECT_EQ(reader
                  .Read("2024\xe5\xb9\xb4"
                        "3\xe6\x9c\x88"
                        "1\xe6\x97\xa5",
                        "")
                  .why,
              "no layout that pondrel-cli knows reads it; give its layout with --date-format, e.g. "
              "--date-format \"yyyy\xe5\xb9\xb4"
              "M\xe6\x9c\x88"
              "d\xe6\x97\xa5\"");
    // The date itself is good here, so the reason has to name the time from the second argument,
    // as hour 25 does not exist.
    EXPECT_EQ(reader.Read("2024-03-05", "25:00").why, "the time \"25:00\" is not a time");
}

}  // namespace
}  // namespace pondrel
