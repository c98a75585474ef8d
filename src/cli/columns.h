#pragma once
// Which columns of an export hold the date, the time and the weight, and
// in which unit the weights are.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/csv_text.h"

namespace pondrel::cli {

enum class Unit { Unknown, Kg, Lb };
const char* UnitName(Unit unit);  // "kg", "lb"

// A column named on the command line: a header name or a 1-based number.
struct ColumnPick {
    std::string name;
    int number = 0;  // 0: not a number
    bool given() const { return number > 0 || !name.empty(); }
};
ColumnPick ParseColumnPick(const std::string& option);

struct ColumnRequest {
    ColumnPick date, time, weight;
};

struct Columns {
    int headerIndex = -1;                   // index into the rows; -1: no header line
    int date = -1, time = -1, weight = -1;  // 0-based field indexes
    std::string dateName, timeName, weightName;
    Unit unit = Unit::Unknown;  // from the weight column's name
    std::string unitWord;       // a unit word in the name that is not kg or lb
    // A file of one measurement per row: the column naming the measurement
    // (only weight rows are read), and a column giving each row's unit.
    int metric = -1, unitColumn = -1;
    std::string metricName;
    int offset = -1;  // a zone-offset column ("UTC+0100") for the row's time
    std::string offsetName;
    std::string dateWhy;    // why the date column was chosen over others, or empty
    std::string weightWhy;  // why the weight column was chosen over others, or empty
    bool headerFromComment = false;
};

// Looks for the header among the first rows: the first row in which the
// requested (or recognised) date and weight columns are found. With both
// columns given by number, a row whose weight field is not a number is the
// header; when the first row already holds a number there is none.
// Empty optional with `why` when no header fits.
// `headerFound` (when given) tells whether the reason concerns a row that
// names its columns (the choice among them failed) rather than no header.
std::optional<Columns> FindColumns(const std::vector<CsvRow>& rows, const ColumnRequest& request, std::string& why,
                                   bool* headerFound = nullptr);

// A row of measurements as the metric column names them: true for a body
// weight ("Weight", "Body Mass", "HKQuantityTypeIdentifierBodyMass",
// "sensor.bathroom_scale_weight").
bool IsWeightMetric(std::string_view cell);

// Names recognised in a header (lower-case match on words).
bool IsDateName(std::string_view header);
bool IsTimeName(std::string_view header);
bool IsWeightName(std::string_view header);
Unit UnitOfName(std::string_view header, std::string* otherUnitWord = nullptr);

// A weight field as a number: blanks around it allowed; a decimal comma
// when the delimiter is not a comma. Empty optional when it is no number.
std::optional<double> ParseNumber(std::string_view field, bool decimalComma);

// A weight cell: a number, or a number with its unit ("180.4 lbs",
// "82,3 kg", "13st 0.2lb", "13 st 2 lb"; stones and pounds give pounds).
// A decimal comma is read whatever the delimiter (in a comma-separated
// file such a cell is quoted). `unit` is the cell's own unit, or Unknown.
std::optional<double> ParseWeightCell(std::string_view field, Unit& unit);

// Pounds from a value in a unit, rounded to 0.01 lb.
double ToStoredPounds(double value, Unit unit);
inline constexpr double kKgPerLb = 0.45359237;

}  // namespace pondrel::cli
