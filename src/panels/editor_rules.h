#pragma once
// What the weight editor computes and draws, without Qt: the list window
// over the plan (first, last and selected row), every move of the
// selection, the typed-weight parser and the weight texts, the key filter
// of the weight box, and the month calendar. Drawing goes through Canvas,
// so the panel is a thin layer of controls and events over this.
#include <string>
#include <vector>

#include "log/calendar.h"
#include "draw/canvas.h"
#include "log/std_table.h"
#include "log/weight_log.h"

namespace pondrel {

inline constexpr int kEditorRows = 19;      // rows of the list box
inline constexpr int kEditorPageStep = 18;  // PageUp / PageDown and large change
inline constexpr double kListTop = 42.0;    // top of list row 1 (text row 4)
inline constexpr double kRowHeight = 14.0;
inline constexpr double kWeightRight = 288.0;          // right edge of the weight column
inline constexpr const char* kWeightSample = "999.9";  // sets cell and box width
inline constexpr double kMaxWeight = 999.0;

// The list window: first row f, last row l, selected day s (= the scroll
// bar's value) and selected row r = s - f + 1, over D plan days.
struct EditorWindow {
    int D = 0;
    int f = 1;
    int l = 0;
    int s = 1;
    int r = 1;
};

// A plan the editor can work on has at least one day.
bool EditorHasPlanDays(const WeightLog& log);

// Where the editor opens: on today's plan day, or on the last day when
// today lies outside the plan. The log's plan span must be computed.
EditorWindow OpeningWindow(const WeightLog& log);

// The list after the scroll bar took value s with the selected row r.
EditorWindow WindowForScroll(int D, int s, int r);

// A keyboard move: the selected row and scroll value it asks for. The
// scroll bar keeps the value within 1..D.
struct EditorMove {
    int r = 1;
    int value = 1;
};
enum class EditorKey { None, Next, Previous, PageUp, PageDown };
// Which move a key makes (Qt-free key codes: Tab 9, Enter 13, PageUp 33,
// PageDown 34, Up 38, Down 40). Shift+Tab is Previous; other keys with
// Shift make no move.
EditorKey EditorKeyOf(int keyCode, bool shift);
EditorMove MoveForKey(const EditorWindow& w, EditorKey key);

// Mouse press on the list: the row under (x, y) when it lies strictly inside
// the weight column of a shown row, else 0. cellWidth = width("999.9").
int RowUnderPointer(const EditorWindow& w, double x, double y, double cellWidth);

// The typed text as a weight: leading digits with at most one decimal point,
// a full stop or a comma ("1.2.5" and "1,2.5" give 1.2), empty gives 0,
// above 999 gives 999. Any text parses; digits beyond the seventeenth
// decimal are too small to count and are left out.
double ParseTypedWeight(const std::string& text);
// Weight texts: the list cell ("###.0" / "###") and the text box
// ("###.#" / "###"); empty for no weight.
std::string WeightCellText(double weight);
std::string WeightBoxText(double weight);
// The character codes the weight box accepts: digits, '.', ',' (the
// decimal key of many keyboards) and Backspace.
bool WeightKeyPasses(int charCode);
// The character a typed one puts into the box: a digit or '.' itself, '.'
// for ',', 0 for any other.
char WeightBoxChar(int charCode);
// What reaches the box of a pasted or dropped text: the characters the key
// filter would let through had they been typed one by one, a comma as '.'.
std::string WeightTextPasses(const std::string& text);

// Date text of a list row: month name, day and year ("Jan 5, 1996").
std::string ListDateText(const StdTableData& table, const Date& date);

// The weight box's name for plan day `day`: "Weight on Sep 15, 1996".
std::string WeightBoxName(const WeightLog& log, const StdTableData& table, int day);
// The selected row as a listener hears it: "Sep 15, 1996: 157.5 lb", or
// the date alone for a day without a weight.
std::string EditorRowName(const WeightLog& log, const StdTableData& table, int day);

// ---- month calendar ----
struct CalendarMonth {
    int month = 1;
    int year = 2000;
    int days = 31;
    int firstWeekday = 1;  // 1 Sunday .. 7 Saturday
    int weekRows = 5;
};
CalendarMonth MakeCalendarMonth(const StdTableData& table, int month, int year);

struct CalendarCell {
    int weekday = 1;    // 1 Sunday .. 7 Saturday
    double column = 0;  // TextRight column
    double row = 0;     // text row (17 = first week)
    int colour = 11;    // palette index
};
CalendarCell CalendarCellOf(const CalendarMonth& cal, int day);

struct CellRect {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
CellRect HighlightRect(const CalendarCell& cell);

// What the calendar shows now; month 0 forces a full draw.
struct CalendarShown {
    int month = 0;
    int year = 0;
    int day = 0;
};

// ---- drawing ----
// The list box, its headings and the title box.
void DrawEditorFrame(Canvas& canvas);

// The weight cell of list row `row` (1..19) with its stored weight.
void DrawWeightCell(Canvas& canvas, int row, double weight);

// All shown rows for days f..l (dates from the date of day f on).
void DrawListRows(Canvas& canvas, const WeightLog& log, const StdTableData& table, const EditorWindow& w);

// The calendar of a month with day h highlighted.
void DrawCalendar(Canvas& canvas, const StdTableData& table, int month, int year, int h, CalendarShown& shown);
// Moves the highlight within the shown month.
void MoveCalendarHighlight(Canvas& canvas, const StdTableData& table, int h, CalendarShown& shown);

// The list's drawing state between moves.
struct EditorDrawState {
    int drawnFirst = 0;  // 0 forces the rows to be drawn
    int previousRow = 1;
    // The weight of the previous row's day may differ from its cell (typed
    // and stored since the cell was drawn).
    bool previousChanged = true;
    CalendarShown calendar;
};

// Draws what a move changed: the rows when the first row changed (moved on
// the canvas where it can, and then only the rows that came into view), the
// previous cell when the selected row changed and its weight may have, and
// the calendar (whole on a new month or year, else only the highlight).
void DrawListChanges(Canvas& canvas, const WeightLog& log, const StdTableData& table, const EditorWindow& w,
                     EditorDrawState& drawn);

}  // namespace pondrel
