// The detection of an export's layout (see import_layout.h).
#include "cli/import_layout.h"

#include <algorithm>
#include <memory>

#include "cli/cli_common.h"
#include "cli/date_reader.h"
#include "cli/import_rows.h"

namespace pondrel::cli {

namespace {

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

// Rows that read well under a delimiter: a weight and a date cell that
// holds no other delimiter.
int FittingRows(const Sample& sample, const Columns& cols, char d) {
    int fits = 0;
    for (std::size_t r = static_cast<std::size_t>(cols.headerIndex) + 1; r < sample.rows.size(); ++r) {
        const auto& f = sample.rows[r].fields;
        const auto di = static_cast<std::size_t>(cols.date), wi = static_cast<std::size_t>(cols.weight);
        Unit u;
        std::string others = ",;\t";
        others.erase(std::remove(others.begin(), others.end(), d), others.end());
        if (di < f.size() && wi < f.size() && f[di].find_first_of(others) == std::string::npos &&
            ParseWeightCell(f[wi], u))
            ++fits;
    }
    return fits;
}

}  // namespace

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
        const std::size_t width = cols->headerIndex >= 0
                                      ? sample.rows[static_cast<std::size_t>(cols->headerIndex)].fields.size()
                                      : (sample.rows.empty() ? 0 : sample.rows.front().fields.size());
        const int fits = FittingRows(sample, *cols, d);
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

}  // namespace pondrel::cli
