/*
 * Builds the weight listing as plain text lines first and sends them to the printer in a separate
 * step, so the layout can be examined without a page. ListingPages walks the plan days and calls
 * ListingEntry for the left and right half of a row; PrintListing then prints the finished pages
 * in order.
 */
#include "printouts/weight_listing.h"

#include <algorithm>
#include <cmath>

#include "log/calendar.h"
#include "log/number_format.h"
#include "draw/print_job.h"

namespace pondrel {

std::string ListingEntry(const WeightLog& log, const StdTableData& table, int day) {
    // Days count from 1, so day 1 falls on StartDayNumber itself.
    const Date date = DateOfDayNumber(log.StartDayNumber + day - 1);
    std::string entry = table.Month(date.month);
    if (date.day < 10) entry += ' ';
    entry += NumText(date.day) + "," + NumText(date.year) + "   ";

    // A day outside the array is treated like one without a weight.
    const double stored = (day >= 1 && day <= kMaxPlanDays) ? log.Weights[static_cast<std::size_t>(day)] : 0.0;
    // Cuts rather than rounds: 170.58 becomes 170.5. A result of 0 is left blank but still padded,
    // which keeps the goal column in line.
    const double cut = std::floor(10.0 * stored) / 10.0;
    std::string weight = cut == 0.0 ? std::string() : NumText(cut);
    if (weight.size() < 6) weight.insert(0, 6 - weight.size(), ' ');
    entry += weight + "  ";

    // Day 1 gives the start weight. From 200 to 140 over 60 days, day 11 gives 200 - 60 x 10 / 60
    // = 190. DayCount must not be 0.
    const double goal = std::floor(log.StartWeight + (log.GoalWeight - log.StartWeight) * (day - 1) / log.DayCount);
    entry += NumText(goal);
    return entry;
}

std::string ListingTitleLine(int page) {
    return std::string(kListingMargin) + kPrintTitle + "      Page" + (page < 10 ? " " : "") + NumText(page);
}

std::vector<std::vector<std::string>> ListingPages(const WeightLog& log, const StdTableData& table,
                                                   const std::string& fileTitle) {
    std::vector<std::vector<std::string>> pages;
    // More days than the log can hold are never listed; a plan that ends
    // before it starts lists none, however far before.
    const double dayCount = std::clamp(log.DayCount, 0.0, static_cast<double>(kMaxPlanDays));
    // 94 days give one page and 95 give two; 0 days give floor(-1 / 94) + 1 = 0 pages.
    const int pageCount = static_cast<int>(std::floor((dayCount - 1) / kListingDaysPerPage)) + 1;
    const std::string margin = kListingMargin;
    int d = 1;
    double j = log.StartDayNumber;
    const double lastRight = log.StartDayNumber + dayCount - 1;
    for (int page = 1; page <= pageCount; ++page) {
        std::vector<std::string> lines(3);
        lines.push_back(ListingTitleLine(page));
        lines.push_back(margin);
        lines.back().append("File: ").append(fileTitle);
        lines.emplace_back();
        lines.push_back(margin + kListingHeading);
        int rows = kListingRowsPerColumn;
        if (page == pageCount) {
            // With 100 days the last page has 6 left, hence 6 rows. From 47 days up the left
            // column is full and the rest go to the right.
            const int remaining = static_cast<int>(dayCount) - (pageCount - 1) * kListingDaysPerPage;
            if (remaining < kListingRowsPerColumn) rows = remaining;
        }
        for (int k = 0; k < rows; ++k) {
            std::string row = ListingEntry(log, table, d);
            // j is the day number of the left entry. With 60 days only the first 13 rows get a
            // right entry, days 48 to 60.
            if (j + kListingRowsPerColumn <= lastRight)
                row += "      " + ListingEntry(log, table, d + kListingRowsPerColumn);
            lines.push_back(margin + row);
            ++d;
            ++j;
        }
        // The loop moved past the left column only; this skips the right one, so page 2 starts at
        // day 95.
        d += kListingRowsPerColumn;
        j += kListingRowsPerColumn;
        pages.push_back(std::move(lines));
    }
    return pages;
}

void PrintListing(PrintPage& page, const std::vector<std::vector<std::string>>& pages) {
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0) page.NewPage();
        PrintLines(page, pages[i]);
    }
}

}  // namespace pondrel
