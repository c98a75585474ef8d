#pragma once
// The printouts of the Print buttons for a plan, made as the panels make
// them: the listing of the editor, either plot, the analysis.
#include <functional>
#include <string>

#include "draw/print_page.h"
#include "log/std_table.h"
#include "log/weight_log.h"

namespace pondrel::cli {

enum class Printout { Listing, WeightPlot, GoalPlot, Analysis };

struct PrintoutJob {
    std::string documentName;               // the name the window gives the job
    std::function<void(PrintPage&)> pages;  // draws the pages
};

// The job for a plan (span computed). False with `why` when the panel would
// not open: no recorded weight for the plots and the analysis.
bool MakePrintout(Printout kind, WeightLog& log, const StdTableData& table, const std::string& title, PrintoutJob& job,
                  std::string& why);

}  // namespace pondrel::cli
