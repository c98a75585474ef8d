#pragma once
#include <string>
#include <vector>

#include "plots/plot_data.h"
#include "draw/print_page.h"

namespace pondrel {

// Captions of the printed plot (the weight caption doubles as the legend:
// its blank runs lie over the two line samples).
inline constexpr const char* kWeightPrintCaption = "Weight in pounds (       Weight,        Goal)";
inline constexpr const char* kGoalPrintCaption = "Difference from goal line (lb)";

// The text lines of the printed plot, from line 0 of the page.
std::vector<std::string> PlotPrintLines(const WeightLog& log, const StdTableData& table, const std::string& fileTitle,
                                        const PlotData& data);

// Page positions in grid units: a value across the page, a plan day down it.
double PrintValueX(double v, const Axis& axis);
double PrintDayY(double d, double dayCount);

// Draws the frame, grid, goal line, data and zero line, then prints the
// text lines over them. One page.
void PrintPlotPage(PrintPage& page, const WeightLog& log, const StdTableData& table, const std::string& fileTitle,
                   const PlotData& data);

}  // namespace pondrel
