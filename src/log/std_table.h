#pragma once
#include <array>
#include <string>
#include <utility>

#include "log/file_result.h"

namespace pondrel {

// Standard weight ranges by height (rows: 54 + r inches) and sex/build
// (columns 1..12), with the month names and normal lengths.
struct StdTableData {
    std::array<std::array<double, 13>, 27> StdTable{};
    std::array<std::string, 13> MonthName{};  // index 1..12
    std::array<double, 13> MonthDays{};       // index 1..12

    // Days of month m (1..12) in year y, with the leap-year rule for February.
    int DaysInMonth(int month, int year) const;
    const std::string& Month(int month) const;  // "" outside 1..12
};

// Loads "table.dat" text: 351 values (each > 0 lowered by 5), then twelve
// name/length pairs. A short or malformed text is a failure.
FileResult LoadStdTableText(const std::string& text, StdTableData& table);
FileResult LoadStdTable(const std::string& path, StdTableData& table);

struct WeightRange {
    int low = 0;
    int high = 0;
};

// Standard range for a profile. A height outside the table (54..80 in)
// uses the nearest row.
WeightRange StdWeightRange(const StdTableData& table, int sex, int build, int heightFeet, int heightInches);

}  // namespace pondrel
