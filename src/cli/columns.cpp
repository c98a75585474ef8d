// The search for an export's header and the choice of its date, time and
// weight columns. The words a name is judged by are in column_names.cpp,
// the reading of weight cells in weight_cells.cpp.
#include "cli/columns.h"
#include "cli/column_names.h"
#include "log/message_text.h"

#include <algorithm>
#include <charconv>
#include <set>

namespace pondrel::cli {

namespace {

using namespace header_words;

std::string Quoted(const std::string& s) { return pondrel::Quoted(s); }  // the one quoting rule

std::string NameList(const std::vector<std::string>& header, const std::vector<int>& indexes) {
    std::string out;
    for (int i : indexes) {
        if (!out.empty()) out += ", ";
        out += Quoted(header[static_cast<std::size_t>(i)]);
    }
    return out;
}

// With no date column asked for: the column that names the time of the
// measurement, and a time-of-day column beside it. False with `why` when
// no column names a date or time.
bool PickDateByMeaning(const std::vector<std::string>& header, const ColumnRequest& req, Columns& cols,
                       std::string& why) {
    const int n = static_cast<int>(header.size());
    // By meaning: the time of the measurement over an end time over the
    // times a row was written or synchronised; a date over a time of day.
    int best = -1;
    TimeKind bestKind;
    std::vector<int> passed;
    for (int i = 0; i < n; ++i) {
        if (i == cols.weight || i == cols.time) continue;
        const TimeKind k = KindOfTime(header[static_cast<std::size_t>(i)]);
        if (k.rank == 0) continue;
        if (best < 0 || k.rank > bestKind.rank || (k.rank == bestKind.rank && k.dateWord && !bestKind.dateWord)) {
            if (best >= 0) passed.push_back(best);
            best = i;
            bestKind = k;
        } else {
            passed.push_back(i);
        }
    }
    if (best < 0) {
        why = "no date column (a name such as Date, dateTime, Time, timestamp, measured_at or Datum)";
        return false;
    }
    cols.date = best;
    std::vector<int> bookkeeping;
    for (int i : passed) {
        const TimeKind k = KindOfTime(header[static_cast<std::size_t>(i)]);
        if (k.rank < bestKind.rank) bookkeeping.push_back(i);
    }
    if (!bookkeeping.empty())
        cols.dateWhy = bestKind.rank == 3
                           ? "the time of the weighing, over " + NameList(header, bookkeeping) +
                                 " (when the row ended, was written or changed)"
                           : "no column names the time of the weighing; passed over " + NameList(header, bookkeeping);
    else if (bestKind.rank == 1)
        cols.dateWhy = "no column names the time of the weighing; this one says when the row was written";
    // A date column may have a time-of-day column beside it.
    if (cols.time < 0 && !req.time.given() && bestKind.dateWord) {
        for (int i : passed) {
            const TimeKind k = KindOfTime(header[static_cast<std::size_t>(i)]);
            if (k.rank == 3 && !k.dateWord) {
                cols.time = i;
                break;
            }
        }
    }
    return true;
}

// With no weight column asked for: the one column whose name says weight
// (or the value column of one measurement per row). False with `why` when
// there is none or several that nothing decides between.
// The rules that tell weight columns apart (average over min and max, a
// unit in the name, trend and goal columns left out), in one place so
// their order is seen.
bool PickWeightByName(const std::vector<std::string>& header, Columns& cols, std::string& why) {
    const int n = static_cast<int>(header.size());
    auto taken = [&](int i) { return i == cols.date || i == cols.weight || i == cols.time; };
    std::vector<int> found;
    for (int i = 0; i < n; ++i) {
        if (taken(i) || i == cols.metric || i == cols.unitColumn || i == cols.offset) continue;
        const std::string l = Lower(header[static_cast<std::size_t>(i)]);
        if (HasWeightName(l) && !IsOtherMeasure(l)) found.push_back(i);
    }
    if (found.empty() && cols.metric >= 0) {
        // One measurement per row: the value beside its name.
        for (int i = 0; i < n; ++i)
            if (!taken(i) && i != cols.metric && i != cols.unitColumn && i != cols.offset &&
                IsValueName(header[static_cast<std::size_t>(i)])) {
                found.push_back(i);
                break;
            }
        if (found.empty()) {
            why = "no value column beside the " + Quoted(header[static_cast<std::size_t>(cols.metric)]) +
                  " column (a name such as value, amount or state)";
            return false;
        }
    } else {
        cols.metric = -1;
    }
    if (found.empty()) {
        why =
            "no weight column (a name such as Weight, Weight (kg), weight_lb, Body Weight, Gewicht, Poids "
            "or Peso)";
        return false;
    }
    if (found.size() > 1) {
        // A plain "Weight" beats "Body Weight (kg)" only when it is alone.
        std::vector<int> plain, average;
        bool minMax = false;
        for (int i : found) {
            auto words = Words(header[static_cast<std::size_t>(i)]);
            if (IsAverageName(words)) average.push_back(i);
            if (IsMinMaxName(words)) minMax = true;
            words.erase(std::remove_if(words.begin(), words.end(),
                                       [](const std::string& w) {
                                           return HasWeightName(w) || w == "body" || w == "mass" ||
                                                  UnitOfName(w) != Unit::Unknown;
                                       }),
                        words.end());
            if (words.empty()) plain.push_back(i);
        }
        if (plain.size() == 1) {
            cols.weightWhy = "the plain weight, over " + NameList(header, [&] {
                                 std::vector<int> o;
                                 for (int i : found)
                                     if (i != plain.front()) o.push_back(i);
                                 return o;
                             }());
            found = plain;
        } else if (average.size() == 1 && minMax) {
            cols.weightWhy = "the average of the day, over the lowest and highest";
            found = average;
        } else {
            why = "several weight columns (" + NameList(header, found) + "); choose one with --weight-column";
            return false;
        }
    }
    cols.weight = found.front();
    return true;
}

// Tries one row as the header. Fills `cols` or says why the row does not fit.
// The columns in the order they depend on each other (date, time, offset,
// metric, unit, weight); each asked-for or found column is one branch.
bool TryHeader(const std::vector<std::string>& header, const ColumnRequest& req, Columns& cols, std::string& why) {
    auto pick = [&](const ColumnPick& p, int& index, const char* what) {
        if (p.number > 0) {
            if (p.number > static_cast<int>(header.size())) {
                why = std::string("the ") + what + " column " + std::to_string(p.number) + " is beyond the " +
                      std::to_string(header.size()) + " columns of the header";
                return false;
            }
            index = p.number - 1;
        } else if (!p.name.empty()) {
            index = FindByName(header, p.name);
            if (index < 0) {
                why = std::string("no ") + what + " column named " + Quoted(p.name);
                return false;
            }
        }
        return true;
    };
    cols = Columns{};
    if (!pick(req.date, cols.date, "date") || !pick(req.weight, cols.weight, "weight") ||
        !pick(req.time, cols.time, "time"))
        return false;
    const int n = static_cast<int>(header.size());
    auto taken = [&](int i) { return i == cols.date || i == cols.weight || i == cols.time; };

    for (int i = 0; i < n; ++i) {
        const auto words = Words(header[static_cast<std::size_t>(i)]);
        if (cols.offset < 0 && HasWord(words, {"offset", "timezone", "tz"}) && !taken(i)) cols.offset = i;
    }

    if (cols.date < 0) {
        if (!PickDateByMeaning(header, req, cols, why)) return false;
    } else if (cols.time < 0 && !req.time.given()) {
        for (int i = 0; i < n; ++i) {
            if (taken(i)) continue;
            const TimeKind k = KindOfTime(header[static_cast<std::size_t>(i)]);
            if (k.rank == 3 && !k.dateWord) {
                cols.time = i;
                break;
            }
        }
    }
    for (int i = 0; i < n; ++i) {
        if (taken(i) || i == cols.offset) continue;
        if (cols.metric < 0 && IsMetricName(header[static_cast<std::size_t>(i)])) cols.metric = i;
        else if (cols.unitColumn < 0 && IsUnitColumnName(header[static_cast<std::size_t>(i)])) cols.unitColumn = i;
    }
    if (cols.weight < 0) {
        if (!PickWeightByName(header, cols, why)) return false;
    } else if (IsWeightName(header[static_cast<std::size_t>(cols.weight)])) {
        cols.metric = -1;  // a weight column of its own: not one measurement per row
    }
    if (cols.date == cols.weight) {
        why = "the date and the weight column are the same column";
        return false;
    }
    auto name = [&](int i) { return i < 0 ? std::string() : header[static_cast<std::size_t>(i)]; };
    cols.dateName = name(cols.date);
    cols.timeName = name(cols.time);
    cols.weightName = name(cols.weight);
    cols.metricName = name(cols.metric);
    cols.offsetName = name(cols.offset);
    cols.unit = UnitOfName(cols.weightName, &cols.unitWord);
    return true;
}

}  // namespace

ColumnPick ParseColumnPick(const std::string& option) {
    ColumnPick p;
    int n = 0;
    const auto* end = option.data() + option.size();
    const auto r = std::from_chars(option.data(), end, n);
    // The whole text must be a number above 0. "3" is a column number, while "0", "-2", "3rd" and
    // a number too large for int are kept as names. An empty option gives an empty name, which
    // counts as not given.
    if (!option.empty() && r.ec == std::errc() && r.ptr == end && n > 0) p.number = n;
    else p.name = option;
    return p;
}

std::optional<Columns> FindColumns(const std::vector<CsvRow>& rows, const ColumnRequest& request, std::string& why,
                                   bool* headerFound) {
    if (headerFound) *headerFound = false;
    if (rows.empty()) {
        why = "it holds no rows";
        return std::nullopt;
    }
    const bool byNumber = request.date.number > 0 && request.weight.number > 0;
    if (byNumber) {
        const int need = std::max({request.date.number, request.weight.number, request.time.number});
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const auto& f = rows[r].fields;
            if (static_cast<int>(f.size()) < need) continue;
            Columns cols;
            std::string rowWhy;
            if (!TryHeader(f, request, cols, rowWhy)) continue;
            // A number where the weight's name would stand: data from here on,
            // and no names (or unit) to take from this row.
            if (ParseNumber(f[static_cast<std::size_t>(cols.weight)], true)) {
                cols.headerIndex = static_cast<int>(r) - 1;
                cols.dateName = cols.timeName = cols.weightName = cols.unitWord = std::string();
                cols.unit = Unit::Unknown;
            } else {
                cols.headerIndex = static_cast<int>(r);
            }
            return cols;
        }
        why = "no row has " + std::to_string(need) + " columns";
        return std::nullopt;
    }
    std::string first, headerWhy;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        Columns cols;
        std::string rowWhy;
        if (TryHeader(rows[r].fields, request, cols, rowWhy)) {
            cols.headerIndex = static_cast<int>(r);
            return cols;
        }
        if (first.empty()) first = rowWhy;
        // A row that names both kinds of column is the header even when the
        // choice among them failed: its reason is the one to give. A title
        // line above the header may lack a column named with an option.
        if (Contains(rowWhy, "several") || Contains(rowWhy, "no value column")) {
            why = rowWhy;
            if (headerFound) *headerFound = true;
            return std::nullopt;
        }
        if (headerWhy.empty() && (Contains(rowWhy, "named") || Contains(rowWhy, "beyond")) && rows[r].fields.size() > 1)
            headerWhy = rowWhy;
    }
    if (!headerWhy.empty()) {
        why = headerWhy;
        if (headerFound) *headerFound = true;
        return std::nullopt;
    }
    why = "no header line was found: " + first;
    return std::nullopt;
}

}  // namespace pondrel::cli
