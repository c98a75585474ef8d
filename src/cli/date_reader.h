#pragma once
// Dates and times of an export's rows, read through QDate, QTime, QDateTime
// and QTimeZone: ISO 8601, Unix times, numeric dates with '/', '.' or '-',
// 12- and 24-hour times, or a layout given with Qt's format letters.
#include <QString>
#include <QTimeZone>
#include <string>
#include <string_view>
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
    DateReader(QString format, QTimeZone local);

    // Settles the day/month order of numeric dates from the column's cells
    // (a part over 12 decides). False with `why` when nothing decides or
    // the cells disagree.
    bool Settle(const std::vector<std::string_view>& cells, std::string& why);

    // One row: its date cell and (may be empty) the cell of a separate time
    // column.
    ReadDate Read(std::string_view date, std::string_view time) const;

private:
    enum class Order { Unknown, DayFirst, MonthFirst };
    QString format_;
    bool formatHasTime_ = false;
    QTimeZone local_;
    Order order_ = Order::Unknown;
    bool needOrder_ = false;  // some numeric date has day and month both <= 12
};

}  // namespace pondrel::cli
