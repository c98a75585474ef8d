// pondrel-cli import: the weights of an export (CSV, plain text columns or
// JSON) into a plan's days.
#include <algorithm>
#include <charconv>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <unordered_map>

#include "cli/commands.h"
#include "cli/date_reader.h"
#include "cli/day_weights.h"
#include "cli/export_csv.h"
#include "log/message_text.h"

namespace pondrel::cli {

namespace {

constexpr int kDetectLines = 60;  // lines (JSON records) read to find the header and delimiter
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

// Where the rows come from: delimited text, or the records of a JSON file.
class RowSource {
public:
    virtual ~RowSource() = default;
    virtual bool Pass(RowSink& sink, std::string& why, int maxRows) const = 0;
    virtual const char* RowWord() const { return "line"; }
};

class TextRows : public RowSource {
public:
    TextRows(const std::string& text, char delimiter) : text_(text), delimiter_(delimiter) {}
    bool Pass(RowSink& sink, std::string& why, int maxRows) const override {
        return ForEachRow(text_, delimiter_, sink, why, maxRows);
    }

private:
    const std::string& text_;
    char delimiter_;
};

// The objects of a JSON array (at the top, or the one array an object at
// the top holds) as rows: the keys of the first records (in the order met)
// are the header, each object a row of its scalar values. Read as a stream
// of events, so a large file is never held as a tree.
class JsonRows : public RowSource {
public:
    explicit JsonRows(const std::string& text) : text_(text) {
        struct None : RowSink {
            bool Row(const CsvRow&) override { return true; }
        } none;
        Handler keys(none, kDetectLines, nullptr);
        nlohmann::json::sax_parse(text_, &keys, nlohmann::json::input_format_t::json, true, true);
        header_ = std::move(keys.header);
    }
    const char* RowWord() const override { return "record"; }
    bool Pass(RowSink& sink, std::string& why, int maxRows) const override {
        Handler h(sink, maxRows, &header_);
        const bool ok = nlohmann::json::sax_parse(text_, &h, nlohmann::json::input_format_t::json, true, true);
        if (!ok && !h.stopped) {
            why = h.error.empty() ? "it is not valid JSON" : h.error;
            return false;
        }
        if (h.records == 0 && !h.stopped) {
            why = "it holds no array of records (objects with a date and a weight)";
            return false;
        }
        return true;
    }

private:
    struct Handler : nlohmann::json_sax<nlohmann::json> {
        // Without a header given, the keys are gathered and no row is given.
        Handler(RowSink& s, int max, const std::vector<std::string>* given) : sink(s), maxRows(max) {
            if (given) {
                header = *given;
                for (std::size_t i = 0; i < header.size(); ++i) index.emplace(header[i], i);
            }
            collecting = given == nullptr;
        }
        RowSink& sink;
        int maxRows;
        bool collecting;
        int depth = 0, recordDepth = -1, records = 0;
        std::vector<bool> isArray;  // per open container
        bool inRecord = false, stopped = false;
        std::string currentKey, error;
        std::vector<std::string> header;
        std::unordered_map<std::string, std::size_t> index;
        CsvRow row;

        bool Value(std::string v) {
            if (!inRecord || depth != recordDepth) return true;  // nested values are not columns
            if (v.size() > kKeptFieldBytes) v.resize(kKeptFieldBytes);
            auto it = index.find(currentKey);
            if (it == index.end()) {
                if (collecting && header.size() < static_cast<std::size_t>(kKeptFields)) {
                    index.emplace(currentKey, header.size());
                    header.push_back(currentKey);
                }
                return true;
            }
            if (!collecting) row.fields[it->second] = std::move(v);
            return true;
        }
        bool null() override { return Value(""); }
        bool boolean(bool b) override { return Value(b ? "true" : "false"); }
        bool number_integer(number_integer_t v) override { return Value(std::to_string(v)); }
        bool number_unsigned(number_unsigned_t v) override { return Value(std::to_string(v)); }
        bool number_float(number_float_t, const string_t& raw) override { return Value(raw); }
        bool string(string_t& v) override { return Value(std::move(v)); }
        bool binary(binary_t&) override { return true; }
        bool key(string_t& k) override {
            currentKey = k;
            return true;
        }
        // Records lie a level or two down; nesting far deeper is no export.
        static constexpr int kMaxDepth = 64;
        bool TooDeep() {
            error = "it nests arrays and objects more than " + std::to_string(kMaxDepth) + " levels deep";
            return false;
        }
        bool start_object(std::size_t) override {
            if (++depth > kMaxDepth) return TooDeep();
            // An object directly inside an array, at most two levels down.
            if (!inRecord && depth <= 3 && !isArray.empty() && isArray.back()) {
                inRecord = true;
                recordDepth = depth;
                row.fields.assign(header.size(), std::string());
            }
            isArray.push_back(false);
            return true;
        }
        bool end_object() override {
            isArray.pop_back();
            if (inRecord && depth == recordDepth) {
                inRecord = false;
                if (!collecting) {
                    if (records == 0) {
                        const CsvRow head{0, header, static_cast<int>(header.size())};
                        if (!sink.Row(head)) return Stop();
                    }
                    row.line = records + 1;
                    row.width = static_cast<int>(row.fields.size());
                    if (!sink.Row(row)) return Stop();
                }
                ++records;
                if (maxRows > 0 && records >= maxRows) return Stop();
            }
            --depth;
            return true;
        }
        bool start_array(std::size_t) override {
            if (++depth > kMaxDepth) return TooDeep();
            isArray.push_back(true);
            return true;
        }
        bool end_array() override {
            isArray.pop_back();
            --depth;
            return true;
        }
        bool Stop() {
            stopped = true;
            return false;
        }
        bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
            error = "it is not valid JSON (at byte " + std::to_string(position) + ")";
            return false;
        }
    };
    const std::string& text_;
    std::vector<std::string> header_;
};

struct ReadRows {
    char delimiter = ',';
    bool json = false;
    Columns columns;
    Unit unit = Unit::Unknown;  // for rows that do not name their own
    std::string unitWhy;        // how that unit was known
    bool headerless = false;
    int rowsRead = 0, withoutWeight = 0, otherMeasures = 0;
    DayFolder* folder = nullptr;
    int weighings = 0;
    std::vector<BadRow> bad;  // the first kListedBadRows
    int badCount = 0;
    bool twoDigitYears = false;
    int nearYear = 0;
    const char* rowWord = "line";
};

char DelimiterOption(const std::string& value) {
    if (value == "tab" || value == "\\t" || value == "\t") return '\t';
    if (value == "comma") return ',';
    if (value == "semicolon") return ';';
    if (value == "blank" || value == "space" || value == " ") return ' ';
    if (value.size() == 1 && value != "\"" && value != "\n" && value != "\r") return value[0];
    BadUsage("--delimiter takes one character, or tab, comma, semicolon or blank, not " + Quoted(value));
}

std::string Quoted(const std::string& s) { return pondrel::Quoted(s); }  // the one quoting rule

std::string ColumnLabel(const std::string& name, int index) {
    return name.empty() ? "column " + std::to_string(index + 1) : name;
}

std::string Field(const CsvRow& row, int i) {
    return i >= 0 && i < static_cast<int>(row.fields.size()) ? row.fields[static_cast<std::size_t>(i)]
                                                             : std::string();
}

// The first rows and comment lines of a source.
struct Sample : RowSink {
    std::vector<CsvRow> rows;
    std::vector<std::string> comments;
    bool Row(const CsvRow& row) override {
        rows.push_back(row);
        return true;
    }
    void Comment(int, std::string_view text) override { comments.emplace_back(text); }
};

// A unit named by a metadata comment ("#Units:kg", "# unit = lb").
Unit UnitOfComments(const std::vector<std::string>& comments) {
    for (const std::string& c : comments) {
        std::string lower = c;
        for (char& ch : lower) ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
        if (lower.find("unit") == std::string::npos && lower.find("einheit") == std::string::npos) continue;
        if (const Unit u = UnitOfName(c); u != Unit::Unknown) return u;
    }
    return Unit::Unknown;
}

// Columns of a sample: a header among its rows, else one in a comment line
// ("#date;weight;fat"), else rows of a date and a weight alone.
std::optional<Columns> SampleColumns(const Sample& sample, char delimiter, const ColumnRequest& request,
                                     const QTimeZone& local, std::string& why, bool& headerFound) {
    auto cols = FindColumns(sample.rows, request, why, &headerFound);
    if (cols || headerFound) return cols;
    for (auto c = sample.comments.rbegin(); c != sample.comments.rend(); ++c) {
        std::vector<CsvRow> head;
        std::string w;
        if (!ReadCsvRows(*c, delimiter == 0 ? ',' : delimiter, head, w) || head.size() != 1 ||
            head[0].fields.size() < 2)
            continue;
        std::vector<CsvRow> rows{head[0]};
        bool found = false;
        if (auto cc = FindColumns(rows, request, w, &found)) {
            cc->headerIndex = -1;
            cc->headerFromComment = true;
            return cc;
        }
    }
    if (request.date.given() || request.weight.given()) return std::nullopt;
    // No names at all: a date first and a weight last on every sampled row.
    DateReader probe("", local);
    int firstData = -1, fits = 0;
    std::size_t width = 0;
    for (std::size_t r = 0; r < sample.rows.size(); ++r) {
        const auto& f = sample.rows[r].fields;
        Unit u;
        const bool fit = (f.size() == 2 || (f.size() == 3 && TimeOfDayMs(f[1]) >= 0)) && probe.Read(f[0], "").ok &&
                         ParseWeightCell(f.back(), u).has_value();
        if (fit && (width == 0 || f.size() == width)) {
            if (firstData < 0) firstData = static_cast<int>(r);
            width = f.size();
            ++fits;
        } else if (firstData >= 0) {
            return std::nullopt;  // not the same shape throughout
        }
    }
    if (firstData < 0 || fits < 1) return std::nullopt;
    Columns h;
    h.headerIndex = firstData - 1;
    h.date = 0;
    h.weight = static_cast<int>(width) - 1;
    if (width == 3) h.time = 1;
    return h;
}

struct Detected {
    char delimiter = ',';
    Columns columns;
    Unit commentUnit = Unit::Unknown;
};

Detected DetectLayout(const std::string& input, const std::string& text, const ImportOptions& opt,
                      const QTimeZone& local, bool json) {
    Detected best;
    std::string bestWhy, widestWhy;
    bool found = false;
    int bestFits = -1;
    std::size_t bestWidth = 0, widest = 0;
    std::vector<char> delimiters;
    if (json) delimiters = {','};
    else if (opt.delimiter != 0) delimiters = {opt.delimiter};
    else delimiters.assign(std::begin(kDelimiters), std::end(kDelimiters));
    for (char d : delimiters) {
        // Runs of blanks only when no delimiter finds a header.
        if (d == ' ' && found && opt.delimiter == 0) break;
        Sample sample;
        std::string w;
        std::unique_ptr<RowSource> source;
        if (json) source = std::make_unique<JsonRows>(text);
        else source = std::make_unique<TextRows>(text, d);
        if (!source->Pass(sample, w, kDetectLines)) {
            if (json) {
                std::string why = input;
                why += " cannot be read as JSON: ";
                why += w;
                Fail(why);
            }
            continue;
        }
        bool headerFound = false;
        const auto cols = SampleColumns(sample, d, opt.columns, local, w, headerFound);
        if (!cols) {
            // The reason to give is that of the delimiter that found a header
            // (the choice among its columns failed), else of the one that
            // split the first lines widest.
            const std::size_t width = sample.rows.empty() ? 0 : sample.rows.front().fields.size();
            if (headerFound && bestWhy.empty()) bestWhy = w;
            if (widestWhy.empty() || width > widest) {
                widestWhy = w;
                widest = width;
            }
            continue;
        }
        const std::size_t width =
            cols->headerIndex >= 0 ? sample.rows[static_cast<std::size_t>(cols->headerIndex)].fields.size()
                                   : (sample.rows.empty() ? 0 : sample.rows.front().fields.size());
        // Rows that read well under this delimiter: a weight and a date cell
        // that holds no other delimiter.
        int fits = 0;
        for (std::size_t r = static_cast<std::size_t>(cols->headerIndex) + 1; r < sample.rows.size(); ++r) {
            const auto& f = sample.rows[r].fields;
            const auto di = static_cast<std::size_t>(cols->date), wi = static_cast<std::size_t>(cols->weight);
            Unit u;
            std::string others = ",;\t";
            others.erase(std::remove(others.begin(), others.end(), d), others.end());
            if (di < f.size() && wi < f.size() && f[di].find_first_of(others) == std::string::npos &&
                ParseWeightCell(f[wi], u))
                ++fits;
        }
        if (!found || fits > bestFits || (fits == bestFits && width > bestWidth)) {
            best.delimiter = d;
            best.columns = *cols;
            best.commentUnit = UnitOfComments(sample.comments);
            bestWidth = width;
            bestFits = fits;
            found = true;
        }
    }
    if (!found) {
        const std::string why = !bestWhy.empty() ? bestWhy : widestWhy;
        Fail(input + " is not a CSV export that pondrel-cli can read: " + why +
             ".\nName the columns with --date-column and --weight-column (a name or a number)" +
             (json ? "." : ", and the separator with --delimiter."));
    }
    return best;
}

// A cell that says there is no value: empty, or the words apps write for a
// missing reading ("--", "n/a", Home Assistant's "unavailable").
bool NoValue(std::string_view cell) {
    const auto b = cell.find_first_not_of(" \t");
    if (b == std::string_view::npos) return true;
    std::string t(cell.substr(b, cell.find_last_not_of(" \t") - b + 1));
    for (char& c : t) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    for (std::string_view none : {"-", "--", "n/a", "na", "unavailable", "unknown", "null", "none"})
        if (t == none) return true;
    return false;
}

// Pounds at which the plan's own weights lie, widened: a unit whose values
// all fall inside is the only one that fits.
bool FitsPlan(double lowLb, double highLb, const WeightLog& plan) {
    const double lo = std::min(plan.StartWeight, plan.GoalWeight), hi = std::max(plan.StartWeight, plan.GoalWeight);
    return lo > 0 && lowLb >= lo * 0.75 && highLb <= hi * 1.33;
}

class Reader : public RowSink {
public:
    enum class Stage { Survey, Read };
    Reader(const Columns& c, DateReader& d, ReadRows& o, Stage s) : cols(c), dates(d), out(o), stage(s) {}
    const Columns& cols;
    DateReader& dates;
    ReadRows& out;
    Stage stage;
    int ordinal = -1;
    // The survey's figures: the values of rows that name no unit.
    double lowest = 0, highest = 0;
    int unitless = 0;
    // A row holding a date alone dates the rows after it that hold a time
    // alone (exports grouped by day: " Mar 13, 2024", then "6:58 AM", ...).
    std::string dayOfGroup;

    void Bad(int line, const std::string& field, std::string why) {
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
        if (unit == Unit::Unknown && cols.unitColumn >= 0) unit = UnitOfName(Field(row, cols.unitColumn));
        return true;
    }

    bool Row(const CsvRow& row) override {
        if (++ordinal <= cols.headerIndex) return true;
        const bool read = stage == Stage::Read;
        if (read) ++out.rowsRead;
        const std::string label = ColumnLabel(cols.weightName, cols.weight);
        const std::string dateLabel = ColumnLabel(cols.dateName, cols.date);
        const int n = row.width;
        if (cols.weight >= n || cols.date >= n) {
            const bool noWeight = cols.weight >= n;
            Bad(row.line, noWeight ? label : dateLabel,
                "the row has " + std::to_string(n) + (n == 1 ? " field" : " fields") + ", the " +
                    (noWeight ? "weight" : "date") + " is in column " +
                    std::to_string((noWeight ? cols.weight : cols.date) + 1));
            return true;
        }
        if (cols.weight >= kKeptFields || cols.date >= kKeptFields) return true;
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
        if (!dayOfGroup.empty() && timeCell.empty() && TimeOfDayMs(dateCell) >= 0) {
            timeCell = dateCell;
            dateCell = dayOfGroup;
        }
        if (!read) {
            dates.Observe(dateCell);
            double v = 0;
            Unit u = Unit::Unknown;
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
        if (unit == Unit::Unknown) unit = out.unit;
        const double lb = ToStoredPounds(value, unit);
        if (lb < 1 || lb > 999) {
            Bad(row.line, label, Quoted(weightCell) + (UnitOfName(weightCell) == Unit::Unknown
                                                            ? std::string(" ") + UnitName(unit)
                                                            : std::string()) +
                                     " is outside 1 to 999 lb");
            return true;
        }
        const ReadDate date = dates.Read(dateCell, timeCell, Field(row, cols.offset));
        if (!date.ok) {
            const bool timeFault = date.why.rfind("the time", 0) == 0;
            Bad(row.line, timeFault ? ColumnLabel(cols.timeName, cols.time) : dateLabel,
                (timeFault ? "" : Quoted(dateCell) + ": ") + date.why);
            return true;
        }
        out.folder->Add({date.dayNumber, date.msOfDay, lb, row.line});
        ++out.weighings;
        return true;
    }
};

ReadRows ReadExport(const std::string& input, std::string bytes, const ImportOptions& opt,
                    const QTimeZone& local, const WeightLog& plan, DayFolder& folder) {
    std::string text, why;
    if (!DecodeText(bytes, text, why)) Fail(input + " is not a CSV file: " + why);
    std::string().swap(bytes);  // the text alone from here on
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    const bool json = first != std::string::npos && (text[first] == '[' || text[first] == '{');

    ReadRows out;
    out.json = json;
    out.folder = &folder;
    const Detected layout = DetectLayout(input, text, opt, local, json);
    out.delimiter = layout.delimiter;
    out.columns = layout.columns;
    const Columns& cols = out.columns;
    out.headerless = cols.headerIndex < 0 && cols.dateName.empty() && !cols.headerFromComment;
    std::unique_ptr<RowSource> source;
    if (json) source = std::make_unique<JsonRows>(text);
    else source = std::make_unique<TextRows>(text, out.delimiter);
    out.rowWord = source->RowWord();

    DateReader dates(opt.dateFormat, local, plan.StartYear > 0 ? static_cast<int>(plan.StartYear) : 2000);
    Reader survey(cols, dates, out, Reader::Stage::Survey);
    if (!source->Pass(survey, why, 0)) Fail(input + " cannot be read: " + why);
    if (!dates.Settle(why))
        Fail("the dates in column " + Quoted(ColumnLabel(cols.dateName, cols.date)) + ": " + why);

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
        const bool lb = FitsPlan(survey.lowest, survey.highest, plan);
        const bool kg = FitsPlan(survey.lowest / kKgPerLb, survey.highest / kKgPerLb, plan);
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
    out.twoDigitYears = dates.SawTwoDigitYear();
    out.nearYear = dates.NearYear();
    return out;
}

std::string BadRowList(const ReadRows& read) {
    std::ostringstream s;
    for (const BadRow& b : read.bad) s << "\n  " << read.rowWord << " " << b.line << ", " << b.field << ": " << b.why;
    if (read.badCount > static_cast<int>(read.bad.size()))
        s << "\n  ... and " << read.badCount - static_cast<int>(read.bad.size()) << " more";
    return s.str();
}

std::string Plural(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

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
        {"unit", "The weights are in kg or lb (default: from the cells, the column's name, a comment line or "
                 "the values).", "UNIT"},
        {"date-format", "Layout of the dates in Qt's letters, e.g. dd.MM.yyyy, MM/dd/yy or \"M/d/yyyy h:mm AP\".",
         "FMT"},
        {"same-day", "Several weighings on a day: first (default), last or mean.", "RULE"},
        {"replace", "Days that already have a weight get the imported one."},
        {"skip-bad", "Skip rows that cannot be read (they are listed) instead of stopping."},
        {"dry-run", "Read and report; write nothing."},
    });
    if (!cl.Parse(args, io.out, 2, 2)) return kDone;
    const std::string planPath = cl.Positional(0), input = cl.Positional(1);
    if (planPath == "-" && input == "-") BadUsage("the plan and the export cannot both be standard input");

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
    DayFolder folder(plan.log.StartDayNumber, plan.log.DayCount);
    const ReadRows read = ReadExport(input, ReadInput(input, io, "CSV file"), opt, io.local, plan.log, folder);
    const std::string rows = read.rowWord == std::string("line") ? "rows" : "records";
    if (read.badCount > 0 && !opt.skipBad)
        Fail(Plural(read.badCount, read.rowWord == std::string("line") ? "row" : "record", rows.c_str()) + " of " +
             input + " cannot be read; nothing was written." + BadRowList(read) +
             "\nMend them, or give --skip-bad to import the other " + rows + ".");
    if (read.badCount > 0 && read.weighings == 0)
        Fail("none of the " + rows + " of " + input + " with a weight could be read; nothing was written." +
             BadRowList(read) + "\nMend them, or name the columns and their layout with the options of "
             "pondrel-cli import --help.");

    WeightLog log = plan.log;
    const ImportCounts c = folder.Store(log, opt.sameDay, opt.replace);

    // The summary goes where the plan does not.
    std::ostream& report = planPath == "-" && !opt.dryRun ? io.err : io.out;
    const Columns& cols = read.columns;
    report << Escaped(input) << ": "
           << (read.json ? std::string("JSON records")
                         : DelimiterName(read.delimiter) + " separated")
           << (cols.headerFromComment ? ", header in a comment line" : "")
           << (read.headerless ? ", no header" : "") << "; date column "
           << Quoted(ColumnLabel(cols.dateName, cols.date));
    if (!cols.dateWhy.empty()) report << " (" << cols.dateWhy << ")";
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
    if (read.twoDigitYears)
        report << "two-digit years read in the century nearest the plan's start (" << read.nearYear % 100 << " as "
               << read.nearYear << ")\n";
    report << rows << " read: " << read.rowsRead << "\n";
    if (read.otherMeasures > 0)
        report << rows << " of other measurements passed over: " << read.otherMeasures << "\n";
    report << "days stored: " << c.daysStored << "\n";
    report << "weights replaced: " << c.replaced << "\n";
    if (c.kept > 0) report << "days that kept their weight (--replace overwrites them): " << c.kept << "\n";
    if (c.unchanged > 0) report << "days that already held the same weight: " << c.unchanged << "\n";
    report << "same-day " << rows << " merged: " << c.merged << "\n";
    report << rows << " outside the plan: " << c.outside;
    if (c.outside > 0) report << " (" << IsoDate(c.firstOutside) << " to " << IsoDate(c.lastOutside) << ")";
    report << "\n";
    if (read.withoutWeight > 0) report << rows << " without a weight: " << read.withoutWeight << "\n";
    report << rows << " skipped: " << read.badCount << BadRowList(read) << "\n";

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
