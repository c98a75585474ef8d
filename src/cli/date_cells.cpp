// The readers of a date cell's pieces (see date_cells.h).
#include "cli/date_cells.h"

#include <string>

#include "log/calendar.h"

namespace pondrel::cli::date_cells {

std::string_view Trim(std::string_view s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    const auto e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// Leading digits of `s` from `i` as a number; `digits` tells how many.
long long Digits(std::string_view s, std::size_t& i, int& digits) {
    long long v = 0;
    digits = 0;
    while (i < s.size() && IsDigit(s[i]) && digits < 18) {
        v = v * 10 + (s[i] - '0');
        ++i;
        ++digits;
    }
    return v;
}

bool ValidDate(int year, int month, int day) {
    if (month < 1 || month > 12 || day < 1 || year < 1 || year > 9999) return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int most = month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
    return day <= most;
}

// d/M/yyyy, M.d.yy, yyyy-M-d ... : three numbers with one separator.
NumericDate SplitNumeric(std::string_view s) {
    NumericDate n;
    std::size_t i = 0;
    int d1 = 0, d2 = 0, d3 = 0;
    const long long p1 = Digits(s, i, d1);
    if (d1 == 0 || i >= s.size()) return n;
    const char sep = s[i];
    if (sep != '/' && sep != '.' && sep != '-') return n;
    ++i;
    const long long p2 = Digits(s, i, d2);
    if (d2 == 0 || i >= s.size() || s[i] != sep) return n;
    ++i;
    const long long p3 = Digits(s, i, d3);
    if (d3 == 0) return n;
    if (i < s.size() && s[i] == sep) ++i;  // "15.01.2024." as some locales write it
    if (i < s.size() && IsDigit(s[i])) return n;
    n.rest = Trim(s.substr(i));
    if (d1 == 4 && d2 <= 2 && d3 <= 2) {
        n.yearFirst = true;
        n.year = static_cast<int>(p1);
        n.a = static_cast<int>(p2);
        n.b = static_cast<int>(p3);
    } else if (d1 <= 2 && d2 <= 2 && (d3 == 4 || d3 == 2)) {
        n.a = static_cast<int>(p1);
        n.b = static_cast<int>(p2);
        n.year = static_cast<int>(p3);
        n.shortYear = d3 == 2;
    } else {
        return n;
    }
    n.ok = true;
    return n;
}

// "7:30", "19:30:05", "7:30:05.250", "7:30 PM", "7.30 am": ms of the day,
// or -1 when it is no time.
// A scanner of the spellings above: its branches are the separators and
// the AM/PM forms.
int ReadTime(std::string_view s) {
    s = Trim(s);
    if (s.empty()) return -1;
    int hourShift = -1;  // -1 24-hour, 0 AM, 12 PM
    auto endsWithMeridiem = [&](std::string_view word, int shift) {
        if (s.size() < word.size()) return false;
        std::string_view tail = s.substr(s.size() - word.size());
        for (std::size_t k = 0; k < word.size(); ++k)
            if (LowerChar(tail[k]) != word[k]) return false;
        hourShift = shift;
        s = Trim(s.substr(0, s.size() - word.size()));
        return true;
    };
    endsWithMeridiem("a.m.", 0) || endsWithMeridiem("p.m.", 12) || endsWithMeridiem("am", 0) ||
        endsWithMeridiem("pm", 12);
    std::size_t i = 0;
    int d = 0;
    const long long h = Digits(s, i, d);
    if (d == 0 || d > 2 || i >= s.size() || (s[i] != ':' && s[i] != '.')) return -1;
    const char sep = s[i++];
    const long long m = Digits(s, i, d);
    if (d != 2) return -1;
    long long sec = 0, ms = 0;
    if (i < s.size() && s[i] == sep) {
        ++i;
        sec = Digits(s, i, d);
        if (d != 2) return -1;
        if (i < s.size() && (s[i] == '.' || s[i] == ',')) {
            ++i;
            const long long frac = Digits(s, i, d);
            if (d == 0) return -1;
            ms = frac;
            for (int k = d; k < 3; ++k) ms *= 10;
            for (int k = d; k > 3; --k) ms /= 10;
            while (i < s.size() && IsDigit(s[i])) ++i;  // beyond 18 digits
        }
    }
    if (i != s.size()) return -1;
    long long hour = h;
    if (hourShift >= 0) {
        if (h < 1 || h > 12) return -1;
        hour = h % 12 + hourShift;
    }
    if (hour > 23 || m > 59 || sec > 59) return -1;
    return static_cast<int>(((hour * 60 + m) * 60 + sec) * 1000 + ms);
}

// A zone at the end of a date-time: "Z", "UTC", "GMT", "+01:00", "+0100",
// "-05", " -0500", "UTC+01:00". Cuts it off `s` and gives its offset in
// seconds; false when there is none (and `s` is left alone).
// Branching because each zone spelling above is a branch; one scan from the
// end keeps them in the order they are tried.
bool CutZone(std::string_view& s, int& offset, bool& bad) {
    bad = false;
    std::string_view t = Trim(s);
    if (t.empty()) return false;
    if (t.back() == 'Z' || t.back() == 'z') {
        if (t.size() >= 2 && IsLetter(t[t.size() - 2])) return false;  // "... PM Z"? no such layout
        offset = 0;
        s = Trim(t.substr(0, t.size() - 1));
        return true;
    }
    // Digits after a sign at the end: the sign must follow a time (or a blank).
    std::size_t i = t.size();
    while (i > 0 && (IsDigit(t[i - 1]) || t[i - 1] == ':')) --i;
    std::string_view rest;
    if (i > 0 && (t[i - 1] == '+' || t[i - 1] == '-') && i < t.size()) {
        const std::string_view num = t.substr(i);
        int hh = 0, mm = 0;
        if (num.size() == 2 && IsDigit(num[0]) && IsDigit(num[1])) {
            hh = (num[0] - '0') * 10 + (num[1] - '0');
        } else if (num.size() == 4 && IsDigit(num[0]) && IsDigit(num[1]) && IsDigit(num[2]) && IsDigit(num[3])) {
            hh = (num[0] - '0') * 10 + (num[1] - '0');
            mm = (num[2] - '0') * 10 + (num[3] - '0');
        } else if (num.size() == 5 && num[2] == ':' && IsDigit(num[0]) && IsDigit(num[1]) && IsDigit(num[3]) &&
                   IsDigit(num[4])) {
            hh = (num[0] - '0') * 10 + (num[1] - '0');
            mm = (num[3] - '0') * 10 + (num[4] - '0');
        } else {
            return false;
        }
        // "2024-03-01 07:00" must not be taken for a zone: what stands before
        // the sign ends a time (a digit) or is a blank or a zone name.
        std::string_view before = Trim(t.substr(0, i - 1));
        std::string_view clock = before;
        for (std::string_view name : {"UTC", "GMT", "utc", "gmt"})
            if (clock.size() >= name.size() && clock.substr(clock.size() - name.size()) == name)
                clock = Trim(clock.substr(0, clock.size() - name.size()));
        if (clock.empty() || clock.find(':') == std::string_view::npos ||
            !(IsDigit(clock.back()) || clock.back() == 'M' || clock.back() == 'm'))
            return false;
        if (hh > 18 || mm > 59) {
            bad = true;
            return false;
        }
        offset = (t[i - 1] == '-' ? -1 : 1) * (hh * 3600 + mm * 60);
        rest = before;
    } else {
        offset = 0;
        rest = t;
    }
    // A zone name before (or instead of) the digits.
    std::string_view r = Trim(rest);
    bool named = false;
    for (std::string_view name : {"UTC", "GMT", "utc", "gmt"}) {
        if (r.size() >= name.size() && r.substr(r.size() - name.size()) == name &&
            (r.size() == name.size() || !IsLetter(r[r.size() - name.size() - 1]))) {
            r = Trim(r.substr(0, r.size() - name.size()));
            named = true;
            break;
        }
    }
    if (!named && rest.size() == t.size()) return false;  // neither digits nor a name
    if (!named) {
        // Digits only: they must follow a time ("07:02:10 -0500", "07:02:10+01").
        const std::string_view b = Trim(rest);
        if (b.empty() || !(IsDigit(b.back()) || b.back() == 'M' || b.back() == 'm')) return false;
        if (b.find(':') == std::string_view::npos) return false;
    }
    s = r;
    return true;
}

// Month names: English, German, French, Spanish, Italian, Dutch, by their
// first letters (three at least, or the whole of a shorter name).
int MonthOfName(std::string_view word) {
    std::string w;
    for (char c : word) w += LowerChar(c);
    while (!w.empty() && w.back() == '.') w.pop_back();
    if (w.size() < 3) return 0;
    static const char* const kNames[][12] = {{"january", "february", "march", "april", "may", "june", "july", "august",
                                              "september", "october", "november", "december"},
                                             {"januar", "februar", "m\xc3\xa4rz", "april", "mai", "juni", "juli",
                                              "august", "september", "oktober", "november", "dezember"},
                                             {"janvier", "f\xc3\xa9vrier", "mars", "avril", "mai", "juin", "juillet",
                                              "ao\xc3\xbbt", "septembre", "octobre", "novembre", "d\303\251cembre"},
                                             {"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio", "agosto",
                                              "septiembre", "octubre", "noviembre", "diciembre"},
                                             {"gennaio", "febbraio", "marzo", "aprile", "maggio", "giugno", "luglio",
                                              "agosto", "settembre", "ottobre", "novembre", "dicembre"},
                                             {"januari", "februari", "maart", "april", "mei", "juni", "juli",
                                              "augustus", "september", "oktober", "november", "december"}};
    for (const auto& lang : kNames)
        for (int m = 0; m < 12; ++m) {
            const std::string_view name = lang[m];
            if (w.size() <= name.size() && name.substr(0, w.size()) == w) return m + 1;
        }
    if (w == "sept") return 9;
    return 0;
}

bool IsWeekday(std::string_view word) {
    std::string w;
    for (char c : word) w += LowerChar(c);
    while (!w.empty() && (w.back() == '.' || w.back() == ',')) w.pop_back();
    for (std::string_view d : {"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"})
        if (w.size() >= 3 && w.size() <= d.size() && d.substr(0, w.size()) == w) return true;
    return false;
}

// "Mar 01 2024 06:58:10 AM", "Mar 13, 2024", "13 Mar 2024", "13-Mar-2024",
// "March 13, 2024 7:05 PM", "Wed, 13 Mar 2024", "13. März 2024".
// One scan of words in the orders above; the branches are those orders.
NamedDate SplitNamed(std::string_view s) {
    NamedDate n;
    // Tokens: letter runs and digit runs, separated by blanks , . - /
    struct Tok {
        std::string_view text;
        bool digits;
        std::size_t end;
    };
    std::vector<Tok> toks;
    std::size_t i = 0;
    while (i < s.size() && toks.size() < 4) {
        while (i < s.size() &&
               (s[i] == ' ' || s[i] == ',' || s[i] == '.' || s[i] == '-' || s[i] == '/' || s[i] == '\t'))
            ++i;
        if (i >= s.size()) break;
        const std::size_t b = i;
        if (IsDigit(s[i])) {
            while (i < s.size() && IsDigit(s[i])) ++i;
            if (i < s.size() && s[i] == ':') break;  // a time: the date has ended
            toks.push_back({s.substr(b, i - b), true, i});
        } else if (IsLetter(s[i]) || static_cast<unsigned char>(s[i]) >= 0x80) {
            while (i < s.size() && (IsLetter(s[i]) || static_cast<unsigned char>(s[i]) >= 0x80)) ++i;
            toks.push_back({s.substr(b, i - b), false, i});
        } else {
            return n;
        }
    }
    std::size_t t = 0;
    if (!toks.empty() && !toks[0].digits && IsWeekday(toks[0].text) && MonthOfName(toks[0].text) == 0) t = 1;
    if (toks.size() < t + 3) return n;
    const Tok &x = toks[t], &y = toks[t + 1], &z = toks[t + 2];
    std::string_view dayText, yearText;
    int month = 0;
    if (!x.digits && y.digits && z.digits) {
        month = MonthOfName(x.text);
        dayText = y.text;
        yearText = z.text;
    } else if (x.digits && !y.digits && z.digits) {
        month = MonthOfName(y.text);
        dayText = x.text;
        yearText = z.text;
    } else {
        return n;
    }
    if (month == 0 || dayText.size() > 2 || (yearText.size() != 4 && yearText.size() != 2)) return n;
    n.month = month;
    n.day = std::stoi(std::string(dayText));
    n.year = std::stoi(std::string(yearText));
    n.shortYear = yearText.size() == 2;
    n.rest = Trim(s.substr(z.end));
    n.ok = true;
    return n;
}

long long UnixDay(int year, int month, int day) {
    return static_cast<long long>(DayNumber(month, day, year)) - kUnixEpochDay;
}

bool HasTimeLetters(const QString& format) {
    for (QChar c : format)
        if (c == 'h' || c == 'H' || c == 'm' || c == 's' || c == 'a' || c == 'A') return true;
    return false;
}

// "UTC+0100", "+01:00", "GMT-5", "UTC": seconds east of UTC.
bool ReadOffsetCell(std::string_view cell, int& offset) {
    std::string_view s = Trim(cell);
    for (std::string_view name : {"UTC", "GMT", "utc", "gmt"})
        if (s.substr(0, name.size()) == name) {
            s = Trim(s.substr(name.size()));
            break;
        }
    if (s.empty()) {
        offset = 0;
        return true;
    }
    if (s[0] != '+' && s[0] != '-') return false;
    const int sign = s[0] == '-' ? -1 : 1;
    std::size_t i = 1;
    int d = 0;
    const long long h = Digits(s, i, d);
    long long hh = h, mm = 0;
    if (d == 4) {
        hh = h / 100;
        mm = h % 100;
    } else if (d == 1 || d == 2) {
        if (i < s.size() && s[i] == ':') {
            ++i;
            mm = Digits(s, i, d);
            if (d != 2) return false;
        }
    } else {
        return false;
    }
    if (i != s.size() || hh > 18 || mm > 59) return false;
    offset = sign * static_cast<int>(hh * 3600 + mm * 60);
    return true;
}

}  // namespace pondrel::cli::date_cells
