#pragma once
// The reading of an export's rows into a plan's days, once the layout is
// known: a survey of the dates and unitless values, the unit settled, then
// each row read or listed as bad. What it found is kept for the summary.
#include <QTimeZone>
#include <string>
#include <vector>

#include "cli/day_weights.h"
#include "cli/import_layout.h"
#include "log/weight_log.h"

namespace pondrel::cli {

inline constexpr int kListedBadRows = 10;

struct BadRow {
    int line = 0;
    std::string field, why;
};

struct ReadRows {
    char delimiter = ',';
    bool json = false;
    Columns columns;
    Unit unit = Unit::Unknown;  // for rows that do not name their own
    std::string unitWhy;        // how that unit was known
    bool headerless = false;
    int rowsRead = 0, withoutWeight = 0, otherMeasures = 0;
    DayFolder* folder = nullptr;
    int weighings = 0;
    std::vector<BadRow> bad;  // the first kListedBadRows
    int badCount = 0;
    bool twoDigitYears = false;
    int nearYear = 0;
    const char* rowWord = "line";
};

// A column's header name, else "column N".
std::string ColumnLabel(const std::string& name, int index);

// The weighings of an export (the bytes of `input`) into `folder`; fails the
// command on a file that cannot be read as a whole.
ReadRows ReadExport(const std::string& input, std::string bytes, const ImportOptions& opt, const QTimeZone& local,
                    const WeightLog& plan, DayFolder& folder);

// The listed bad rows, each on a line of its own, and how many more there are.
std::string BadRowList(const ReadRows& read);

}  // namespace pondrel::cli
