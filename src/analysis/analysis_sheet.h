#pragma once
#include <array>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "log/std_table.h"
#include "log/weight_log.h"

namespace pondrel {

// What the analysis panel draws and prints, computed without a display.

enum class TextAlign { Left, Centre, Right };  // TextAt, TextCentred, TextRight

struct SheetText {
    double row = 0;
    double column = 0;
    TextAlign align = TextAlign::Left;
    int colour = 15;  // palette index
    bool bold = false;
    std::string text;
    int block = 0;  // lines of one paragraph share a number (0: alone)
};

// A framed box (ShadowBox), sizes and place in text cells.
struct SheetBox {
    double width = 0, height = 0, column = 0, row = 0;
    int fill = 1, border = 12;
};

inline constexpr int kAnalysisBufferLines = 34;

struct AnalysisSheet {
    // Inputs as computed.
    int sex = 0, age = 0, build = 0, heightFeet = 0, heightInches = 0;
    double W = 0, G = 0;

    int heightIn = 0;
    float massW = 0, massG = 0;
    WeightRange range;
    RangeResult rangeW, rangeG;
    int maintainW = 0, maintainG = 0;
    bool tablePresent = false;  // W != G: the four rate rows exist
    std::array<CalorieRow, 4> rows{};

    std::vector<SheetBox> boxes;   // profile box, then the weight analysis box
    std::vector<SheetText> texts;  // in drawing order

    // Print buffer, lines 1..34 (index 0 unused).
    std::array<std::string, kAnalysisBufferLines + 1> buffer{};
    const std::string& Line(int n) const { return buffer[static_cast<std::size_t>(n)]; }
};

// Everything the panel shows for current weight W (already whole pounds).
AnalysisSheet ComputeAnalysisSheet(const WeightLog& log, const StdTableData& table, double W,
                                   const std::string& fileTitle);

// A printed rate row: a 28-character field with the calories ending at
// character 8, the rate at 19 and the weeks at 28.
std::string PrintedRateRow(const CalorieRow& row);

// Rate row k (1 to 4) as a listener hears it, each value after its column's
// heading: "Calories Per Day 2390, Lose Per Week 0.5 lb, Weeks to Goal 14.0".
std::string SpokenRateRow(const AnalysisSheet& sheet, int k);

// The printed lines of the analysis. Replaces buffer line 32 with the
// printout's narrower table header first (empty without a table), so a
// second printout without a new paint gives the same text.
std::vector<std::string> AnalysisPrintout(AnalysisSheet& sheet);

}  // namespace pondrel
