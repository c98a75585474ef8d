#include "date_reader.h"

#include <QDateTime>

#include "calendar.h"
#include "message_text.h"

namespace pondrel::cli {

namespace {

std::string_view Trim(std::string_view s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    const auto e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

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

struct NumericDate {
    bool ok = false;
    int a = 0, b = 0, year = 0;  // the two parts before or after the year
    bool yearFirst = false;
    std::string_view rest;       // what follows the date (a time)
    std::string why;
};

// d/M/yyyy, M.d.yyyy, yyyy-M-d ... : three numbers with one separator.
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
    n.rest = Trim(s.substr(i));
    if (d1 == 4 && d2 <= 2 && d3 <= 2) {
        n.yearFirst = true;
        n.year = static_cast<int>(p1);
        n.a = static_cast<int>(p2);
        n.b = static_cast<int>(p3);
    } else if (d1 <= 2 && d2 <= 2 && d3 == 4) {
        n.a = static_cast<int>(p1);
        n.b = static_cast<int>(p2);
        n.year = static_cast<int>(p3);
    } else {
        n.why = d3 == 2 ? "the year has two digits; give the layout with --date-format"
                        : "it is not a date";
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
        for (std::size_t k = 0; k < word.size(); ++k) {
            const char c = tail[k];
            const char l = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
            if (l != word[k]) return false;
        }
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
        }
    }
    if (i != s.size()) return -1;
    long long hour = h;
    if (hourShift >= 0) {
        if (h < 1 || h > 12) return -1;
        hour = h % 12 + hourShift;
    }
    const QTime t(static_cast<int>(hour), static_cast<int>(m), static_cast<int>(sec), static_cast<int>(ms));
    return t.isValid() ? t.msecsSinceStartOfDay() : -1;
}

ReadDate Fail(std::string why) {
    ReadDate r;
    r.why = std::move(why);
    return r;
}

ReadDate FromDateTime(const QDateTime& dt, bool timeKnown) {
    ReadDate r;
    r.ok = true;
    r.dayNumber = DayNumber(dt.date().month(), dt.date().day(), dt.date().year());
    r.msOfDay = timeKnown ? dt.time().msecsSinceStartOfDay() : -1;
    return r;
}

bool HasTimeLetters(const QString& format) {
    for (QChar c : format)
        if (c == 'h' || c == 'H' || c == 'm' || c == 's' || c == 'a' || c == 'A') return true;
    return false;
}

}  // namespace

DateReader::DateReader(QString format, QTimeZone local)
    : format_(std::move(format)), formatHasTime_(HasTimeLetters(format_)), local_(std::move(local)) {}

bool DateReader::Settle(const std::vector<std::string_view>& cells, std::string& why) {
    if (!format_.isEmpty()) return true;
    bool dayFirst = false, monthFirst = false;
    for (std::string_view c : cells) {
        const NumericDate n = SplitNumeric(Trim(c));
        if (!n.ok || n.yearFirst) continue;
        if (n.a > 12) dayFirst = true;
        else if (n.b > 12) monthFirst = true;
        else needOrder_ = true;
    }
    if (dayFirst && monthFirst) {
        why = "the dates put the day first in some rows and the month first in others; give the "
              "layout with --date-format";
        return false;
    }
    order_ = dayFirst ? Order::DayFirst : monthFirst ? Order::MonthFirst : Order::Unknown;
    if (needOrder_ && order_ == Order::Unknown) {
        why = "the dates could be day/month or month/day (no part is over 12); give the layout with "
              "--date-format, e.g. --date-format dd/MM/yyyy or --date-format MM/dd/yyyy";
        return false;
    }
    return true;
}

ReadDate DateReader::Read(std::string_view dateCell, std::string_view timeCell) const {
    const std::string_view s = Trim(dateCell);
    const std::string_view timeText = Trim(timeCell);
    if (s.empty()) return Fail("the date is empty");
    int separateTime = -1;
    if (!timeText.empty()) {
        separateTime = ReadTime(timeText);
        if (separateTime < 0) return Fail("the time " + Quoted(timeText) + " is not a time");
    }
    auto withTime = [separateTime](ReadDate r) {
        if (r.ok && separateTime >= 0) r.msOfDay = separateTime;
        return r;
    };

    if (!format_.isEmpty()) {
        const QString text = QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
        if (formatHasTime_) {
            QDateTime dt = QDateTime::fromString(text, format_);
            if (!dt.isValid()) return Fail("it does not match --date-format " + format_.toStdString());
            if (dt.timeSpec() != Qt::LocalTime) dt = dt.toTimeZone(local_);
            return withTime(FromDateTime(dt, true));
        }
        const QDate d = QDate::fromString(text, format_);
        if (!d.isValid()) return Fail("it does not match --date-format " + format_.toStdString());
        return withTime(FromDateTime(QDateTime(d, QTime(0, 0)), false));
    }

    // All digits: Unix seconds or milliseconds, or yyyyMMdd.
    bool digitsOnly = true;
    for (char c : s) digitsOnly = digitsOnly && IsDigit(c);
    if (digitsOnly) {
        std::size_t i = 0;
        int d = 0;
        const long long v = Digits(s, i, d);
        if (d == 8) {
            const QDate date(static_cast<int>(v / 10000), static_cast<int>(v / 100 % 100), static_cast<int>(v % 100));
            if (!date.isValid()) return Fail("it is not a date");
            return withTime(FromDateTime(QDateTime(date, QTime(0, 0)), false));
        }
        long long ms = 0;
        if (d == 9 || d == 10) ms = v * 1000;
        else if (d == 12 || d == 13) ms = v;
        else return Fail("it is not a date");
        return withTime(FromDateTime(QDateTime::fromMSecsSinceEpoch(ms, local_), true));
    }

    // ISO 8601: yyyy-MM-dd, then maybe T or a blank and a time with zone.
    if (s.size() >= 10 && IsDigit(s[0]) && IsDigit(s[1]) && IsDigit(s[2]) && IsDigit(s[3]) && s[4] == '-' &&
        IsDigit(s[5]) && IsDigit(s[6]) && s[7] == '-' && IsDigit(s[8]) && IsDigit(s[9])) {
        const QString text = QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
        if (s.size() == 10) {
            const QDate d = QDate::fromString(text, Qt::ISODate);
            if (!d.isValid()) return Fail("it is not a date");
            return withTime(FromDateTime(QDateTime(d, QTime(0, 0)), false));
        }
        // Without a zone the date and time are read apart: a local date-time
        // would ask the system's zone rules on every row for nothing.
        const std::string_view tail = s.substr(11);
        const bool zoned = tail.find_first_of("Z+") != std::string_view::npos ||
                           tail.find('-') != std::string_view::npos;
        if (!zoned && (s[10] == 'T' || s[10] == ' ')) {
            const QDate d = QDate::fromString(text.left(10), Qt::ISODate);
            QString clock = text.mid(11).trimmed();
            const qsizetype dot = clock.indexOf('.');
            if (dot > 0 && clock.size() - dot > 4) clock.truncate(dot + 4);  // Qt reads milliseconds
            const QTime t = QTime::fromString(clock, Qt::ISODateWithMs);
            if (!d.isValid() || !t.isValid()) return Fail("it is not an ISO 8601 date and time");
            ReadDate r;
            r.ok = true;
            r.dayNumber = DayNumber(d.month(), d.day(), d.year());
            r.msOfDay = t.msecsSinceStartOfDay();
            return withTime(r);
        }
        QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (!dt.isValid()) {
            // Qt reads at most milliseconds: drop further fraction digits.
            QString cut = text;
            const qsizetype dot = cut.indexOf('.', 16);
            if (dot > 0) {
                qsizetype end = dot + 1;
                while (end < cut.size() && cut[end].isDigit()) ++end;
                if (end - dot > 4) cut.remove(dot + 4, end - dot - 4);
                dt = QDateTime::fromString(cut, Qt::ISODateWithMs);
            }
        }
        if (!dt.isValid()) return Fail("it is not an ISO 8601 date and time");
        if (dt.timeSpec() != Qt::LocalTime) dt = dt.toTimeZone(local_);
        return withTime(FromDateTime(dt, true));
    }

    const NumericDate n = SplitNumeric(s);
    if (!n.ok) return Fail(n.why.empty() ? "it is not a date" : n.why);
    int day = n.b, month = n.a;
    if (!n.yearFirst) {
        if (order_ == Order::DayFirst || (order_ == Order::Unknown && n.a > 12)) {
            day = n.a;
            month = n.b;
        }
    }
    const QDate date(n.year, month, day);
    if (!date.isValid()) return Fail("it is not a date");
    int ms = -1;
    if (!n.rest.empty()) {
        std::string_view rest = n.rest;
        if (rest.front() == 'T' || rest.front() == ',') rest = Trim(rest.substr(1));
        ms = ReadTime(rest);
        if (ms < 0) return Fail(Quoted(n.rest) + " is not a time");
    }
    ReadDate r;
    r.ok = true;
    r.dayNumber = DayNumber(month, day, n.year);
    r.msOfDay = ms;
    return withTime(r);
}

}  // namespace pondrel::cli
