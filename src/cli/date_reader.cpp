#include "cli/date_reader.h"

#include <QDateTime>
#include <cmath>

#include "log/calendar.h"
#include "log/message_text.h"

namespace pondrel::cli {

namespace {

constexpr long long kUnixEpochDay = 2440588;  // day number of 1970-01-01
constexpr long long kDayMs = 86400000;

std::string_view Trim(std::string_view s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    const auto e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char LowerChar(char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); }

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

struct NumericDate {
    bool ok = false;
    int a = 0, b = 0, year = 0;  // the two parts before or after the year
    bool yearFirst = false, shortYear = false;
    std::string_view rest;       // what follows the date (a time)
};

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
    static const char* const kNames[][12] = {
        {"january", "february", "march", "april", "may", "june", "july", "august", "september", "october",
         "november", "december"},
        {"januar", "februar", "m\xc3\xa4rz", "april", "mai", "juni", "juli", "august", "september", "oktober",
         "november", "dezember"},
        {"janvier", "f\xc3\xa9vrier", "mars", "avril", "mai", "juin", "juillet", "ao\xc3\xbbt", "septembre",
         "octobre", "novembre", "d\303\251cembre"},
        {"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio", "agosto", "septiembre", "octubre",
         "noviembre", "diciembre"},
        {"gennaio", "febbraio", "marzo", "aprile", "maggio", "giugno", "luglio", "agosto", "settembre", "ottobre",
         "novembre", "dicembre"},
        {"januari", "februari", "maart", "april", "mei", "juni", "juli", "augustus", "september", "oktober",
         "november", "december"}};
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

struct NamedDate {
    bool ok = false;
    int year = 0, month = 0, day = 0;
    bool shortYear = false;
    std::string_view rest;
};

// "Mar 01 2024 06:58:10 AM", "Mar 13, 2024", "13 Mar 2024", "13-Mar-2024",
// "March 13, 2024 7:05 PM", "Wed, 13 Mar 2024", "13. März 2024".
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
        while (i < s.size() && (s[i] == ' ' || s[i] == ',' || s[i] == '.' || s[i] == '-' || s[i] == '/' ||
                                s[i] == '\t'))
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

ReadDate Fail(std::string why) {
    ReadDate r;
    r.why = std::move(why);
    return r;
}

ReadDate Local(int year, int month, int day, int ms) {
    ReadDate r;
    r.ok = true;
    r.dayNumber = DayNumber(month, day, year);
    r.msOfDay = ms;
    return r;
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

}  // namespace

DateReader::DateReader(QString format, const QTimeZone& local, int nearYear)
    : format_(std::move(format)),
      formatHasTime_(HasTimeLetters(format_)),
      formatShortYear_(format_.contains("yy") && !format_.contains("yyyy")),
      local_(local),
      nearYear_(nearYear) {}

int DateReader::FullYear(int twoDigits) const {
    sawTwoDigitYear_ = true;
    const int base = nearYear_ - nearYear_ % 100;
    int best = base + twoDigits;
    for (int c : {base - 100, base + 100})
        if (std::abs(c + twoDigits - nearYear_) < std::abs(best - nearYear_)) best = c + twoDigits;
    return best;
}

int DateReader::LocalOffset(long long utcSeconds) const {
    auto offsetAt = [this](long long secs) {
        return local_.offsetFromUtc(QDateTime::fromSecsSinceEpoch(secs, Qt::UTC));
    };
    const long long day = utcSeconds >= 0 ? utcSeconds / 86400 : -((-utcSeconds + 86399) / 86400);
    if (auto it = dayOffsets_.find(day); it != dayOffsets_.end()) {
        if (it->second != kNoSingleOffset) return it->second;
        return offsetAt(utcSeconds);  // a day on which the offset changes
    }
    const int start = offsetAt(day * 86400), end = offsetAt(day * 86400 + 86399);
    // No zone changes its offset twice within a day: one offset at both
    // ends holds all day.
    dayOffsets_.emplace(day, start == end ? start : kNoSingleOffset);
    return start == end ? start : offsetAt(utcSeconds);
}

ReadDate DateReader::FromUtc(long long utcMs) const {
    const long long secs = utcMs >= 0 ? utcMs / 1000 : -((-utcMs + 999) / 1000);
    const long long local = utcMs + static_cast<long long>(LocalOffset(secs)) * 1000;
    const long long day = local >= 0 ? local / kDayMs : -((-local + kDayMs - 1) / kDayMs);
    ReadDate r;
    r.ok = true;
    r.dayNumber = static_cast<double>(day + kUnixEpochDay);
    r.msOfDay = static_cast<int>(local - day * kDayMs);
    return r;
}

void DateReader::Observe(std::string_view c) {
    if (!format_.isEmpty()) return;
    const NumericDate n = SplitNumeric(Trim(c));
    if (!n.ok || n.yearFirst) return;
    if (n.a > 12) dayFirst_ = true;
    else if (n.b > 12) monthFirst_ = true;
    else needOrder_ = true;
}

bool DateReader::Settle(std::string& why) {
    if (!format_.isEmpty()) return true;
    if (dayFirst_ && monthFirst_) {
        why = "the dates put the day first in some rows and the month first in others; give the "
              "layout with --date-format";
        return false;
    }
    order_ = dayFirst_ ? Order::DayFirst : monthFirst_ ? Order::MonthFirst : Order::Unknown;
    if (needOrder_ && order_ == Order::Unknown) {
        why = "the dates could be day/month or month/day (no part is over 12); give the layout with "
              "--date-format, e.g. --date-format dd/MM/yyyy or --date-format MM/dd/yyyy";
        return false;
    }
    return true;
}

bool DateReader::Settle(const std::vector<std::string_view>& cells, std::string& why) {
    for (std::string_view c : cells) Observe(c);
    return Settle(why);
}

ReadDate DateReader::Read(std::string_view dateCell, std::string_view timeCell, std::string_view offsetCell) const {
    std::string_view s = Trim(dateCell);
    const std::string_view timeText = Trim(timeCell);
    if (s.empty()) return Fail("the date is empty");
    int separateTime = -1;
    if (!timeText.empty()) {
        separateTime = ReadTime(timeText);
        if (separateTime < 0) return Fail("the time " + Quoted(timeText) + " is not a time");
    }
    int rowOffset = 0;
    const bool hasRowOffset = !Trim(offsetCell).empty();
    if (hasRowOffset && !ReadOffsetCell(offsetCell, rowOffset))
        return Fail("the zone offset " + Quoted(Trim(offsetCell)) + " is not one (e.g. UTC+0100)");

    // A local wall-clock date and time, or one in a zone: to the local zone.
    auto finish = [&](int year, int month, int day, int ms, bool zoned, int zoneOffset) {
        if (separateTime >= 0) ms = separateTime;
        if (hasRowOffset && ms >= 0) {
            // The cell is in UTC; the row's offset gives the wall clock where
            // the weighing was taken.
            const long long wall = UnixDay(year, month, day) * kDayMs + ms + rowOffset * 1000LL;
            const long long d = wall >= 0 ? wall / kDayMs : -((-wall + kDayMs - 1) / kDayMs);
            ReadDate r;
            r.ok = true;
            r.dayNumber = static_cast<double>(d + kUnixEpochDay);
            r.msOfDay = static_cast<int>(wall - d * kDayMs);
            return r;
        }
        if (!zoned) return Local(year, month, day, ms);
        const long long utc = UnixDay(year, month, day) * kDayMs + (ms < 0 ? 0 : ms) - zoneOffset * 1000LL;
        return FromUtc(utc);
    };

    if (!format_.isEmpty()) {
        const QString text = QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
        QDate date;
        int ms = -1;
        if (formatHasTime_) {
            const QDateTime dt = QDateTime::fromString(text, format_);
            if (!dt.isValid()) return Fail("it does not match --date-format " + format_.toStdString());
            if (dt.timeSpec() != Qt::LocalTime) {
                const ReadDate r = FromUtc(dt.toMSecsSinceEpoch());
                return separateTime >= 0 ? finish(DateOfDayNumber(r.dayNumber).year,
                                                  DateOfDayNumber(r.dayNumber).month,
                                                  DateOfDayNumber(r.dayNumber).day, separateTime, false, 0)
                                         : r;
            }
            date = dt.date();
            ms = dt.time().msecsSinceStartOfDay();
        } else {
            date = QDate::fromString(text, format_);
            if (!date.isValid()) return Fail("it does not match --date-format " + format_.toStdString());
        }
        int year = date.year();
        // Qt reads "yy" as 19yy: the century nearest the plan instead.
        if (formatShortYear_) year = FullYear(year % 100);
        if (!ValidDate(year, date.month(), date.day())) return Fail("it is not a date");
        return finish(year, date.month(), date.day(), ms, false, 0);
    }

    // All digits: Unix seconds or milliseconds, or yyyyMMdd.
    bool digitsOnly = true;
    for (char c : s) digitsOnly = digitsOnly && IsDigit(c);
    if (digitsOnly) {
        std::size_t i = 0;
        int d = 0;
        const long long v = Digits(s, i, d);
        if (d == 8) {
            const int y = static_cast<int>(v / 10000), m = static_cast<int>(v / 100 % 100),
                      dd = static_cast<int>(v % 100);
            if (!ValidDate(y, m, dd)) return Fail("it is not a date");
            return finish(y, m, dd, -1, false, 0);
        }
        long long ms = 0;
        if (d == 9 || d == 10) ms = v * 1000;
        else if (d == 12 || d == 13) ms = v;
        else return Fail("it is not a date");
        ReadDate r = FromUtc(ms);
        if (separateTime >= 0) r.msOfDay = separateTime;
        return r;
    }

    // The zone at the end, if any, then the date and the time.
    int zoneOffset = 0;
    bool badZone = false;
    std::string_view body = s;
    const bool zoned = CutZone(body, zoneOffset, badZone);
    if (badZone) return Fail("its zone offset is not one");

    int year = 0, month = 0, day = 0;
    std::string_view rest;
    if (body.size() >= 10 && IsDigit(body[0]) && IsDigit(body[1]) && IsDigit(body[2]) && IsDigit(body[3]) &&
        body[4] == '-' && IsDigit(body[5]) && IsDigit(body[6]) && body[7] == '-' && IsDigit(body[8]) &&
        IsDigit(body[9])) {
        year = (body[0] - '0') * 1000 + (body[1] - '0') * 100 + (body[2] - '0') * 10 + (body[3] - '0');
        month = (body[5] - '0') * 10 + (body[6] - '0');
        day = (body[8] - '0') * 10 + (body[9] - '0');
        rest = body.substr(10);
        if (!rest.empty() && rest[0] != 'T' && rest[0] != 't' && rest[0] != ' ' && rest[0] != '\t')
            return Fail("it is not an ISO 8601 date and time");
        if (!rest.empty()) rest = Trim(rest.substr(1));
        if (!ValidDate(year, month, day)) return Fail("it is not a date");
    } else if (const NumericDate n = SplitNumeric(body); n.ok) {
        year = n.year;
        month = n.a;
        day = n.b;
        if (!n.yearFirst && (order_ == Order::DayFirst || (order_ == Order::Unknown && n.a > 12))) {
            day = n.a;
            month = n.b;
        }
        if (n.shortYear) year = FullYear(year);
        rest = n.rest;
        if (!rest.empty() && (rest.front() == 'T' || rest.front() == ',')) rest = Trim(rest.substr(1));
        if (!ValidDate(year, month, day)) return Fail("it is not a date");
    } else if (const NamedDate m = SplitNamed(body); m.ok) {
        year = m.shortYear ? FullYear(m.year) : m.year;
        month = m.month;
        day = m.day;
        rest = m.rest;
        if (!ValidDate(year, month, day)) return Fail("it is not a date");
    } else {
        std::string why = "no layout that pondrel-cli knows reads it";
        const std::string guess = GuessDateFormat(s);
        why += guess.empty() ? "; give its layout with --date-format in Qt's letters (dd, MM, yyyy, hh, mm)"
                             : "; give its layout with --date-format, e.g. --date-format \"" + guess + "\"";
        return Fail(why);
    }
    int ms = -1;
    if (!rest.empty()) {
        ms = ReadTime(rest);
        if (ms < 0) return Fail(Quoted(rest) + " is not a time");
    }
    return finish(year, month, day, ms, zoned, zoneOffset);
}

int TimeOfDayMs(std::string_view cell) { return ReadTime(cell); }

std::string GuessDateFormat(std::string_view cell) {
    const std::string_view s = Trim(cell);
    std::string out;
    int numbers = 0;
    bool yearFirst = false, any = false, month = false;
    std::size_t i = 0;
    static const char* const kDayFirst[] = {"d", "M", "yyyy", "h", "mm", "ss"};
    static const char* const kYearFirst[] = {"yyyy", "M", "d", "h", "mm", "ss"};
    while (i < s.size()) {
        if (IsDigit(s[i])) {
            std::size_t e = i;
            while (e < s.size() && IsDigit(s[e])) ++e;
            if (numbers == 0) yearFirst = e - i == 4;
            if (numbers >= 6) return {};
            // With a month name the numbers are the day and the year.
            const char* part = month && numbers == 1 && !yearFirst ? "yyyy"
                                                                   : (yearFirst ? kYearFirst : kDayFirst)[numbers];
            if (month && numbers == 0 && !yearFirst) part = "d";
            ++numbers;
            out += std::string(part) == "yyyy" && e - i == 2 ? "yy" : part;
            any = true;
            i = e;
        } else if (IsLetter(s[i])) {
            std::size_t e = i;
            while (e < s.size() && IsLetter(s[e])) ++e;
            const std::string_view word = s.substr(i, e - i);
            if (!month && MonthOfName(word) != 0) {
                out += word.size() > 3 ? "MMMM" : "MMM";
                month = true;
            } else if (word == "AM" || word == "PM" || word == "am" || word == "pm") {
                out += "AP";
            } else {
                out += "'" + std::string(word) + "'";
            }
            i = e;
        } else {
            out += s[i++];
        }
    }
    return any && (numbers >= 3 || (month && numbers >= 2)) ? out : std::string();
}

}  // namespace pondrel::cli
