#pragma once
// Dates and times of an export's rows: ISO 8601 (with or without a zone),
// Unix times, numeric dates with '/', '.' or '-' and two- or four-digit
// years, dates with month names, 12- and 24-hour times, or a layout given
// with Qt's format letters. Dates without a zone are read by arithmetic
// alone; a zone is converted to the local one through offsets asked of the
// zone rules once per day of the data, not per row.
#include <QString>
#include <QTimeZone>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pondrel::cli {

struct ReadDate {
    bool ok = false;
    double dayNumber = 0;  // local calendar day
    int msOfDay = -1;      // -1: no time known
    std::string why;       // when not ok
};

class DateReader {
public:
    // `format`: Qt date-format letters, empty to recognise the layout.
    // `local`: the zone dates with a zone or Unix times are converted to.
    // `nearYear`: two-digit years take the century that puts them nearest
    // to it (the plan's start year).
    DateReader(QString format, const QTimeZone& local, int nearYear = 2000);

    // Settles the day/month order of numeric dates from the column's cells
    // (a part over 12 decides). False with `why` when nothing decides or
    // the cells disagree.
    bool Settle(const std::vector<std::string_view>& cells, std::string& why);
    // The same one cell at a time: Observe each, then Settle.
    void Observe(std::string_view cell);
    bool Settle(std::string& why);

    // One row: its date cell, (may be empty) the cell of a separate time
    // column, and (may be empty) a zone-offset cell ("UTC+0100", "+01:00")
    // that names the zone of a time the cell gives in UTC.
    ReadDate Read(std::string_view date, std::string_view time, std::string_view offset = {}) const;

    // Whether some date read had a two-digit year (the summary says how it
    // was read).
    bool SawTwoDigitYear() const { return sawTwoDigitYear_; }
    int NearYear() const { return nearYear_; }

private:
    enum class Order { Unknown, DayFirst, MonthFirst };
    QString format_;
    bool formatHasTime_ = false, formatShortYear_ = false;
    QTimeZone local_;
    int nearYear_;
    Order order_ = Order::Unknown;
    bool dayFirst_ = false, monthFirst_ = false;
    bool needOrder_ = false;  // some numeric date has day and month both <= 12
    mutable bool sawTwoDigitYear_ = false;
    // The local zone's offset from UTC by UTC day, when it holds all day.
    mutable std::unordered_map<long long, int> dayOffsets_;
    static constexpr int kNoSingleOffset = 1 << 30;

    int FullYear(int twoDigits) const;
    // Seconds to add to a UTC time for local time.
    int LocalOffset(long long utcSeconds) const;
    ReadDate FromUtc(long long utcMs) const;

    // What a row gives beside its date cell: a separate time, a zone offset.
    struct RowClock {
        int separateTime = -1;  // ms of the day; -1: no time column
        bool hasOffset = false;
        int offset = 0;  // seconds east of UTC
    };
    // The steps of Read: the end common to every layout, a cell read with
    // --date-format, a cell of digits alone.
    ReadDate Finish(const RowClock& row, int year, int month, int day, int ms, bool zoned, int zoneOffset) const;
    ReadDate ReadWithFormat(std::string_view s, const RowClock& row) const;
    ReadDate ReadDigits(std::string_view s, const RowClock& row) const;
};

// A time of day alone ("6:58 AM", "07:10:11"): ms of the day, or -1.
int TimeOfDayMs(std::string_view cell);

// A --date-format for a cell no built-in layout reads, guessed from its
// digits ("2024年3月1日" -> "yyyy年M月d日"); empty when there is no guess.
std::string GuessDateFormat(std::string_view cell);

}  // namespace pondrel::cli
