// DateReader: the pieces of a cell (date_cells.cpp) put together into a
// local day and time, with the day/month order settled from the column and
// zones converted through the local zone's offsets; and the guess of a
// --date-format for a cell none of them reads.
#include "cli/date_reader.h"
#include "cli/date_cells.h"

#include <QDateTime>
#include <cmath>

#include "log/calendar.h"
#include "log/message_text.h"

namespace pondrel::cli {

namespace {

using namespace date_cells;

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

// A wall-clock time in ms since 1970-01-01 00:00 as its day and time of day.
ReadDate FromWallClock(long long wallMs) {
    const long long day = wallMs >= 0 ? wallMs / kDayMs : -((-wallMs + kDayMs - 1) / kDayMs);
    ReadDate r;
    r.ok = true;
    r.dayNumber = static_cast<double>(day + kUnixEpochDay);
    r.msOfDay = static_cast<int>(wallMs - day * kDayMs);
    return r;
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
    return FromWallClock(utcMs + static_cast<long long>(LocalOffset(secs)) * 1000);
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
        why =
            "the dates put the day first in some rows and the month first in others; give the "
            "layout with --date-format";
        return false;
    }
    order_ = dayFirst_ ? Order::DayFirst : monthFirst_ ? Order::MonthFirst : Order::Unknown;
    if (needOrder_ && order_ == Order::Unknown) {
        why =
            "the dates could be day/month or month/day (no part is over 12); give the layout with "
            "--date-format, e.g. --date-format dd/MM/yyyy or --date-format MM/dd/yyyy";
        return false;
    }
    return true;
}

bool DateReader::Settle(const std::vector<std::string_view>& cells, std::string& why) {
    for (std::string_view c : cells) Observe(c);
    return Settle(why);
}

// A local wall-clock date and time, or one in a zone: to the local zone.
ReadDate DateReader::Finish(const RowClock& row, int year, int month, int day, int ms, bool zoned,
                            int zoneOffset) const {
    if (row.separateTime >= 0) ms = row.separateTime;
    if (row.hasOffset && ms >= 0) {
        // The cell is in UTC; the row's offset gives the wall clock where
        // the weighing was taken.
        return FromWallClock(UnixDay(year, month, day) * kDayMs + ms + row.offset * 1000LL);
    }
    if (!zoned) return Local(year, month, day, ms);
    const long long utc = UnixDay(year, month, day) * kDayMs + (ms < 0 ? 0 : ms) - zoneOffset * 1000LL;
    return FromUtc(utc);
}

// A cell read with the layout given by --date-format.
ReadDate DateReader::ReadWithFormat(std::string_view s, const RowClock& row) const {
    const QString text = QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
    QDate date;
    int ms = -1;
    if (formatHasTime_) {
        const QDateTime dt = QDateTime::fromString(text, format_);
        if (!dt.isValid()) return Fail("it does not match --date-format " + format_.toStdString());
        if (dt.timeSpec() != Qt::LocalTime) {
            const ReadDate r = FromUtc(dt.toMSecsSinceEpoch());
            return row.separateTime >= 0
                       ? Finish(row, DateOfDayNumber(r.dayNumber).year, DateOfDayNumber(r.dayNumber).month,
                                DateOfDayNumber(r.dayNumber).day, row.separateTime, false, 0)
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
    return Finish(row, year, date.month(), date.day(), ms, false, 0);
}

// A cell of digits alone: Unix seconds or milliseconds, or yyyyMMdd.
ReadDate DateReader::ReadDigits(std::string_view s, const RowClock& row) const {
    std::size_t i = 0;
    int d = 0;
    const long long v = Digits(s, i, d);
    if (d == 8) {
        const int y = static_cast<int>(v / 10000), m = static_cast<int>(v / 100 % 100), dd = static_cast<int>(v % 100);
        if (!ValidDate(y, m, dd)) return Fail("it is not a date");
        return Finish(row, y, m, dd, -1, false, 0);
    }
    long long ms = 0;
    if (d == 9 || d == 10) ms = v * 1000;
    else if (d == 12 || d == 13) ms = v;
    else return Fail("it is not a date");
    ReadDate r = FromUtc(ms);
    if (row.separateTime >= 0) r.msOfDay = row.separateTime;
    return r;
}

// The order in which a cell's layouts are tried (given layout, Unix time,
// ISO, numeric, month names), each with its own refusal; kept in one place
// because the order decides what a cell means.
ReadDate DateReader::Read(std::string_view dateCell, std::string_view timeCell, std::string_view offsetCell) const {
    std::string_view s = Trim(dateCell);
    const std::string_view timeText = Trim(timeCell);
    if (s.empty()) return Fail("the date is empty");
    RowClock row;
    if (!timeText.empty()) {
        row.separateTime = ReadTime(timeText);
        if (row.separateTime < 0) return Fail("the time " + Quoted(timeText) + " is not a time");
    }
    row.hasOffset = !Trim(offsetCell).empty();
    if (row.hasOffset && !ReadOffsetCell(offsetCell, row.offset))
        return Fail("the zone offset " + Quoted(Trim(offsetCell)) + " is not one (e.g. UTC+0100)");

    if (!format_.isEmpty()) return ReadWithFormat(s, row);

    // All digits: Unix seconds or milliseconds, or yyyyMMdd.
    bool digitsOnly = true;
    for (char c : s) digitsOnly = digitsOnly && IsDigit(c);
    if (digitsOnly) return ReadDigits(s, row);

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
    return Finish(row, year, month, day, ms, zoned, zoneOffset);
}

int TimeOfDayMs(std::string_view cell) { return ReadTime(cell); }

// One pass that names each run of digits, letters and separators; the
// branches are the kinds of run.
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
