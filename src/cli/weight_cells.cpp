// Weight cells as numbers: a plain number (a decimal comma allowed), a
// number with its unit, stones and pounds; and the unit arithmetic. Apart
// from the header search, which needs none of it.
#include <charconv>
#include <cmath>

#include "cli/column_names.h"
#include "cli/columns.h"

namespace pondrel::cli {

using header_words::Lower;
using header_words::Trim;

const char* UnitName(Unit unit) {
    switch (unit) {
        case Unit::Kg: return "kg";
        case Unit::Lb: return "lb";
        default: return "?";
    }
}

std::optional<double> ParseNumber(std::string_view field, bool decimalComma) {
    std::string_view t = Trim(field);
    if (t.empty()) return std::nullopt;
    std::string s(t);
    if (decimalComma) {
        const auto comma = s.find(',');
        if (comma != std::string::npos) {
            if (s.find('.') != std::string::npos || s.find(',', comma + 1) != std::string::npos) return std::nullopt;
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

// The spellings of a weight cell (a unit after the number, stones and
// pounds, a decimal comma) are its branches.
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
