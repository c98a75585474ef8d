#pragma once
// The pieces of a date or time cell, read without Qt or zone rules: numbers
// with their separators, times of day, zones written after a time, month
// and weekday names, zone-offset cells. DateReader (date_reader.cpp) puts
// them together and settles what the pieces alone cannot (day/month order,
// the local zone); kept apart so each reader of a piece can be seen whole.
#include <QString>
#include <cstddef>
#include <string_view>

namespace pondrel::cli::date_cells {

inline constexpr long long kUnixEpochDay = 2440588;  // day number of 1970-01-01
inline constexpr long long kDayMs = 86400000;

std::string_view Trim(std::string_view s);  // blanks and tabs off both ends
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline char LowerChar(char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); }

// Leading digits of `s` from `i` as a number; `digits` tells how many.
long long Digits(std::string_view s, std::size_t& i, int& digits);
bool ValidDate(int year, int month, int day);

struct NumericDate {
    bool ok = false;
    int a = 0, b = 0, year = 0;  // the two parts before or after the year
    bool yearFirst = false, shortYear = false;
    std::string_view rest;  // what follows the date (a time)
};
// d/M/yyyy, M.d.yy, yyyy-M-d ... : three numbers with one separator.
NumericDate SplitNumeric(std::string_view s);

// "7:30", "19:30:05", "7:30:05.250", "7:30 PM", "7.30 am": ms of the day,
// or -1 when it is no time.
int ReadTime(std::string_view s);

// A zone at the end of a date-time: "Z", "UTC", "GMT", "+01:00", "+0100",
// "-05", " -0500", "UTC+01:00". Cuts it off `s` and gives its offset in
// seconds; false when there is none (and `s` is left alone).
bool CutZone(std::string_view& s, int& offset, bool& bad);

// Month names: English, German, French, Spanish, Italian, Dutch, by their
// first letters (three at least, or the whole of a shorter name); 0 for none.
int MonthOfName(std::string_view word);
bool IsWeekday(std::string_view word);

struct NamedDate {
    bool ok = false;
    int year = 0, month = 0, day = 0;
    bool shortYear = false;
    std::string_view rest;
};
// "Mar 01 2024 06:58:10 AM", "Mar 13, 2024", "13 Mar 2024", "13-Mar-2024",
// "March 13, 2024 7:05 PM", "Wed, 13 Mar 2024", "13. März 2024".
NamedDate SplitNamed(std::string_view s);

// Days from 1970-01-01 to a calendar date.
long long UnixDay(int year, int month, int day);
// Whether a Qt date format has letters of a time of day.
bool HasTimeLetters(const QString& format);
// "UTC+0100", "+01:00", "GMT-5", "UTC": seconds east of UTC.
bool ReadOffsetCell(std::string_view cell, int& offset);

}  // namespace pondrel::cli::date_cells
