// What a header cell's words say (see column_names.h), and the public
// name tests of columns.h built on them.
#include "cli/column_names.h"

#include "cli/columns.h"

namespace pondrel::cli {

namespace header_words {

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
    return ContainsAny(lower, {"fat", "trend", "goal", "bmi", "target", "lean", "muscle", "bone", "water", "change",
                               "diff", "delta", "ideal", "smooth", "index", "visceral", "protein"});
}

// Body weight in the languages exports are most often written in.
bool HasWeightName(std::string_view lower) {
    return ContainsAny(
        lower, {"weight", "gewicht", "poids", "peso", "vikt", "vekt", "paino", "waga", "bodymass", "body mass"});
}

bool IsAverageName(const std::vector<std::string>& words) {
    return HasWord(words, {"avg", "average", "mean", "durchschnitt", "moyenne", "media", "promedio", "gemiddeld"});
}
bool IsMinMaxName(const std::vector<std::string>& words) {
    return HasWord(words, {"min", "max", "minimum", "maximum", "low", "high"});
}

TimeKind KindOfTime(std::string_view header) {
    const auto words = Words(header);
    const std::string l = Lower(header);
    TimeKind k;
    if (ContainsAny(l, {"goal", "target", "birth", "born", "geburt", "naissance", "nacimiento", "nascita"})) return k;
    if (HasWord(words, {"offset", "zone", "tz", "timezone"})) return k;
    const bool dateWord = HasWord(words, {"date", "datum", "fecha", "data", "day", "dag", "tag", "jour", "giorno",
                                          "dia", "timestamp", "datetime", "zeitpunkt", "zeitstempel", "when",
                                          "datetimes", "dates"}) ||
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
    if (HasWord(words,
                {"updated", "update",  "modified",     "modify",  "modification", "created", "create",   "creation",
                 "sync",    "synced",  "synchronized", "changed", "inserted",     "insert",  "imported", "uploaded",
                 "upload",  "deleted", "exported",     "export",  "last",         "received"}))
        k.rank = 1;
    else if (HasWord(words, {"end", "stop", "until"})) k.rank = 2;
    else k.rank = 3;
    return k;
}

bool IsMetricName(std::string_view header) {
    const auto words = Words(header);
    return HasWord(words, {"type", "metric", "metrics", "entity", "parameter", "category", "kind", "measure", "typ",
                           "tipo", "messgröße"});
}

bool IsValueName(std::string_view header) {
    const auto words = Words(header);
    return HasWord(words, {"value", "amount", "state", "qty", "quantity", "wert", "valeur", "valor", "valore", "waarde",
                           "reading", "menge"});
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

}  // namespace header_words

using namespace header_words;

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
    if (HasWord(words, {"kg", "kgs", "kilogram", "kilograms", "kilo", "kilos", "kilogramm", "kilogramme", "kilogrammes",
                        "kilogramos", "chilogrammi"}))
        return Unit::Kg;
    if (HasWord(words, {"lb", "lbs", "pound", "pounds", "pfund", "livres"})) return Unit::Lb;
    if (otherUnitWord) {
        for (const auto& w : words)
            if (w == "st" || w == "stone" || w == "stones" || w == "g" || w == "gram" || w == "grams" || w == "oz" ||
                w == "jin" || w == "catty")
                *otherUnitWord = w;
    }
    return Unit::Unknown;
}

}  // namespace pondrel::cli
