#pragma once
// What the file-information panel computes, without Qt: the fields and
// their value boxes, the scroll ranges, the store rules, the moves between
// fields, the two checks that guard OK and the re-indexing of the weights.
#include <array>
#include <string>
#include <vector>

#include "log/std_table.h"
#include "log/weight_log.h"

namespace pondrel {

inline constexpr int kFileInfoLabelCount = 13;  // nlabel_0 .. nlabel_12

// Field numbers 1..12, in the order Enter and Tab walk them.
enum FileInfoField : int {
    FieldStartMonth = 1,
    FieldStartDay,
    FieldStartYear,
    FieldStartWeight,
    FieldGoalMonth,
    FieldGoalDay,
    FieldGoalYear,
    FieldGoalWeight,
    FieldSex,
    FieldAge,
    FieldHeight,  // shown in two boxes: feet (10) and inches (11)
    FieldBuild,
};

inline constexpr int kNewFileField = FieldStartWeight;
inline constexpr int kChangeFileField = FieldGoalWeight;

// Where a value box stands (text cell of its left edge) and the sample text
// whose width in the canvas font is the box's width.
struct LabelSpot {
    double column;
    double row;
    const char* sample;
};
const LabelSpot& FileInfoLabelSpot(int labelIndex);

// The field a click on nlabel(i) selects; both height boxes give the height.
int FieldOfLabel(int labelIndex);
// The value boxes that show a field (two for the height).
std::vector<int> LabelsOfField(int field);

int NextField(int field);
int PreviousField(int field);
inline constexpr int kKeyTab = 9;
inline constexpr int kKeyEnter = 13;
// The field after a key on the scroll bar (Enter, Tab, Shift+Tab), or 0 when
// the key is no field move and belongs to the scroll bar.
int FieldAfterKey(int field, int keyCode, bool shift);

// Text of value box i for the log as it stands.
std::string FileInfoLabelText(const WeightLog& log, const StdTableData& table, int labelIndex);

// What a listener hears for value box i ("Start month", "Height feet"), for
// a field ("Height" for both height boxes) and for a field's value as shown
// ("Mar", "5 ft 6 in").
std::string FileInfoLabelName(int labelIndex);
std::string FileInfoFieldName(int field);
std::string FileInfoFieldValue(const WeightLog& log, const StdTableData& table, int field);

struct ScrollSetup {
    int minimum = 0;
    int maximum = 0;
    int smallStep = 1;
    int largeStep = 1;
    int value = 0;  // the field's current value, total inches for the height
};
// Range, steps and value of the scroll bar while `field` is selected. The
// value is the stored one; the scroll bar itself bounds it.
ScrollSetup FieldScroll(const WeightLog& log, const StdTableData& table, int field);

// Carries whole feet out of the inches; true when the height changed.
bool NormaliseHeight(WeightLog& log);

// Stores a scroll bar value into a field with its side effects; returns the
// value boxes whose text may have changed.
std::vector<int> StoreFieldValue(WeightLog& log, const StdTableData& table, int field, int value);

// A text placed in text cells, drawn with TextAt or TextCentred.
struct CellText {
    enum Align { At, Centred };
    std::string text;
    double column = 0;
    double row = 0;
    int colour = 0;  // palette index
    Align align = At;
    bool bold = false;
};

// The panel's framed box (ShadowBox width, height, column, row, fill, border).
struct CellBox {
    double width = 0, height = 0, column = 0, row = 0;
    int fill = 0, border = 0;
};
inline constexpr CellBox kFileInfoFrame{21, 18, 30, 4, 1, 12};

// Heading and captions of the panel for command 1 (new) or 2 (change).
std::vector<CellText> FileInfoCaptions(int code);

// ---- the checks on OK ----------------------------------------------------

// Days between the start and goal dates (not the plan length).
double PlanSpanDays(const WeightLog& log);

// The plan is at least one day and less than 1845 days long.
bool GoalDatePasses(double span);
// At most two pounds of change per week, exactly two included.
bool WeeklyChangePasses(double startWeight, double goalWeight, double span);
// The goal weight moved to the largest whole change the weekly rule allows,
// on the side of the start weight the old goal was on.
double SuggestedGoalWeight(double startWeight, double goalWeight, double span);

struct CheckMessage {
    CellBox box;
    std::vector<CellText> lines;
};
CheckMessage GoalDateMessage(double span);
CheckMessage WeeklyChangeMessage();
// The area that closing either message clears (ClearCells width, height,
// column, row): it covers each box with its shadow.
inline constexpr CellBox kCheckClearArea{19, 9, 55, 6, 0, 0};

// ---- re-indexing the weights on OK ---------------------------------------

struct PlanDays {
    double start = 0;   // start day number
    double goal = 0;    // goal day number
    double length = 0;  // plan days, both ends counted
};

// Moves the weights so that each stays on its calendar date when a changed
// plan overlaps the old one; otherwise (a new file, or no overlap) clears the
// new plan's days.
void ReindexWeights(const PlanDays& before, const PlanDays& after, bool openedForChange,
                    std::array<double, kMaxPlanDays + 1>& weights);

}  // namespace pondrel
