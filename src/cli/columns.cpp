#include "columns.h"
#include "message_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

namespace pondrel::cli {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return out;
}

// Letter runs of a header, lower case: "Weight (kg)" -> weight, kg;
// "weight_lb" -> weight, lb.
std::vector<std::string> Words(std::string_view header) {
    std::vector<std::string> words;
    std::string w;
    for (char c : Lower(header)) {
        if (c >= 'a' && c <= 'z') {
            w += c;
        } else if (!w.empty()) {
            words.push_back(std::move(w));
            w.clear();
        }
    }
    if (!w.empty()) words.push_back(std::move(w));
    return words;
}

bool HasWord(const std::vector<std::string>& words, std::initializer_list<std::string_view> any) {
    for (const auto& w : words)
        for (std::string_view a : any)
            if (w == a) return true;
    return false;
}

bool Contains(std::string_view haystack, std::string_view needle) {
    return haystack.find(needle) != std::string_view::npos;
}

std::string_view Trim(std::string_view s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Columns beside the body weight that carry "weight" or a unit in their name.
bool IsOtherMeasure(const std::string& lower) {
    for (std::string_view w : {"fat", "trend", "goal", "bmi", "target", "lean", "muscle", "bone",
                               "water", "change", "diff", "delta", "ideal", "smooth", "average",
                               "avg", "mean"})
        if (Contains(lower, w)) return true;
    return false;
}

int FindByName(const std::vector<std::string>& header, const std::string& name) {
    const std::string want = Lower(Trim(name));
    for (std::size_t i = 0; i < header.size(); ++i)
        if (Lower(Trim(header[i])) == want) return static_cast<int>(i);
    return -1;
}

std::string Quoted(const std::string& s) { return pondrel::Quoted(s); }  // the one quoting rule

std::string NameList(const std::vector<std::string>& header, const std::vector<int>& indexes) {
    std::string out;
    for (int i : indexes) {
        if (!out.empty()) out += ", ";
        out += Quoted(header[static_cast<std::size_t>(i)]);
    }
    return out;
}

// Tries one row as the header. Fills `cols` or says why the row does not fit.
bool TryHeader(const std::vector<std::string>& header, const ColumnRequest& req, Columns& cols,
               std::string& why) {
    auto pick = [&](const ColumnPick& p, int& index, const char* what) {
        if (p.number > 0) {
            if (p.number > static_cast<int>(header.size())) {
                why = std::string("the ") + what + " column " + std::to_string(p.number) +
                      " is beyond the " + std::to_string(header.size()) + " columns of the header";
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
    cols.date = cols.time = cols.weight = -1;
    if (!pick(req.date, cols.date, "date") || !pick(req.weight, cols.weight, "weight") ||
        !pick(req.time, cols.time, "time"))
        return false;

    if (cols.date < 0) {
        std::vector<int> dates, times;
        for (std::size_t i = 0; i < header.size(); ++i) {
            if (static_cast<int>(i) == cols.weight) continue;
            if (IsDateName(header[i])) dates.push_back(static_cast<int>(i));
            else if (IsTimeName(header[i])) times.push_back(static_cast<int>(i));
        }
        if (!dates.empty()) {
            cols.date = dates.front();
            if (cols.time < 0 && !times.empty()) cols.time = times.front();
        } else if (!times.empty()) {
            cols.date = times.front();  // "Time" alone holds the date and time
        } else {
            why = "no date column (a name such as Date, dateTime, Time or timestamp)";
            return false;
        }
    } else if (cols.time < 0 && !req.time.given()) {
        for (std::size_t i = 0; i < header.size(); ++i)
            if (static_cast<int>(i) != cols.date && static_cast<int>(i) != cols.weight &&
                IsTimeName(header[i]) && !IsDateName(header[i])) {
                cols.time = static_cast<int>(i);
                break;
            }
    }
    if (cols.weight < 0) {
        std::vector<int> found;
        for (std::size_t i = 0; i < header.size(); ++i)
            if (static_cast<int>(i) != cols.date && static_cast<int>(i) != cols.time &&
                IsWeightName(header[i]))
                found.push_back(static_cast<int>(i));
        if (found.empty()) {
            why = "no weight column (a name such as Weight, Weight (kg), weight_lb or Body Weight)";
            return false;
        }
        if (found.size() > 1) {
            // A plain "Weight" beats "Body Weight (kg)" only when it is alone.
            std::vector<int> plain;
            for (int i : found) {
                auto words = Words(header[static_cast<std::size_t>(i)]);
                words.erase(std::remove_if(words.begin(), words.end(),
                                           [](const std::string& w) {
                                               return w == "weight" || w == "body" ||
                                                      UnitOfName(w) != Unit::Unknown;
                                           }),
                            words.end());
                if (words.empty()) plain.push_back(i);
            }
            if (plain.size() != 1) {
                why = "several weight columns (" + NameList(header, found) +
                      "); choose one with --weight-column";
                return false;
            }
            found = plain;
        }
        cols.weight = found.front();
    }
    if (cols.date == cols.weight) {
        why = "the date and the weight column are the same column";
        return false;
    }
    auto name = [&](int i) { return i < 0 ? std::string() : header[static_cast<std::size_t>(i)]; };
    cols.dateName = name(cols.date);
    cols.timeName = name(cols.time);
    cols.weightName = name(cols.weight);
    cols.unit = UnitOfName(cols.weightName, &cols.unitWord);
    return true;
}

}  // namespace

const char* UnitName(Unit unit) {
    switch (unit) {
        case Unit::Kg: return "kg";
        case Unit::Lb: return "lb";
        default: return "?";
    }
}

ColumnPick ParseColumnPick(const std::string& option) {
    ColumnPick p;
    int n = 0;
    const auto* end = option.data() + option.size();
    const auto r = std::from_chars(option.data(), end, n);
    if (!option.empty() && r.ec == std::errc() && r.ptr == end && n > 0) p.number = n;
    else p.name = option;
    return p;
}

bool IsDateName(std::string_view header) {
    const std::string l = Lower(header);
    if (Contains(l, "goal") || Contains(l, "target") || Contains(l, "birth")) return false;
    return Contains(l, "date") || Contains(l, "timestamp");
}

bool IsTimeName(std::string_view header) {
    const auto words = Words(header);
    return HasWord(words, {"time", "datetime"}) || Contains(Lower(header), "timestamp");
}

bool IsWeightName(std::string_view header) {
    const std::string l = Lower(header);
    return Contains(l, "weight") && !IsOtherMeasure(l);
}

Unit UnitOfName(std::string_view header, std::string* otherUnitWord) {
    const auto words = Words(header);
    if (HasWord(words, {"kg", "kgs", "kilogram", "kilograms", "kilo", "kilos"})) return Unit::Kg;
    if (HasWord(words, {"lb", "lbs", "pound", "pounds"})) return Unit::Lb;
    if (otherUnitWord) {
        for (const auto& w : words)
            if (w == "st" || w == "stone" || w == "stones" || w == "g" || w == "gram" || w == "grams" ||
                w == "oz" || w == "jin" || w == "catty")
                *otherUnitWord = w;
    }
    return Unit::Unknown;
}

std::optional<Columns> FindColumns(const std::vector<CsvRow>& rows, const ColumnRequest& request,
                                   std::string& why) {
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
    std::string first;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        Columns cols;
        std::string rowWhy;
        if (TryHeader(rows[r].fields, request, cols, rowWhy)) {
            cols.headerIndex = static_cast<int>(r);
            return cols;
        }
        if (first.empty()) first = rowWhy;
        // A row that names both kinds of column is the header even when the
        // choice among them failed: its reason is the one to give.
        if (Contains(rowWhy, "several") || Contains(rowWhy, "named") || Contains(rowWhy, "beyond")) {
            why = rowWhy;
            return std::nullopt;
        }
    }
    why = "no header line was found: " + first;
    return std::nullopt;
}

std::optional<double> ParseNumber(std::string_view field, bool decimalComma) {
    std::string_view t = Trim(field);
    if (t.empty()) return std::nullopt;
    std::string s(t);
    if (decimalComma) {
        const auto comma = s.find(',');
        if (comma != std::string::npos) {
            if (s.find('.') != std::string::npos || s.find(',', comma + 1) != std::string::npos)
                return std::nullopt;
            s[comma] = '.';
        }
    }
    if (s[0] == '+') s.erase(0, 1);
    double v = 0;
    const char* end = s.data() + s.size();
    const auto r = std::from_chars(s.data(), end, v, std::chars_format::fixed);
    if (r.ec != std::errc() || r.ptr != end || !std::isfinite(v)) return std::nullopt;
    return v;
}

double ToStoredPounds(double value, Unit unit) {
    const double lb = unit == Unit::Kg ? value / kKgPerLb : value;
    return std::round(lb * 100.0) / 100.0;
}

}  // namespace pondrel::cli
