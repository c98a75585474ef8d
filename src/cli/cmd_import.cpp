// pondrel-cli import: the weights of a CSV export into a plan's days.
#include <ostream>
#include <sstream>

#include "commands.h"
#include "date_reader.h"
#include "day_weights.h"
#include "export_csv.h"
#include "message_text.h"

namespace pondrel::cli {

namespace {

constexpr int kDetectLines = 60;  // lines read to find the header and delimiter
constexpr int kListedBadRows = 10;

struct BadRow {
    int line = 0;
    std::string field, why;
};

struct ImportOptions {
    char delimiter = 0;  // 0: detect
    ColumnRequest columns;
    Unit unit = Unit::Unknown;
    QString dateFormat;
    SameDay sameDay = SameDay::First;
    bool replace = false, skipBad = false, dryRun = false;
};

struct ReadRows {
    char delimiter = ',';
    Columns columns;
    Unit unit = Unit::Unknown;
    bool unitFromOption = false;
    int rowsRead = 0, withoutWeight = 0;
    std::vector<Weighing> weighings;
    std::vector<BadRow> bad;
};

char DelimiterOption(const std::string& value) {
    if (value == "tab" || value == "\\t" || value == "\t") return '\t';
    if (value == "comma") return ',';
    if (value == "semicolon") return ';';
    if (value.size() == 1 && value != "\"" && value != "\n" && value != "\r") return value[0];
    BadUsage("--delimiter takes one character, or tab, comma or semicolon, not " + Quoted(value));
}

std::string Quoted(const std::string& s) { return pondrel::Quoted(s); }  // the one quoting rule

std::string ColumnLabel(const std::string& name, int index) {
    return name.empty() ? "column " + std::to_string(index + 1) : name;
}

ReadRows ReadExport(const std::string& input, const std::string& bytes, const ImportOptions& opt,
                    const QTimeZone& local) {
    std::string text, why;
    if (!DecodeText(bytes, text, why)) Fail(input + " is not a CSV file: " + why);

    ReadRows out;
    std::vector<CsvRow> rows;
    // The delimiter: the one given, else the one under which a header with a
    // date and a weight column appears and most rows read well (then the
    // widest header wins).
    if (opt.delimiter != 0) {
        out.delimiter = opt.delimiter;
    } else {
        std::string firstWhy;
        std::size_t bestFields = 0;
        int bestFits = 0;
        bool found = false;
        for (char d : kDelimiters) {
            std::vector<CsvRow> sample;
            std::string w;
            if (!ReadCsvRows(text, d, sample, w, kDetectLines)) continue;
            const auto cols = FindColumns(sample, opt.columns, w);
            if (!cols) {
                if (firstWhy.empty()) firstWhy = w;
                continue;
            }
            const std::size_t width =
                cols->headerIndex >= 0 ? sample[static_cast<std::size_t>(cols->headerIndex)].fields.size()
                                       : sample.front().fields.size();
            // Rows that read well under this delimiter: a number for the
            // weight and a date cell that holds no other delimiter.
            int fits = 0;
            for (std::size_t r = static_cast<std::size_t>(cols->headerIndex + 1); r < sample.size(); ++r) {
                const auto& f = sample[r].fields;
                const auto di = static_cast<std::size_t>(cols->date), wi = static_cast<std::size_t>(cols->weight);
                if (di < f.size() && wi < f.size() && f[di].find_first_of(",;\t") == std::string::npos &&
                    ParseNumber(f[wi], d != ','))
                    ++fits;
            }
            if (!found || fits > bestFits || (fits == bestFits && width > bestFields)) {
                out.delimiter = d;
                bestFields = width;
                bestFits = fits;
                found = true;
            }
        }
        if (!found)
            Fail(input + " is not a CSV export that pondrel-cli can read: " + firstWhy +
                 ".\nName the columns with --date-column and --weight-column (a name or a number), "
                 "and the separator with --delimiter.");
    }
    if (!ReadCsvRows(text, out.delimiter, rows, why)) Fail(input + " cannot be read as CSV: " + why);
    const auto cols = FindColumns(rows, opt.columns, why);
    if (!cols)
        Fail(input + " is not a CSV export that pondrel-cli can read: " + why +
             ".\nName the columns with --date-column and --weight-column.");
    out.columns = *cols;

    if (opt.unit != Unit::Unknown) {
        out.unit = opt.unit;
        out.unitFromOption = true;
    } else if (cols->unit != Unit::Unknown) {
        out.unit = cols->unit;
    } else if (!cols->unitWord.empty()) {
        Fail("the weight column " + Quoted(cols->weightName) + " is in " + Quoted(cols->unitWord) +
             ", a unit pondrel-cli does not read; convert the weights to kg or lb first");
    } else {
        Fail("the unit of the weights is not known: the weight column " +
             Quoted(ColumnLabel(cols->weightName, cols->weight)) + " names none.\nGive --unit kg or --unit lb.");
    }

    const std::size_t first = static_cast<std::size_t>(cols->headerIndex + 1);
    DateReader dates(opt.dateFormat, local);
    {
        std::vector<std::string_view> cells;
        cells.reserve(rows.size());
        for (std::size_t r = first; r < rows.size(); ++r)
            if (static_cast<std::size_t>(cols->date) < rows[r].fields.size())
                cells.emplace_back(rows[r].fields[static_cast<std::size_t>(cols->date)]);
        if (!dates.Settle(cells, why))
            Fail("the dates in column " + Quoted(ColumnLabel(cols->dateName, cols->date)) + ": " + why);
    }

    const bool decimalComma = out.delimiter != ',';
    const std::string dateLabel = ColumnLabel(cols->dateName, cols->date);
    const std::string weightLabel = ColumnLabel(cols->weightName, cols->weight);
    const std::string timeLabel = cols->time >= 0 ? ColumnLabel(cols->timeName, cols->time) : "";
    out.weighings.reserve(rows.size() - std::min(rows.size(), first));
    for (std::size_t r = first; r < rows.size(); ++r) {
        const CsvRow& row = rows[r];
        ++out.rowsRead;
        auto bad = [&](const std::string& field, std::string reason) {
            out.bad.push_back({row.line, field, std::move(reason)});
        };
        const auto n = static_cast<int>(row.fields.size());
        if (cols->weight >= n || cols->date >= n) {
            const bool noWeight = cols->weight >= n;
            bad(noWeight ? weightLabel : dateLabel,
                "the row has " + std::to_string(n) + (n == 1 ? " field" : " fields") + ", the " +
                    (noWeight ? "weight" : "date") + " is in column " +
                    std::to_string((noWeight ? cols->weight : cols->date) + 1));
            continue;
        }
        const std::string& weightCell = row.fields[static_cast<std::size_t>(cols->weight)];
        if (weightCell.find_first_not_of(" \t") == std::string::npos) {
            ++out.withoutWeight;
            continue;
        }
        const auto value = ParseNumber(weightCell, decimalComma);
        if (!value) {
            bad(weightLabel, Quoted(weightCell) + " is not a number");
            continue;
        }
        const double lb = ToStoredPounds(*value, out.unit);
        if (lb < 1 || lb > 999) {
            bad(weightLabel, Quoted(weightCell) + " " + UnitName(out.unit) + " is outside 1 to 999 lb");
            continue;
        }
        const std::string_view timeCell =
            cols->time >= 0 && cols->time < n ? std::string_view(row.fields[static_cast<std::size_t>(cols->time)])
                                              : std::string_view();
        const ReadDate date = dates.Read(row.fields[static_cast<std::size_t>(cols->date)], timeCell);
        if (!date.ok) {
            const bool timeFault = date.why.rfind("the time", 0) == 0;
            bad(timeFault ? timeLabel : dateLabel,
                (timeFault ? "" : Quoted(row.fields[static_cast<std::size_t>(cols->date)]) + ": ") + date.why);
            continue;
        }
        out.weighings.push_back({date.dayNumber, date.msOfDay, lb, row.line});
    }
    return out;
}

std::string BadRowList(const std::vector<BadRow>& bad) {
    std::ostringstream s;
    for (std::size_t i = 0; i < bad.size() && i < static_cast<std::size_t>(kListedBadRows); ++i)
        s << "\n  line " << bad[i].line << ", " << bad[i].field << ": " << bad[i].why;
    if (bad.size() > static_cast<std::size_t>(kListedBadRows))
        s << "\n  ... and " << bad.size() - kListedBadRows << " more";
    return s.str();
}

}  // namespace

int CmdImport(const QStringList& args, CliIo& io) {
    CommandLine cl("import", "PLAN.wyw INPUT.csv [options]",
                   "Puts the weights of a CSV export (a smart scale, a phone app, a spreadsheet) into the\n"
                   "plan's days. The date and weight columns are found from the header; all or nothing:\n"
                   "a row that cannot be read stops the import and nothing is written.");
    cl.parser.addOptions({
        {"delimiter", "Field separator: a character, or tab, comma or semicolon (default: detected).", "C"},
        {"date-column", "The date column: its header name or its number from 1.", "COL"},
        {"time-column", "A separate time column joined to the date.", "COL"},
        {"weight-column", "The weight column: its header name or its number from 1.", "COL"},
        {"unit", "The weights are in kg or lb (default: from the weight column's name).", "UNIT"},
        {"date-format", "Layout of the dates in Qt's letters, e.g. dd.MM.yyyy or \"M/d/yyyy h:mm AP\".", "FMT"},
        {"same-day", "Several weighings on a day: first (default), last or mean.", "RULE"},
        {"replace", "Days that already have a weight get the imported one."},
        {"skip-bad", "Skip rows that cannot be read (they are listed) instead of stopping."},
        {"dry-run", "Read and report; write nothing."},
    });
    if (!cl.Parse(args, io.out, 2, 2)) return kDone;
    const std::string planPath = cl.Positional(0), input = cl.Positional(1);
    if (planPath == "-" && input == "-") BadUsage("the plan and the CSV file cannot both be standard input");

    ImportOptions opt;
    if (cl.Has("delimiter")) opt.delimiter = DelimiterOption(cl.Value("delimiter"));
    opt.columns.date = ParseColumnPick(cl.Value("date-column"));
    opt.columns.time = ParseColumnPick(cl.Value("time-column"));
    opt.columns.weight = ParseColumnPick(cl.Value("weight-column"));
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

    Plan plan = LoadPlan(planPath, io);
    if (plan.log.DayCount < 1)
        Fail("the plan " + planPath + " has no days (its goal date is before its start date)");
    const ReadRows read = ReadExport(input, ReadInput(input, io, "CSV file"), opt, io.local);
    if (!read.bad.empty() && !opt.skipBad)
        Fail(std::to_string(read.bad.size()) + (read.bad.size() == 1 ? " row" : " rows") + " of " + input +
             " cannot be read; nothing was written." + BadRowList(read.bad) +
             "\nMend them, or give --skip-bad to import the other rows.");

    WeightLog log = plan.log;
    const ImportCounts c = StoreDayWeights(log, read.weighings, opt.sameDay, opt.replace);

    // The summary goes where the plan does not.
    std::ostream& report = planPath == "-" && !opt.dryRun ? io.err : io.out;
    const Columns& cols = read.columns;
    report << Escaped(input) << ": " << DelimiterName(read.delimiter) << " separated; date column "
           << Quoted(ColumnLabel(cols.dateName, cols.date));
    if (cols.time >= 0) report << " with time column " << Quoted(ColumnLabel(cols.timeName, cols.time));
    report << ", weight column " << Quoted(ColumnLabel(cols.weightName, cols.weight)) << " in "
           << UnitName(read.unit) << (read.unitFromOption ? " (--unit)" : "") << "\n";
    report << "rows read: " << read.rowsRead << "\n";
    report << "days stored: " << c.daysStored << "\n";
    report << "weights replaced: " << c.replaced << "\n";
    if (c.kept > 0) report << "days that kept their weight (--replace overwrites them): " << c.kept << "\n";
    if (c.unchanged > 0) report << "days that already held the same weight: " << c.unchanged << "\n";
    report << "same-day rows merged: " << c.merged << "\n";
    report << "rows outside the plan: " << c.outside;
    if (c.outside > 0) report << " (" << IsoDate(c.firstOutside) << " to " << IsoDate(c.lastOutside) << ")";
    report << "\n";
    if (read.withoutWeight > 0) report << "rows without a weight: " << read.withoutWeight << "\n";
    report << "rows skipped: " << read.bad.size() << BadRowList(read.bad) << "\n";

    if (opt.dryRun) {
        report << "dry run: " << Escaped(planPath) << " was not written\n";
    } else if (c.daysStored == 0) {
        report << "nothing to store: " << Escaped(planPath) << " was left as it was\n";
        if (planPath == "-") SavePlan(planPath, log, io);
    } else {
        SavePlan(planPath, log, io, &plan.identity);
        if (planPath != "-") report << Escaped(planPath) << " written\n";
    }
    report.flush();
    return kDone;
}

}  // namespace pondrel::cli
