// pondrel-cli import: the weights of an export (CSV, plain text columns or
// JSON) into a plan's days. Here are the command's options, its refusals and
// its summary; the layout is found in import_layout.cpp, the rows are read
// in import_read.cpp, and come from import_rows.cpp.
#include <ostream>

#include "cli/commands.h"
#include "cli/export_csv.h"
#include "cli/import_read.h"
#include "log/message_text.h"

namespace pondrel::cli {

namespace {

// Puts the weights of an export into the days of a plan. CmdImport turns the options into an
// ImportOptions, has ReadExport fill a DayFolder made for the plan's range of days, and lets that
// folder store its weights into a copy of the log. Rows that cannot be read stop the command
// before storing, unless --skip-bad is given and at least one weighing was read. The summary is
// written before the plan is saved. DelimiterOption takes a few names or a single byte, but no
// quote or line end.
char DelimiterOption(const std::string& value) {
    if (value == "tab" || value == "\\t" || value == "\t") return '\t';
    if (value == "comma") return ',';
    if (value == "semicolon") return ';';
    if (value == "blank" || value == "space" || value == " ") return ' ';
    if (value.size() == 1 && value != "\"" && value != "\n" && value != "\r") return value[0];
    BadUsage("--delimiter takes one character, or tab, comma, semicolon or blank, not " + Quoted(value));
}

// The qualified name is needed: a plain Quoted(s) would find this function again and call itself
// without end.
std::string Quoted(const std::string& s) { return pondrel::Quoted(s); }  // the one quoting rule

// Only exactly 1 takes the singular, so 0 reads "0 rows" and 3 reads "3 rows".
std::string Plural(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

// The column picks and the date format are filled in whether or not their options were given;
// delimiter, unit and same-day rule keep the defaults of ImportOptions when absent.
ImportOptions ImportOptionsOf(const CommandLine& cl) {
    ImportOptions opt;
    if (cl.Has("delimiter")) opt.delimiter = DelimiterOption(cl.Value("delimiter"));
    opt.columns.date = ParseColumnPick(cl.Value("date-column"));
    opt.columns.time = ParseColumnPick(cl.Value("time-column"));
    opt.columns.weight = ParseColumnPick(cl.Value("weight-column"));
    // Set only when --unit was given. UnitOption answers pounds for a missing option, which would
    // pass for a choice of the user instead of leaving the unit to be found from the export.
    if (cl.Has("unit")) opt.unit = UnitOption(cl);
    opt.dateFormat = cl.parser.value("date-format");
    if (cl.Has("same-day")) {
        const std::string r = cl.Value("same-day");
        if (r == "first") opt.sameDay = SameDay::First;
        else if (r == "last") opt.sameDay = SameDay::Last;
        else if (r == "mean") opt.sameDay = SameDay::Mean;
        else BadUsage("--same-day takes first, last or mean, not " + Quoted(r));
    }
    opt.replace = cl.Has("replace");
    opt.skipBad = cl.Has("skip-bad");
    opt.dryRun = cl.Has("dry-run");
    return opt;
}

// What was read and stored, in `rows` ("rows" or "records").
void WriteSummary(std::ostream& report, const std::string& input, const ReadRows& read, const ImportCounts& c,
                  const std::string& rows) {
    const Columns& cols = read.columns;
    report << Escaped(input) << ": "
           << (read.json ? std::string("JSON records") : DelimiterName(read.delimiter) + " separated")
           << (cols.headerFromComment ? ", header in a comment line" : "") << (read.headerless ? ", no header" : "")
           << "; date column " << Quoted(ColumnLabel(cols.dateName, cols.date));
    if (!cols.dateWhy.empty()) report << " (" << cols.dateWhy << ")";
    // A negative index means that there is no such column, so 0 is a real one; the same holds for
    // the offset and metric columns below.
    if (cols.time >= 0) report << " with time column " << Quoted(ColumnLabel(cols.timeName, cols.time));
    if (cols.offset >= 0)
        report << " and zone-offset column " << Quoted(ColumnLabel(cols.offsetName, cols.offset))
               << " (the time is UTC; the offset gives the wall clock where it was taken)";
    report << ", weight column " << Quoted(ColumnLabel(cols.weightName, cols.weight));
    if (!cols.weightWhy.empty()) report << " (" << cols.weightWhy << ")";
    if (cols.metric >= 0)
        report << " of the weight rows of " << Quoted(cols.metricName)
               << (cols.unitColumn >= 0 ? ", each in the unit its unit column names" : "");
    report << "\n";
    if (!read.unitWhy.empty()) report << "unit " << UnitName(read.unit) << " (" << read.unitWhy << ")\n";
    // With a nearYear of 2024 the remainder is 24, and the line ends in "(24 as 2024)".
    if (read.twoDigitYears)
        report << "two-digit years read in the century nearest the plan's start (" << read.nearYear % 100 << " as "
               << read.nearYear << ")\n";
    report << rows << " read: " << read.rowsRead << "\n";
    if (read.otherMeasures > 0) report << rows << " of other measurements passed over: " << read.otherMeasures << "\n";
    // The counts of rows read, days stored, weights replaced, merged, outside and skipped are
    // printed even when they are 0; the lines behind a "> 0" test appear only when there is
    // something to tell.
    report << "days stored: " << c.daysStored << "\n";
    report << "weights replaced: " << c.replaced << "\n";
    if (c.kept > 0) report << "days that kept their weight (--replace overwrites them): " << c.kept << "\n";
    if (c.unchanged > 0) report << "days that already held the same weight: " << c.unchanged << "\n";
    report << "same-day " << rows << " merged: " << c.merged << "\n";
    report << rows << " outside the plan: " << c.outside;
    // The first and last date are printed only when at least one row fell outside, as there is no
    // range to name otherwise.
    if (c.outside > 0) report << " (" << IsoDate(c.firstOutside) << " to " << IsoDate(c.lastOutside) << ")";
    report << "\n";
    if (read.withoutWeight > 0) report << rows << " without a weight: " << read.withoutWeight << "\n";
    report << rows << " skipped: " << read.badCount << BadRowList(read) << "\n";
}

}  // namespace

// Neither BadUsage nor Fail returns, and the steps after each check count on that. A refusal
// therefore happens before SavePlan is reached, and the plan stays as it was.
int CmdImport(const QStringList& args, CliIo& io) {
    CommandLine cl("import", "PLAN.wyw INPUT [options]",
                   "Puts the weights of an export (a smart scale, a phone app, a tracker, a spreadsheet; CSV,\n"
                   "plain text columns or a JSON array of records) into the plan's days. The date and\n"
                   "weight columns are found from the header; all or nothing: a row that cannot be read\n"
                   "stops the import and nothing is written. INPUT is at most 16 MiB.");
    cl.parser.addOptions({
        {"delimiter", "Field separator: a character, or tab, comma, semicolon or blank (default: detected).", "C"},
        {"date-column", "The date column: its header name or its number from 1.", "COL"},
        {"time-column", "A separate time column joined to the date.", "COL"},
        {"weight-column", "The weight column: its header name or its number from 1.", "COL"},
        {"unit",
         "The weights are in kg or lb (default: from the cells, the column's name, a comment line or "
         "the values).",
         "UNIT"},
        {"date-format", "Layout of the dates in Qt's letters, e.g. dd.MM.yyyy, MM/dd/yy or \"M/d/yyyy h:mm AP\".",
         "FMT"},
        {"same-day", "Several weighings on a day: first (default), last or mean.", "RULE"},
        {"replace", "Days that already have a weight get the imported one."},
        {"skip-bad", "Skip rows that cannot be read (they are listed) instead of stopping."},
        {"dry-run", "Read and report; write nothing."},
    });
    if (!cl.Parse(args, io.out, 2, 2)) return kDone;
    const std::string planPath = cl.Positional(0), input = cl.Positional(1);
    // One of the two may be "-", but both would have to be read from the same stream.
    if (planPath == "-" && input == "-") BadUsage("the plan and the export cannot both be standard input");

    // The options are judged before the plan or the export is read, so a mistyped one is reported
    // without taking anything from standard input.
    const ImportOptions opt = ImportOptionsOf(cl);

    Plan plan = LoadPlan(planPath, io);
    // The folder below is laid out by the start day and the number of days, so it needs at least
    // one.
    if (plan.log.DayCount < 1) Fail("the plan " + planPath + " has no days (its goal date is before its start date)");
    DayFolder folder(plan.log.StartDayNumber, plan.log.DayCount);
    const ReadRows read = ReadExport(input, ReadInput(input, io, "CSV file"), opt, io.local, plan.log, folder);
    // The std::string makes this a comparison of the text and not of pointers. A row word of
    // "line" gives "rows", any other gives "records".
    const std::string rows = read.rowWord == std::string("line") ? "rows" : "records";
    if (read.badCount > 0 && !opt.skipBad)
        Fail(Plural(read.badCount, read.rowWord == std::string("line") ? "row" : "record", rows.c_str()) + " of " +
             input + " cannot be read; nothing was written." + BadRowList(read) +
             "\nMend them, or give --skip-bad to import the other " + rows + ".");
    // Reached only with --skip-bad, since the check above has stopped the other case. Zero
    // weighings mean that skipping left nothing to import, which is reported as a failure and not
    // as an empty success.
    if (read.badCount > 0 && read.weighings == 0)
        Fail("none of the " + rows + " of " + input + " with a weight could be read; nothing was written." +
             BadRowList(read) +
             "\nMend them, or name the columns and their layout with the options of "
             "pondrel-cli import --help.");

    // Storing works on a copy, so plan.log keeps the weights it was loaded with, and a dry run can
    // count what would be stored without writing it.
    WeightLog log = plan.log;
    const ImportCounts c = folder.Store(log, opt.sameDay, opt.replace);

    // The summary goes where the plan does not.
    std::ostream& report = planPath == "-" && !opt.dryRun ? io.err : io.out;
    WriteSummary(report, input, read, c, rows);

    // Tested first, so that a dry run saves nothing even when the plan is "-", a case in which the
    // next branch would still write it.
    if (opt.dryRun) {
        report << "dry run: " << Escaped(planPath) << " was not written\n";
    } else if (c.daysStored == 0) {
        report << "nothing to store: " << Escaped(planPath) << " was left as it was\n";
        // Whoever reads standard output expects a plan there, so it is passed on even though no
        // day changed.
        if (planPath == "-") SavePlan(planPath, log, io);
    } else {
        SavePlan(planPath, log, io, &plan.identity);
        if (planPath != "-") report << Escaped(planPath) << " written\n";
    }
    report.flush();
    return kDone;
}

}  // namespace pondrel::cli
