#pragma once
// A plan's days as CSV: date,weight,goal,trend in pounds or kilograms.
#include <string>

#include "cli/columns.h"
#include "log/weight_log.h"

namespace pondrel::cli {

// The header and one line per recorded day (every plan day with
// `allDays`); LF line ends. The plan span must be computed.
std::string ExportCsv(const WeightLog& log, Unit unit, bool allDays);

// "2024-01-15" for a day number.
std::string IsoDate(double dayNumber);

// A number with at most `decimals` decimals, trailing zeros dropped.
std::string Decimal(double value, int decimals);

}  // namespace pondrel::cli
