// The row reader of an import (see import_read.h).
#include "cli/import_read.h"

#include <algorithm>
#include <memory>
#include <sstream>

#include "cli/cli_common.h"
#include "cli/date_reader.h"
#include "cli/import_rows.h"
#include "log/message_text.h"

namespace pondrel::cli {

namespace {

// The qualification is needed: a plain Quoted here would find this function and call itself
// without end.
std::string Quoted(const std::string& s) { return pondrel::Quoted(s); }  // the one quoting rule

// A column of -1 (not present) or one past the row's end gives an empty string, so optional
// columns can be asked for without a check.
std::string Field(const CsvRow& row, int i) {
    return i >= 0 && i < static_cast<int>(row.fields.size()) ? row.fields[static_cast<std::size_t>(i)] : std::string();
}

// A cell that says there is no value: empty, or the words apps write for a
// missing reading ("--", "n/a", Home Assistant's "unavailable").
bool NoValue(std::string_view cell) {
    const auto b = cell.find_first_not_of(" \t");
    if (b == std::string_view::npos) return true;
    std::string t(cell.substr(b, cell.find_last_not_of(" \t") - b + 1));
    for (char& c : t) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    // The whole trimmed cell must match, so " N/A " counts as no value while "-5" goes on to be
    // parsed.
    for (std::string_view none : {"-", "--", "n/a", "na", "unavailable", "unknown", "null", "none"})
        if (t == none) return true;
    return false;
}

// Pounds at which the plan's own weights lie, widened: a unit whose values
// all fall inside is the only one that fits.
bool FitsPlan(double lowLb, double highLb, const WeightLog& plan) {
    // A plan from 200 to 160 lb accepts 120 to 266 lb. Without positive plan weights nothing fits,
    // and the unit has to come from elsewhere.
    const double lo = std::min(plan.StartWeight, plan.GoalWeight), hi = std::max(plan.StartWeight, plan.GoalWeight);
    return lo > 0 && lowLb >= lo * 0.75 && highLb <= hi * 1.33;
}

// Takes the rows of one pass. The survey only gathers what must be known before any row can be
// judged, the day/month order and the range of values without a unit; the read pass then reports
// bad rows and fills the folder. Each pass needs a Reader of its own, because the row count and
// the remembered day must start afresh, and the objects it refers to must outlive it.
class Reader : public RowSink {
public:
    enum class Stage { Survey, Read };
    Reader(const Columns& c, DateReader& d, ReadRows& o, Stage s) : cols(c), dates(d), out(o), stage(s) {}
    const Columns& cols;
    DateReader& dates;
    ReadRows& out;
    Stage stage;
    // Starts at -1 so that the first row counted is 0, on the same scale as headerIndex.
    int ordinal = -1;
    // The survey's figures: the values of rows that name no unit.
    double lowest = 0, highest = 0;
    int unitless = 0;
    // A row holding a date alone dates the rows after it that hold a time
    // alone (exports grouped by day: " Mar 13, 2024", then "6:58 AM", ...).
    std::string dayOfGroup;

    void Bad(int line, const std::string& field, std::string why) {
        // Both passes meet the same faults, so the survey stays silent to have each counted once.
        // The list stops at kListedBadRows while badCount goes on.
        if (stage != Stage::Read) return;
        if (out.bad.size() < static_cast<std::size_t>(kListedBadRows)) out.bad.push_back({line, field, std::move(why)});
        ++out.badCount;
    }
    void Malformed(int line, const std::string& why) override { Bad(line, "quoting", why); }

    // The unit a row names itself (its cell or a unit column), or Unknown.
    bool Weight(const CsvRow& row, double& value, Unit& unit) {
        const auto v = ParseWeightCell(Field(row, cols.weight), unit);
        if (!v) return false;
        value = *v;
        // A unit written in the cell wins over the unit column.
        if (unit == Unit::Unknown && cols.unitColumn >= 0) unit = UnitOfName(Field(row, cols.unitColumn));
        return true;
    }

    bool Row(const CsvRow& row) override;
};

// Every check a row passes, in the order its message depends on (header,
// metric, weight, date, plan day); each refusal is one short branch.
bool Reader::Row(const CsvRow& row) {
    // Skips the header and whatever stands above it; a headerIndex of -1 skips nothing.
    if (++ordinal <= cols.headerIndex) return true;
    const bool read = stage == Stage::Read;
    if (read) ++out.rowsRead;
    const std::string label = ColumnLabel(cols.weightName, cols.weight);
    const std::string dateLabel = ColumnLabel(cols.dateName, cols.date);
    const int n = row.width;
    if (cols.weight >= n || cols.date >= n) {
        const bool noWeight = cols.weight >= n;
        // Columns are shown counting from 1: a row of 2 fields with the weight at index 3 reads
        // "the row has 2 fields, the weight is in column 4".
        Bad(row.line, noWeight ? label : dateLabel,
            "the row has " + std::to_string(n) + (n == 1 ? " field" : " fields") + ", the " +
                (noWeight ? "weight" : "date") + " is in column " +
                std::to_string((noWeight ? cols.weight : cols.date) + 1));
        return true;
    }
    // Must come before the weight cell is indexed directly below. Such rows add to rowsRead but
    // are not listed as bad.
    if (cols.weight >= kKeptFields || cols.date >= kKeptFields) return true;
    // Comes before the weight is parsed, so that another metric's value is never reported as a bad
    // weight.
    if (cols.metric >= 0 && !IsWeightMetric(Field(row, cols.metric))) {
        if (read) ++out.otherMeasures;
        return true;
    }
    const std::string& weightCell = row.fields[static_cast<std::size_t>(cols.weight)];
    std::string dateCell = Field(row, cols.date), timeCell = Field(row, cols.time);
    if (NoValue(weightCell)) {
        if (dates.Read(dateCell, "").ok && TimeOfDayMs(dateCell) < 0) {
            dayOfGroup = dateCell;
            return true;  // a day's heading, not a weighing
        }
        if (read) ++out.withoutWeight;
        return true;
    }
    // Under a heading "Mar 13, 2024", a row with "6:58 AM" in the date column is read as that day
    // at that time. A row with a date of its own keeps it.
    if (!dayOfGroup.empty() && timeCell.empty() && TimeOfDayMs(dateCell) >= 0) {
        timeCell = dateCell;
        dateCell = dayOfGroup;
    }
    // The survey leaves only after the swap above, so Observe is given the day and not a lone
    // time.
    if (!read) {
        dates.Observe(dateCell);
        double v = 0;
        Unit u = Unit::Unknown;
        // Rows that name their unit stay out of the range, which is used to guess the unit of the
        // others.
        if (Weight(row, v, u) && u == Unit::Unknown) {
            if (unitless == 0 || v < lowest) lowest = v;
            if (unitless == 0 || v > highest) highest = v;
            ++unitless;
        }
        return true;
    }
    double value = 0;
    Unit unit = Unit::Unknown;
    if (!Weight(row, value, unit)) {
        Bad(row.line, label, Quoted(weightCell) + " is not a number");
        return true;
    }
    // out.unit is settled between the two passes, so it may be relied on here but not in the
    // survey.
    if (unit == Unit::Unknown) unit = out.unit;
    const double lb = ToStoredPounds(value, unit);
    // Checked after conversion, so one limit serves both units: 500 kg becomes 1102.31 lb and is
    // refused.
    if (lb < 1 || lb > 999) {
        Bad(row.line, label,
            Quoted(weightCell) +
                (UnitOfName(weightCell) == Unit::Unknown ? std::string(" ") + UnitName(unit) : std::string()) +
                " is outside 1 to 999 lb");
        return true;
    }
    const ReadDate date = dates.Read(dateCell, timeCell, Field(row, cols.offset));
    if (!date.ok) {
        // The opening words of the reader's reason decide which column is blamed, so rewording
        // that reason in DateReader changes the message here.
        const bool timeFault = date.why.rfind("the time", 0) == 0;
        Bad(row.line, timeFault ? ColumnLabel(cols.timeName, cols.time) : dateLabel,
            (timeFault ? "" : Quoted(dateCell) + ": ") + date.why);
        return true;
    }
    out.folder->Add({date.dayNumber, date.msOfDay, lb, row.line});
    ++out.weighings;
    return true;
}

}  // namespace

std::string ColumnLabel(const std::string& name, int index) {
    return name.empty() ? "column " + std::to_string(index + 1) : name;
}

// Runs in a fixed order: decode, detect the layout, survey all rows, settle the date order and the
// unit, then read all rows again. The weighings go to the caller's folder, not the result, which
// keeps a pointer to it; storing them in the plan is left to the caller.
ReadRows ReadExport(const std::string& input, std::string bytes, const ImportOptions& opt, const QTimeZone& local,
                    const WeightLog& plan, DayFolder& folder) {
    std::string text, why;
    if (!DecodeText(bytes, text, why)) Fail(input + " is not a CSV file: " + why);
    std::string().swap(bytes);  // the text alone from here on
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    // The first character that is not blank decides alone between JSON and delimited text.
    const bool json = first != std::string::npos && (text[first] == '[' || text[first] == '{');

    ReadRows out;
    out.json = json;
    out.folder = &folder;
    const Detected layout = DetectLayout(input, text, opt, local, json);
    out.delimiter = layout.delimiter;
    out.columns = layout.columns;
    const Columns& cols = out.columns;
    // A headerIndex of -1 is not enough, since a header found in a comment line has it too.
    out.headerless = cols.headerIndex < 0 && cols.dateName.empty() && !cols.headerFromComment;
    std::unique_ptr<RowSource> source;
    if (json) source = std::make_unique<JsonRows>(text);
    else source = std::make_unique<TextRows>(text, out.delimiter);
    out.rowWord = source->RowWord();

    DateReader dates(opt.dateFormat, local, plan.StartYear > 0 ? static_cast<int>(plan.StartYear) : 2000);
    Reader survey(cols, dates, out, Reader::Stage::Survey);
    if (!source->Pass(survey, why, 0)) Fail(input + " cannot be read: " + why);
    // Needs the whole survey first: 03/04/2024 fits both orders until some other row has a part
    // over 12.
    if (!dates.Settle(why)) Fail("the dates in column " + Quoted(ColumnLabel(cols.dateName, cols.date)) + ": " + why);

    // The sources are tried from the most explicit to the least: the option, the column's name,
    // the comment lines, and last a guess from the values.
    if (opt.unit != Unit::Unknown) {
        out.unit = opt.unit;
        out.unitWhy = "--unit";
    } else if (cols.unit != Unit::Unknown) {
        out.unit = cols.unit;
        out.unitWhy = "from the column's name";
    } else if (layout.commentUnit != Unit::Unknown) {
        out.unit = layout.commentUnit;
        out.unitWhy = "from the file's comment lines";
    } else if (survey.unitless > 0) {
        if (!cols.unitWord.empty())
            Fail("the weight column " + Quoted(cols.weightName) + " is in " + Quoted(cols.unitWord) +
                 ", a unit pondrel-cli does not read; convert the weights to kg or lb first");
        // Values of 85 to 90 against a plan from 200 to 160 lb are too low as pounds, but as
        // kilograms they are 187 to 198 lb and fit, so kg is chosen.
        const bool lb = FitsPlan(survey.lowest, survey.highest, plan);
        const bool kg = FitsPlan(survey.lowest / kKgPerLb, survey.highest / kKgPerLb, plan);
        // Guesses only when exactly one unit fits; both or neither ends the import.
        if (lb != kg) {
            out.unit = lb ? Unit::Lb : Unit::Kg;
            out.unitWhy = "from the values; give --unit to choose";
        } else {
            Fail("the unit of the weights is not known: the weight column " +
                 Quoted(ColumnLabel(cols.weightName, cols.weight)) +
                 " names none, and the values fit both kg and lb or neither against the plan's weights.\n"
                 "Give --unit kg or --unit lb.");
        }
    } else {
        out.unit = Unit::Lb;  // every row names its own unit
        out.unitWhy = "";
    }

    Reader reader(cols, dates, out, Reader::Stage::Read);
    if (!source->Pass(reader, why, 0)) Fail(input + " cannot be read: " + why);
    // Asked after the read pass, because the flag is set while dates are read.
    out.twoDigitYears = dates.SawTwoDigitYear();
    out.nearYear = dates.NearYear();
    return out;
}

std::string BadRowList(const ReadRows& read) {
    std::ostringstream s;
    for (const BadRow& b : read.bad) s << "\n  " << read.rowWord << " " << b.line << ", " << b.field << ": " << b.why;
    // With 5 bad rows of which 3 were kept, this adds "... and 2 more".
    if (read.badCount > static_cast<int>(read.bad.size()))
        s << "\n  ... and " << read.badCount - static_cast<int>(read.bad.size()) << " more";
    return s.str();
}

}  // namespace pondrel::cli
