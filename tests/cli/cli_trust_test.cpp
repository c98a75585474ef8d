// pondrel-cli never loses or changes a row without a word: malformed
// quoting, a standard output that cannot be written, a skip that skips
// everything, columns picked by a word in their name, files of many
// measurements per day.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <streambuf>

#include "log/calendar.h"
#include "cli_run.h"
#include "log/weight_file.h"

namespace pondrel {
namespace {

using testing::CliFixture;
using testing::CliRun;
using testing::RunCliWith;

// Each test gets its own fixture object and so its own empty temporary directory, which is deleted
// with everything in it when the test ends. Tests work on copies there and leave the shared
// fixture files untouched.
class CliTrust : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test runs with paths into a
    // directory that was not created.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    std::string In(const std::string& name) const { return dir.filePath(QString::fromStdString(name)).toStdString(); }
    // A copy of the March to June 2024 plan (200 to 180 lb; 199 lb on 2 March).
    std::string PlanCopy() const {
        std::string path = In("plan.wyw");
        // QFile::copy refuses to overwrite, so the old copy has to go first. This lets one test
        // call PlanCopy several times and start from the unchanged plan each time.
        QFile::remove(QString::fromStdString(path));
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns a string.
        EXPECT_TRUE(
            QFile::copy(QString::fromStdString(CliFixture("plan_march_june_2024.wyw")), QString::fromStdString(path)));
        return path;
    }
    std::string Write(const std::string& name, const std::string& text) const {
        QFile f(QString::fromStdString(In(name)));
        // Opened without the Text flag, so the bytes, line ends included, reach the disk just as
        // the test spells them. The file is flushed and closed when f goes out of scope, before
        // the caller can pass the path on.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.data(), static_cast<qint64>(text.size()));
        return In(name);
    }
    static std::string ReadText(const std::string& path) {
        QFile f(QString::fromStdString(path));
        // The marker keeps a file that cannot be opened distinct from an empty one when two
        // readings are compared.
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : "<missing>";
    }
    // Recorded weights by plan day (day 1 = 1 March 2024).
    static std::map<int, double> Weights(const std::string& path) {
        WeightLog log;
        EXPECT_TRUE(ReadWeightFile(path, log).ok) << path;
        // Must come before the loop, which takes its upper bound from DayCount.
        log.ComputePlanSpan();
        std::map<int, double> w;
        // Days count from 1 and a weight of 0 means nothing was recorded. Such days get no key, so
        // comparing whole maps also catches a weight stored on a day that should be empty.
        for (int d = 1; d <= log.DayCount; ++d)
            if (log.Weights[static_cast<std::size_t>(d)] != 0) w[d] = log.Weights[static_cast<std::size_t>(d)];
        return w;
    }
    QTemporaryDir dir;
};

// 60 good rows after a note whose quote is never closed.
std::string UnclosedQuoteExport() {
    std::string csv = "Date,Weight (lb),Note\n2024-03-01,190,fine\n2024-03-03,189,\"felt \"\"ok\n";
    for (int d = 4; d < 64; ++d) {
        // Day d lies d - 1 days after 1 March: d = 4 is 4 March and d = 63 is 2 May. Going through
        // day numbers takes care of the month ends.
        const Date day = DateOfDayNumber(DayNumber(3, 1, 2024) + d - 1);
        // Month and day are padded to two digits. The weight uses integer division, so it falls
        // one pound every four days: 189 at d = 4, 175 at d = 63.
        csv += std::to_string(day.year) + "-" + (day.month < 10 ? "0" : "") + std::to_string(day.month) + "-" +
               (day.day < 10 ? "0" : "") + std::to_string(day.day) + "," + std::to_string(190 - d / 4) + ",\n";
    }
    return csv;
}

TEST_F(CliTrust, AQuoteLeftOpenIsABadRowAndTheRowsAfterItAreRead) {
    const std::string plan = PlanCopy(), before = ReadText(plan);
    const std::string csv = Write("open_quote.csv", UnclosedQuoteExport());
    CliRun r = RunCliWith({"import", plan, csv});
    // Without --skip-bad a single bad row stops the whole import, although the other 61 rows are
    // good.
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.err.find("1 row of " + csv +
                         " cannot be read; nothing was written.\n"
                         "pondrel-cli:   line 3, quoting: a quoted field is never closed"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(ReadText(plan), before);

    // The same plan can be used again because the refused import left it byte for byte as it was.
    r = RunCliWith({"import", plan, csv, "--skip-bad"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("rows read: 61\n"), std::string::npos) << r.out;
    const auto w = Weights(plan);
    // That is 1 + 1 + 60 days. Day 3 is the row with the open quote and must stay empty.
    EXPECT_EQ(w.size(), 62u);  // 1 March, 2 March as it was, 4 March to 2 May
    EXPECT_EQ(w.at(1), 190);
    EXPECT_EQ(w.count(3), 0u);
    EXPECT_EQ(w.at(63), 190 - 63 / 4);
}

TEST_F(CliTrust, QuotingThatCannotBeReadIsABadRowWhereverItIs) {
    const std::string plan = PlanCopy();
    const std::string csv = Write(
        "quotes.csv", "Date,Weight (lb)\n2024-03-01,190\n2024-03-03,1\"89\n2024-03-04,\"188\"x\n2024-03-05,187\n");
    const CliRun r = RunCliWith({"import", plan, csv, "--skip-bad"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("rows skipped: 2\n  line 3, quoting: its quoting cannot be read"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  line 4, quoting: "), std::string::npos) << r.out;
    EXPECT_EQ(Weights(plan), (std::map<int, double>{{1, 190}, {2, 199}, {5, 187}}));
}

// A stream whose every write fails, as on a full disk.
class FullDisk : public std::streambuf {
protected:
    // No put area is ever set, so single characters come here and blocks go to xsputn. Both report
    // failure, which makes the ostream set its badbit. Flushing alone still succeeds, as sync is
    // not overridden, so a command has to notice the failed writes themselves.
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST_F(CliTrust, AStandardOutputThatCannotBeWrittenFailsAndSaysSo) {
    const std::string plan = PlanCopy();
    const std::string csv = Write("w.csv", "Date,Weight (lb)\n2024-03-04,190\n");
    // One entry for each way of producing output: a plan, a report as text or JSON, an export, a
    // listing, help and the version. Each has to notice the failure, even those that only print
    // fixed text.
    const std::vector<std::vector<std::string>> commands{
        {"import", "-", csv},
        {"report", plan},
        {"report", plan, "--json"},
        {"export", plan},
        {"new", "-", "--start", "2024-01-01", "--start-weight", "200", "--goal", "2024-03-11", "--goal-weight", "180"},
        {"print", plan, "--listing", "-o", "-"},
        {"--help"},
        {"help", "import"},
        {"--version"}};
    for (const auto& args : commands) {
        // Streams are made afresh for each command, since a failed ostream stays failed and old
        // error text would satisfy the check for the next command.
        FullDisk full;
        std::ostream out(&full);
        // Supplies the plan to the command that names it as "-"; the others take a path or need no
        // plan.
        std::istringstream in(ReadText(plan));
        std::ostringstream err;
        // A fixed time zone and date keep the run independent of the clock and settings of the
        // machine.
        cli::CliIo io{in, out, err, QTimeZone("America/New_York"), QDate(2024, 3, 10)};
        QStringList list{"pondrel-cli"};
        for (const auto& a : args) list << QString::fromStdString(a);
        EXPECT_EQ(cli::RunCli(list, io), 1) << args[0];
        EXPECT_NE(err.str().find("standard output"), std::string::npos) << args[0] << ": " << err.str();
    }
}

// Runs the real executable, so that the process's own standard output and exit code are covered as
// well as RunCli with a test stream. On Linux, /dev/full accepts being opened but fails every
// write with "No space left on device".
TEST_F(CliTrust, TheProgramWritingIntoAFullDeviceExitsWithFailure) {
    const std::string plan = PlanCopy();
    for (const QStringList& args :
         {QStringList{"--help"}, QStringList{"report", QString::fromStdString(plan)},
          QStringList{"import", "-", QString::fromStdString(CliFixture("bad_rows.csv")), "--skip-bad"}}) {
        QProcess p;
        p.setStandardOutputFile("/dev/full");
        p.setStandardInputFile(QString::fromStdString(plan));
        p.start(PONDREL_CLI, args);
        // False on a timeout of 30 seconds or when the program did not start; the test stops
        // there, because the exit code would then mean nothing.
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 1) << args.join(' ').toStdString();
        // An exit code of 1 is also what bad rows give, so the message is needed to show that the
        // failed write was the cause.
        EXPECT_TRUE(p.readAllStandardError().contains("could not write to standard output: No space left on device"))
            << args.join(' ').toStdString();
    }
}

TEST_F(CliTrust, QtsOwnNotesNeverReachTheTerminal) {
    const std::string plan = PlanCopy();
    QProcess p;
    // Nothing creates the directory "missing", so the PDF cannot be opened. A separate process is
    // needed because Qt sends its warnings to the real standard error, not to the stream handed to
    // RunCli.
    p.start(PONDREL_CLI,
            {"print", QString::fromStdString(plan), "--listing", "-o", QString::fromStdString(In("missing/x.pdf"))});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_FALSE(err.contains("QPainter")) << err.toStdString();
    // Checking the start of the text also rules out any other library message printed ahead of the
    // program's own.
    EXPECT_TRUE(err.startsWith("pondrel-cli: the printout was not made")) << err.toStdString();
}

TEST_F(CliTrust, SkipBadWhereEveryRowIsBadIsAFailure) {
    const std::string plan = PlanCopy(), before = ReadText(plan);
    // One row fails on its weight and the other on its date, as February 2024 has 29 days. The
    // message has to name the right column for each.
    const std::string csv = Write("all_bad.csv", "Date,Weight (lb)\n2024-03-01,abc\n2024-02-30,190\n");
    const CliRun r = RunCliWith({"import", plan, csv, "--skip-bad"});
    // --skip-bad allows some rows to be dropped, but an import that would store nothing still has
    // to fail.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("none of the rows of " + csv +
                         " with a weight could be read; nothing was written.\n"
                         "pondrel-cli:   line 2, Weight (lb): \"abc\" is not a number\n"
                         "pondrel-cli:   line 3, Date: \"2024-02-30\": it is not a date\n"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(ReadText(plan), before);
}

// ---- columns by meaning ------------------------------------------------------

struct MeaningCase {
    // Becomes the last part of the test's name, so it must be unique in the suite and hold only
    // letters, digits and underscores.
    const char* name;
    const char* csv;
    // Everything the plan holds afterwards, so the 199 lb already recorded on day 2 is listed in
    // each case.
    std::map<int, double> weights;  // plan day -> pounds
    const char* summary;            // a piece of the summary
};
// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MeaningCase. Without it, failures would show the raw bytes of the struct.
void PrintTo(const MeaningCase& c, std::ostream* os) { *os << c.name; }

class ColumnsByMeaning : public CliTrust, public ::testing::WithParamInterface<MeaningCase> {};

TEST_P(ColumnsByMeaning, TheTimeOfTheWeighingWinsOverBookkeepingTimes) {
    const MeaningCase& c = GetParam();
    const std::string plan = PlanCopy();
    const CliRun r = RunCliWith({"import", plan, Write("m.csv", c.csv), "--replace"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The bookkeeping times all fall on 9 March, so choosing the wrong column would put a weight
    // on day 9 and leave days 4 and 5 empty.
    EXPECT_EQ(Weights(plan), c.weights) << r.out;
    EXPECT_NE(r.out.find(c.summary), std::string::npos) << r.out;
}

// Kilograms are expected as pounds rounded to two decimals: 90.1 kg is 198.636 lb, stored as
// 198.64, and 86.4 kg is 190.479 lb, stored as 190.48. The comparison is exact, so a change in
// rounding shows up here.
INSTANTIATE_TEST_SUITE_P(
    Cli, ColumnsByMeaning,
    ::testing::Values(
        MeaningCase{"MeasuredAtOverUpdatedAt",
                    "measured_at,weight_kg,updated_at\n"
                    "2024-03-04 07:10:00,90.1,2024-03-09 10:00:00\n"
                    "2024-03-05 07:12:00,90.0,2024-03-09 10:00:00\n"
                    "2024-03-06 07:05:00,89.8,2024-03-09 10:00:00\n",
                    {{2, 199}, {4, 198.64}, {5, 198.42}, {6, 197.98}},
                    "date column \"measured_at\" (the time of the weighing, over \"updated_at\""},
        MeaningCase{"AppleHealthStartDateOverCreationDate",
                    "type,sourceName,unit,creationDate,startDate,endDate,value\n"
                    "HKQuantityTypeIdentifierBodyMass,Scale,lb,2024-03-09 08:00:00 -0500,"
                    "2024-03-04 07:02:10 -0500,2024-03-04 07:02:10 -0500,190.2\n"
                    "HKQuantityTypeIdentifierBodyMass,Scale,lb,2024-03-09 08:00:00 -0500,"
                    "2024-03-05 07:01:00 -0500,2024-03-05 07:01:00 -0500,189.8\n",
                    {{2, 199}, {4, 190.2}, {5, 189.8}},
                    "date column \"startDate\" (the time of the weighing, over \"creationDate\", \"endDate\""},
        MeaningCase{"SamsungStartTimeNotJoinedToUpdateTime",
                    "start_time,update_time,create_time,time_offset,weight,body_fat\n"
                    "2024-03-04 12:10:00.000,2024-03-09 10:00:00.000,2024-03-09 10:00:00.000,UTC-0500,86.4,25\n"
                    "2024-03-05 12:05:00.000,2024-03-09 10:00:00.000,2024-03-09 10:00:00.000,UTC-0500,86.2,25\n",
                    {{2, 199}, {4, 190.48}, {5, 190.04}},
                    "date column \"start_time\" (the time of the weighing, over \"update_time\", \"create_time\""}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- one measurement per row -------------------------------------------------

TEST_F(CliTrust, AFileOfManyMeasurementsKeepsOnlyItsWeightRows) {
    const std::string csv = Write("cronometer.csv",
                                  "Day,Group,Metric,Unit,Amount\n"
                                  "2024-03-04,Biometrics,Weight,lbs,190.2\n"
                                  "2024-03-04,Biometrics,Body Fat,%,31.5\n"
                                  "2024-03-04,Biometrics,Heart Rate,bpm,64\n"
                                  "2024-03-05,Biometrics,Weight,kg,86.2\n"
                                  "2024-03-05,Biometrics,Blood Pressure,mmHg,120\n");
    // Found alone, and with the value column named as a user would.
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"--skip-bad"},
          std::vector<std::string>{"--weight-column", "Amount", "--unit", "lb", "--skip-bad"}}) {
        // A new copy for each set of options, so the second pass cannot succeed on weights stored
        // by the first.
        const std::string plan = PlanCopy();
        std::vector<std::string> args{"import", plan, csv};
        args.insert(args.end(), options.begin(), options.end());
        const CliRun r = RunCliWith(args);
        ASSERT_EQ(r.status, 0) << r.err;
        // The 5 March row carries its own unit, kg, and 86.2 kg is 190.04 lb. The result is the
        // same with --unit lb, so the unit in the row wins over the option.
        EXPECT_EQ(Weights(plan), (std::map<int, double>{{2, 199}, {4, 190.2}, {5, 190.04}})) << r.out;
        EXPECT_NE(r.out.find("rows of other measurements passed over: 3\n"), std::string::npos) << r.out;
        // Body fat, heart rate and blood pressure rows are not bad rows. They have a count of
        // their own and must not be reported as skipped.
        EXPECT_NE(r.out.find("rows skipped: 0\n"), std::string::npos) << r.out;
    }
}

// ---- messages and layouts that needed options -------------------------------

struct SayCase {
    const char* name;
    const char* csv;
    std::vector<std::string> options;
    int status;
    const char* said;  // a piece of the output (status 0) or of the error output
};
void PrintTo(const SayCase& c, std::ostream* os) { *os << c.name; }

class ImportSays : public CliTrust, public ::testing::WithParamInterface<SayCase> {};

TEST_P(ImportSays, WhatItDidOrWhatToDo) {
    const SayCase& c = GetParam();
    const std::string plan = PlanCopy();
    // With --dry-run these cases look only at what is said; the options of the case follow the
    // fixed arguments.
    std::vector<std::string> args{"import", plan, Write("in.csv", c.csv), "--dry-run"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const CliRun r = RunCliWith(args);
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    // A successful import explains itself on standard output and a refused one on the error
    // output, so the expected status decides where to look.
    EXPECT_NE((c.status == 0 ? r.out : r.err).find(c.said), std::string::npos) << r.out << r.err;
}

// Some inputs are built to be ambiguous. 90.1 without a unit fits a plan near 199 lb only as
// kilograms (198.64 lb). 03/04/24 could be March or April, but 03/13/24 below it can only have the
// month first. In the semicolon file the commas are decimal marks, so the error has to come from
// reading it with semicolons.
INSTANTIATE_TEST_SUITE_P(
    Cli, ImportSays,
    ::testing::Values(SayCase{"UnitFromTheValues",
                              "Date,Weight\n2024-03-04,90.1\n",
                              {},
                              0,
                              "unit kg (from the values; give --unit to choose)\n"},
                      SayCase{"TitleLineWithANamedColumn",
                              "Body\nDate,Weight,BMI\n2024-03-04,190.1,27\n",
                              {"--weight-column", "Weight", "--unit", "lb"},
                              0,
                              "date column \"Date\", weight column \"Weight\""},
                      SayCase{"DateNoLayoutReadsNamesTheOption",
                              "Date,Weight (lb)\n4th of March 2024,190\n",
                              {},
                              1,
                              "\"4th of March 2024\": no layout that pondrel-cli knows reads it; give its layout with "
                              "--date-format, e.g. --date-format \"d'th' 'of' MMMM yyyy\""},
                      SayCase{
                          "TheReasonOfTheDelimiterThatFoundTheHeader",
                          "Date;Morning weight (kg);Evening weight (kg)\n2024-03-04;90,1;90,9\n",
                          {},
                          1,
                          "several weight columns (\"Morning weight (kg)\", \"Evening weight (kg)\"); choose one with "
                          "--weight-column"},
                      SayCase{"TwoDigitYearsSayHowTheyWereRead",
                              "Date,Weight (lb)\n03/04/24,190\n03/13/24,189\n",
                              {},
                              0,
                              "two-digit years read in the century nearest the plan's start (24 as 2024)\n"},
                      SayCase{"TwoDigitYearsThroughTheOption",
                              "Date,Weight (lb)\n04.03.24,190\n",
                              {"--date-format", "dd.MM.yy"},
                              0,
                              "days stored: 1\n"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(CliTrust, HelpCommandIsTheCommandsHelp) {
    const CliRun a = RunCliWith({"help", "import"}), b = RunCliWith({"import", "--help"});
    EXPECT_EQ(a.status, 0);
    EXPECT_EQ(a.out, b.out);
    // Equal texts alone would also pass if both forms printed the same general help; this phrase
    // ties the output to the help of import.
    EXPECT_NE(a.out.find("16 MiB"), std::string::npos);
}

}  // namespace
}  // namespace pondrel
