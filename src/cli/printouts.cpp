/*
 * Prepares a print job in two stages: the figures or lines are worked out at once, so a plan
 * without weights is refused before anything prints, and a stored function draws the pages when it
 * is called later. What it draws from is held by shared pointer, so it lives as long as the job or
 * a copy of it.
 */
#include "cli/printouts.h"

#include <memory>

#include "analysis/analysis_sheet.h"
#include "plots/plot_data.h"
#include "plots/plot_printout.h"
#include "draw/print_job.h"
#include "printouts/weight_listing.h"

namespace pondrel::cli {

bool MakePrintout(Printout kind, WeightLog& log, const StdTableData& table, const std::string& title, PrintoutJob& job,
                  std::string& why) {
    switch (kind) {
        case Printout::Listing: {
            job.documentName = title;
            auto pages = std::make_shared<std::vector<std::vector<std::string>>>(ListingPages(log, table, title));
            job.pages = [pages](PrintPage& page) { PrintListing(page, *pages); };
            return true;
        }
        case Printout::WeightPlot:
        case Printout::GoalPlot: {
            auto data = std::make_shared<PlotData>();
            // The pass must succeed before ScaleAndTrend works on its data; on failure the job is
            // left untouched.
            if (!RunDataPass(log, kind == Printout::GoalPlot ? PlotKind::Goal : PlotKind::Weight, *data)) {
                why = "No weight values found.";
                return false;
            }
            ScaleAndTrend(log, *data);
            job.documentName = title;
            // Unlike the listing and the analysis, which hold finished text, this keeps
            // references: log and table must outlive the job.
            job.pages = [&log, &table, title, data](PrintPage& page) { PrintPlotPage(page, log, table, title, *data); };
            return true;
        }
        case Printout::Analysis: {
            const auto last = LastRecordedWeight(log);
            if (!last) {
                why = "No weight values found.";
                return false;
            }
            AnalysisSheet sheet = ComputeAnalysisSheet(log, table, WholePounds(*last), title);
            auto lines = std::make_shared<std::vector<std::string>>(AnalysisPrintout(sheet));
            job.documentName = title + " analysis";
            job.pages = [lines](PrintPage& page) { PrintLines(page, *lines); };
            return true;
        }
    }
    return false;
}

}  // namespace pondrel::cli
