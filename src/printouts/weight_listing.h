#pragma once
// The printed weight listing: every plan day with its weight and goal-line
// weight, two columns of 47 days a page, as exact text lines.
#include <string>
#include <vector>

#include "draw/print_page.h"
#include "log/std_table.h"
#include "log/weight_log.h"

namespace pondrel {

inline constexpr int kListingRowsPerColumn = 47;
inline constexpr int kListingDaysPerPage = 94;
inline constexpr const char* kListingMargin = "          ";  // 10 blanks
inline constexpr const char* kListingHeading = "    Date       Weight  Goal          Date       Weight  Goal";

// One entry: date, 3 blanks, weight cut to one decimal in 6 characters
// (blank when none), 2 blanks, goal-line weight cut to a whole pound.
std::string ListingEntry(const WeightLog& log, const StdTableData& table, int day);

// "PONDREL ... 1996      Page  9" with the margin.
std::string ListingTitleLine(int page);

// Every page's lines from the top of the page: 3 empty lines, title, file
// line, empty line, heading, then the day rows. No page for an empty plan.
std::vector<std::vector<std::string>> ListingPages(const WeightLog& log, const StdTableData& table,
                                                   const std::string& fileTitle);

// Prints the pages with a page break between them (the print job ends the
// last one).
void PrintListing(PrintPage& page, const std::vector<std::vector<std::string>>& pages);

}  // namespace pondrel
