#include "cli/columns.h"
#include "log/message_text.h"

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

// Letter runs of a header, lower case, split where a lower-case letter is
// followed by a capital: "Weight (kg)" -> weight, kg; "weight_lb" -> weight,
// lb; "creationDate" -> creation, date. Bytes of other scripts count as
// letters ("Unité").
std::vector<std::string> Words(std::string_view header) {
    std::vector<std::string> words;
    std::string w;
    char prev = 0;
    for (char c : header) {
        const auto u = static_cast<unsigned char>(c);
        const bool upper = c >= 'A' && c <= 'Z';
        const bool letter = upper || (c >= 'a' && c <= 'z') || u >= 0x80;
        if (letter) {
            if (upper && prev >= 'a' && prev <= 'z' && !w.empty()) {
                words.push_back(std::move(w));
                w.clear();
            }
            w += upper ? static_cast<char>(c - 'A' + 'a') : c;
        } else if (!w.empty()) {
            words.push_back(std::move(w));
            w.clear();
        }
        prev = c;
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

bool ContainsAny(std::string_view haystack, std::initializer_list<std::string_view> any) {
    for (std::string_view a : any)
        if (Contains(haystack, a)) return true;
    return false;
}

std::string_view Trim(std::string_view s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Columns beside the body weight that carry "weight" or a unit in their name.
bool IsOtherMeasure(const std::string& lower) {
    return ContainsAny(lower, {"fat", "trend", "goal", "bmi", "target", "lean", "muscle", "bone", "water",
                               "change", "diff", "delta", "ideal", "smooth", "index", "visceral", "protein"});
}

// Body weight in the languages exports are most often written in.
bool HasWeightName(std::string_view lower) {
    return ContainsAny(lower, {"weight", "gewicht", "poids", "peso", "vikt", "vekt", "paino", "waga", "bodymass",
                               "body mass"});
}

bool IsAverageName(const std::vector<std::string>& words) {
    return HasWord(words, {"avg", "average", "mean", "durchschnitt", "moyenne", "media", "promedio", "gemiddeld"});
}
bool IsMinMaxName(const std::vector<std::string>& words) {
    return HasWord(words, {"min", "max", "minimum", "maximum", "low", "high"});
}

// How a column of times is meant: 3 when it is the time of the measurement,
// 2 an end time, 1 a bookkeeping time (the row was written, changed or
// synchronised), 0 no time at all.
struct TimeKind {
    int rank = 0;
    bool dateWord = false;  // names a date (not only a time of day)
};

TimeKind KindOfTime(std::string_view header) {
    const auto words = Words(header);
    const std::string l = Lower(header);
    TimeKind k;
    if (ContainsAny(l, {"goal", "target", "birth", "born", "geburt", "naissance", "nacimiento", "nascita"}))
        return k;
    if (HasWord(words, {"offset", "zone", "tz", "timezone"})) return k;
    const bool dateWord = HasWord(words, {"date", "datum", "fecha", "data", "day", "dag", "tag", "jour",
                                          "giorno", "dia", "timestamp", "datetime", "zeitpunkt", "zeitstempel",
                                          "when", "datetimes", "dates"}) ||
                          Contains(l, "timestamp") || Contains(l, "datetime") || Contains(l, "datum");
    const bool timeWord = HasWord(words, {"time", "zeit", "uhrzeit", "heure", "hora", "ora", "tijd", "tid"});
    // "measured_at", "created_at": a time by the naming convention.
    const bool atSuffix = words.size() >= 2 && words.back() == "at";
    // "last_changed", "modified": when the row was written, by its name alone.
    const bool bookkeepingAlone = HasWord(words, {"changed", "updated", "modified", "created", "synced", "inserted"});
    if (!dateWord && !timeWord && !atSuffix && !bookkeepingAlone) return k;
    if (!dateWord && !timeWord && !atSuffix) {
        k.rank = 1;
        k.dateWord = true;
        return k;
    }
    k.dateWord = dateWord || atSuffix;
    if (HasWord(words, {"updated", "update", "modified", "modify", "modification", "created", "create",
                        "creation", "sync", "synced", "synchronized", "changed", "inserted", "insert", "imported",
                        "uploaded", "upload", "deleted", "exported", "export", "last", "received"}))
        k.rank = 1;
    else if (HasWord(words, {"end", "stop", "until"}))
        k.rank = 2;
    else
        k.rank = 3;
    return k;
}

bool IsMetricName(std::string_view header) {
    const auto words = Words(header);
    return HasWord(words, {"type", "metric", "metrics", "entity", "parameter", "category", "kind", "measure",
                           "typ", "tipo", "messgröße"});
}

bool IsValueName(std::string_view header) {
    const auto words = Words(header);
    return HasWord(words, {"value", "amount", "state", "qty", "quantity", "wert", "valeur", "valor", "valore",
                           "waarde", "reading", "menge"});
}

bool IsUnitColumnName(std::string_view header) {
    const auto words = Words(header);
    return HasWord(words, {"unit", "units", "einheit", "unité", "unidad", "unità", "eenheid", "uom"});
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
            cols.dateWhy = bestKind.rank == 3 ? "the time of the weighing, over " + NameList(header, bookkeeping) +
                                                    " (when the row ended, was written or changed)"
                                              : "no column names the time of the weighing; passed over " +
                                                    NameList(header, bookkeeping);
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
            why = "no weight column (a name such as Weight, Weight (kg), weight_lb, Body Weight, Gewicht, Poids "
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
                                               return HasWeightName(w) || w == "body" ||
                                                      w == "mass" || UnitOfName(w) != Unit::Unknown;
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
    const TimeKind k = KindOfTime(header);
    return k.rank > 0 && k.dateWord;
}

bool IsTimeName(std::string_view header) { return KindOfTime(header).rank > 0; }

bool IsWeightName(std::string_view header) {
    const std::string l = Lower(header);
    return HasWeightName(l) && !IsOtherMeasure(l);
}

bool IsWeightMetric(std::string_view cell) {
    const std::string l = Lower(Trim(cell));
    if (Contains(l, "bodymass") || Contains(l, "body mass") || Contains(l, "body_mass"))
        return !ContainsAny(l, {"index", "bmi", "lean", "fat"});
    return IsWeightName(l) && !ContainsAny(l, {"avg", "average", "mean", "min", "max"});
}

Unit UnitOfName(std::string_view header, std::string* otherUnitWord) {
    const auto words = Words(header);
    if (HasWord(words, {"kg", "kgs", "kilogram", "kilograms", "kilo", "kilos", "kilogramm", "kilogramme",
                        "kilogrammes", "kilogramos", "chilogrammi"}))
        return Unit::Kg;
    if (HasWord(words, {"lb", "lbs", "pound", "pounds", "pfund", "livres"})) return Unit::Lb;
    if (otherUnitWord) {
        for (const auto& w : words)
            if (w == "st" || w == "stone" || w == "stones" || w == "g" || w == "gram" || w == "grams" ||
                w == "oz" || w == "jin" || w == "catty")
                *otherUnitWord = w;
    }
    return Unit::Unknown;
}

std::optional<Columns> FindColumns(const std::vector<CsvRow>& rows, const ColumnRequest& request,
                                   std::string& why, bool* headerFound) {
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
        if (headerWhy.empty() && (Contains(rowWhy, "named") || Contains(rowWhy, "beyond")) &&
            rows[r].fields.size() > 1)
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

std::optional<double> ParseWeightCell(std::string_view field, Unit& unit) {
    unit = Unit::Unknown;
    std::string_view t = Trim(field);
    if (t.empty()) return std::nullopt;
    if (auto v = ParseNumber(t, true)) return v;
    // Number, then letters, maybe again (stones and pounds).
    auto number = [](std::string_view& s) -> std::optional<double> {
        std::size_t i = 0;
        while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == '.' || s[i] == ',' || s[i] == '+')) ++i;
        auto v = ParseNumber(s.substr(0, i), true);
        s = Trim(s.substr(i));
        return v;
    };
    auto word = [](std::string_view& s) {
        std::size_t i = 0;
        while (i < s.size() && ((s[i] >= 'a' && s[i] <= 'z') || (s[i] >= 'A' && s[i] <= 'Z') || s[i] == '.')) ++i;
        std::string w = Lower(s.substr(0, i));
        while (!w.empty() && w.back() == '.') w.pop_back();
        s = Trim(s.substr(i));
        return w;
    };
    std::string_view s = t;
    const auto v = number(s);
    if (!v) return std::nullopt;
    const std::string w = word(s);
    if (w == "st" || w == "stone" || w == "stones") {
        double lb = 0;
        if (!s.empty()) {
            const auto p = number(s);
            const std::string pw = word(s);
            if (!p || !s.empty() || !(pw == "lb" || pw == "lbs" || pw == "pound" || pw == "pounds" || pw.empty()))
                return std::nullopt;
            lb = *p;
        }
        unit = Unit::Lb;
        return *v * 14 + lb;
    }
    if (!s.empty()) return std::nullopt;
    const Unit u = UnitOfName(w);
    if (u == Unit::Unknown) return std::nullopt;
    unit = u;
    return v;
}

double ToStoredPounds(double value, Unit unit) {
    const double lb = unit == Unit::Kg ? value / kKgPerLb : value;
    return std::round(lb * 100.0) / 100.0;
}

}  // namespace pondrel::cli
