#include "panels/editor_rules.h"

#include <algorithm>
#include <cmath>

#include "draw/canvas_routines.h"
#include "log/number_format.h"

namespace pondrel {

namespace {

int DayCountOf(const WeightLog& log) {
    return static_cast<int>(std::clamp(log.DayCount, -1.0, static_cast<double>(kMaxPlanDays)));
}

// A weight outside the stored days reads as none, so a log with an odd
// span can never make the editor read past the array.
double WeightOf(const WeightLog& log, int day) {
    if (day < 1 || day > kMaxPlanDays || day > log.DayCount) return 0.0;
    return log.Weights[static_cast<std::size_t>(day)];
}

Date DateOfPlanDay(const WeightLog& log, int day) { return DateOfDayNumber(log.StartDayNumber + day - 1); }

double CellWidth(Canvas& canvas) { return canvas.TextWidth(kWeightSample); }

}  // namespace

bool EditorHasPlanDays(const WeightLog& log) {
    // A goal on the start date is a plan of one day.
    return log.DayCount >= 1;
}

EditorWindow OpeningWindow(const WeightLog& log) {
    EditorWindow w;
    w.D = DayCountOf(log);
    const double t = DayNumber(log.TodayMonth, log.TodayDay, log.TodayYear);
    if (log.StartDayNumber <= t && t <= log.GoalDayNumber) {
        const int p = static_cast<int>(t - log.StartDayNumber) + 1;
        if (p > kEditorRows - 1) {
            w.l = p;
            w.f = p - (kEditorRows - 1);
        } else {
            w.f = 1;
            w.l = std::min(kEditorRows, w.D);
        }
        w.s = p;
    } else {
        w.l = w.D;
        w.f = std::max(1, w.D - (kEditorRows - 1));
        w.s = w.D;
    }
    w.r = w.s - w.f + 1;
    return w;
}

EditorWindow WindowForScroll(int D, int s, int r) {
    EditorWindow w;
    w.D = D;
    w.s = s;
    w.f = std::max(1, s - r + 1);
    w.l = w.f + kEditorRows - 1;
    if (w.l > D) {
        w.l = D;
        w.f = std::max(1, D - (kEditorRows - 1));
    }
    w.r = s - w.f + 1;
    return w;
}

EditorKey EditorKeyOf(int keyCode, bool shift) {
    if (keyCode == 9) return shift ? EditorKey::Previous : EditorKey::Next;
    if (shift) return EditorKey::None;
    switch (keyCode) {
        case 13:
        case 40: return EditorKey::Next;
        case 38: return EditorKey::Previous;
        case 33: return EditorKey::PageUp;
        case 34: return EditorKey::PageDown;
        default: return EditorKey::None;
    }
}

EditorMove MoveForKey(const EditorWindow& w, EditorKey key) {
    EditorMove m{w.r, w.s};
    switch (key) {
        case EditorKey::Next:
            m.r = std::min({w.r + 1, kEditorRows, w.D});
            if (w.s < w.D) m.value = w.s + 1;
            break;
        case EditorKey::Previous:
            m.r = std::max(w.r - 1, 1);
            if (w.s > 1) m.value = w.s - 1;
            break;
        case EditorKey::PageUp: m.value = std::max(1, w.s - kEditorPageStep); break;
        case EditorKey::PageDown: m.value = std::min(w.D, w.s + kEditorPageStep); break;
        case EditorKey::None: break;
    }
    return m;
}

int RowUnderPointer(const EditorWindow& w, double x, double y, double cellWidth) {
    const double bottom = (w.l - w.f + 4) * kRowHeight;
    if (!(x > kWeightRight - cellWidth - 1.0 && x < kWeightRight)) return 0;
    if (!(y > kListTop && y < bottom)) return 0;
    return 1 + static_cast<int>(std::floor((y - kListTop) / kRowHeight));
}

double ParseTypedWeight(const std::string& text) {
    // Whole digits over a power of ten: one exact division, so "150.2" is
    // the same double as the literal 150.2, whatever the C locale says.
    long long digits = 0, divisor = 1;
    bool point = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            if (digits > 1000000000000LL) break;  // far above the ceiling anyway
            // The divisor must stay a long long: a further decimal would
            // change the weight by less than 1e-17.
            if (point && divisor >= 100000000000000000LL) break;
            digits = digits * 10 + (c - '0');
            if (point) divisor *= 10;
        } else if (WeightBoxChar(static_cast<unsigned char>(c)) == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    const double value = static_cast<double>(digits) / static_cast<double>(divisor);
    return std::min(value, kMaxWeight);
}

std::string WeightCellText(double weight) {
    if (weight == 0.0) return "";
    return FormatPicture(weight, weight != std::floor(weight) ? "###.0" : "###");
}

std::string WeightBoxText(double weight) {
    if (weight == 0.0) return "";
    return FormatPicture(weight, weight != std::floor(weight) ? "###.#" : "###");
}

char WeightBoxChar(int charCode) {
    if ((charCode >= '0' && charCode <= '9') || charCode == '.') return static_cast<char>(charCode);
    return charCode == ',' ? '.' : 0;
}

bool WeightKeyPasses(int charCode) { return charCode == 8 || WeightBoxChar(charCode) != 0; }

std::string WeightTextPasses(const std::string& text) {
    std::string kept;
    // Backspace is a key, not a character of the text.
    for (char c : text)
        if (const char boxChar = WeightBoxChar(static_cast<unsigned char>(c))) kept += boxChar;
    return kept;
}

std::string ListDateText(const StdTableData& table, const Date& date) {
    return table.Month(date.month) + NumText(date.day) + "," + NumText(date.year);
}

std::string WeightBoxName(const WeightLog& log, const StdTableData& table, int day) {
    return "Weight on " + ListDateText(table, DateOfPlanDay(log, day));
}

std::string EditorRowName(const WeightLog& log, const StdTableData& table, int day) {
    const std::string date = ListDateText(table, DateOfPlanDay(log, day));
    const std::string weight = WeightBoxText(log.Weights[static_cast<std::size_t>(day)]);
    return weight.empty() ? date : date + ": " + weight + " lb";
}

CalendarMonth MakeCalendarMonth(const StdTableData& table, int month, int year) {
    CalendarMonth cal;
    cal.month = month;
    cal.year = year;
    cal.days = table.DaysInMonth(month, year);
    // Day number 0 fell on a Monday; this holds for every year, where the
    // usual 365.25-day formula drifts after February 2100.
    const long long jdn = static_cast<long long>(std::floor(DayNumber(month, 1, year)));
    cal.firstWeekday = static_cast<int>(((jdn + 1) % 7 + 7) % 7) + 1;
    const int e = cal.days - (8 - cal.firstWeekday);
    cal.weekRows = 1 + e / 7 + (e % 7 != 0 ? 1 : 0);
    return cal;
}

CalendarCell CalendarCellOf(const CalendarMonth& cal, int day) {
    const int offset = cal.firstWeekday - 1 + day - 1;
    CalendarCell cell;
    cell.weekday = offset % 7 + 1;
    cell.column = 49.5 + 2.0 * cell.weekday;
    const int week = offset / 7;  // whole weeks: the calendar row
    cell.row = 17.0 + week;
    const bool mwf = cell.weekday == 2 || cell.weekday == 4 || cell.weekday == 6;
    cell.colour = mwf ? 10 : 11;
    return cell;
}

CellRect HighlightRect(const CalendarCell& cell) {
    return CellRect{(46.75 + 2.0 * cell.weekday) * 8.0, (cell.row - 1.0) * 14.0 - 2.0,
                    (48.5 + 2.0 * cell.weekday) * 8.0, cell.row * 14.0 - 2.0};
}

void DrawEditorFrame(Canvas& canvas) {
    ShadowBox(canvas, 31, 22, 16, 2, QB(1), QB(12));
    TextCentred(canvas, "Date", 24, 3, QB(14));
    TextCentred(canvas, "Weight", 34.5, 3, QB(14));
    TextCentred(canvas, "Goal", 40.5, 3, QB(14));
    ShadowBox(canvas, 16, 7, 49, 2, QB(1), QB(12));
    canvas.SetBold(true);
    TextCentred(canvas, "EDIT WEIGHTS", 57, 3, QB(14));
    canvas.SetBold(false);
}

void DrawWeightCell(Canvas& canvas, int row, double weight) {
    const double top = (row + 2) * kRowHeight;
    canvas.FillBox(kWeightRight - CellWidth(canvas) - 1.0, top, kWeightRight, top + kRowHeight, QB(0));
    // The weight's last glyph, smoothed, may colour the pixel right of the
    // cell when its edge falls inside one: that pixel is the list box's
    // again, or a cell drawn anew would leave or darken it.
    canvas.FillBox(kWeightRight, top, kWeightRight + 1.0, top + kRowHeight, QB(1));
    TextRight(canvas, WeightCellText(weight), 37, row + 3, QB(15));
}

namespace {

// Rows first..last of the window (from 1), each with its date, weight cell
// and goal.
void DrawRows(Canvas& canvas, const WeightLog& log, const StdTableData& table, const EditorWindow& w, int first,
              int last) {
    Date date = DateOfPlanDay(log, w.f);
    for (int row = 1; row <= last; ++row) {
        const int day = w.f + row - 1;
        if (row >= first) {
            TextRight(canvas, ListDateText(table, date), 30, row + 3, QB(15));
            DrawWeightCell(canvas, row, WeightOf(log, day));
            TextRight(canvas, FormatPicture(log.GoalLineValue(day), "##0"), 42, row + 3, QB(15));
        }
        // The next row's date: roll the day over at the month's end.
        if (++date.day > table.DaysInMonth(date.month, date.year)) {
            date.day = 1;
            if (++date.month > 12) {
                date.month = 1;
                ++date.year;
            }
        }
    }
}

}  // namespace

void DrawListRows(Canvas& canvas, const WeightLog& log, const StdTableData& table, const EditorWindow& w) {
    // A unit past the texts' right edges, in the list box's own colour: a
    // last glyph's smoothed edge may colour the pixel there.
    canvas.FillBox(136, 42, 233, 308, QB(1));
    canvas.FillBox(300, 42, 329, 308, QB(1));
    DrawRows(canvas, log, table, w, 1, w.l - w.f + 1);
}

namespace {

void DrawDay(Canvas& canvas, const CalendarMonth& cal, int day, bool highlighted) {
    const CalendarCell cell = CalendarCellOf(cal, day);
    const CellRect rect = HighlightRect(cell);
    canvas.FillBox(rect.x1, rect.y1, rect.x2, rect.y2, highlighted ? QB(12) : QB(0));
    canvas.SetTextSelected(highlighted);
    TextRight(canvas, NumText(day), cell.column, cell.row, highlighted ? QB(15) : QB(cell.colour));
    canvas.SetTextSelected(false);
}

}  // namespace

void DrawCalendar(Canvas& canvas, const StdTableData& table, int month, int year, int h, CalendarShown& shown) {
    const CalendarMonth cal = MakeCalendarMonth(table, month, year);
    ClearCells(canvas, 16, 10, 49, 14);
    ShadowBox(canvas, 16, 4 + cal.weekRows, 49, 14, QB(0), QB(12));
    TextCentred(canvas, table.Month(month) + NumText(year), 57, 14.8, QB(15));
    static const char* const kLetters[7] = {"S", "M", "T", "W", "T", "F", "S"};
    for (int i = 0; i < 7; ++i) TextCentred(canvas, kLetters[i], 51 + 2 * i, 16, QB(14));
    canvas.SetFontScale(0.8);
    for (int day = 1; day <= cal.days; ++day) {
        const CalendarCell cell = CalendarCellOf(cal, day);
        TextRight(canvas, NumText(day), cell.column, cell.row, QB(cell.colour));
    }
    if (h >= 1 && h <= cal.days) DrawDay(canvas, cal, h, true);
    canvas.SetFontScale(1.0);
    shown = CalendarShown{month, year, h};
}

void MoveCalendarHighlight(Canvas& canvas, const StdTableData& table, int h, CalendarShown& shown) {
    const CalendarMonth cal = MakeCalendarMonth(table, shown.month, shown.year);
    canvas.SetFontScale(0.8);
    if (shown.day >= 1 && shown.day <= cal.days) {
        // The highlighted number was drawn twice, the second time in the
        // highlight's colour, and its smoothed edges may reach a pixel past
        // the highlight: the day goes back to the calendar's background a
        // unit beyond it each way (half the gap to the next day) first.
        const CellRect r = HighlightRect(CalendarCellOf(cal, shown.day));
        canvas.FillBox(r.x1 - 1.0, r.y1, r.x2 + 1.0, r.y2, QB(0));
        DrawDay(canvas, cal, shown.day, false);
    }
    if (h >= 1 && h <= cal.days) DrawDay(canvas, cal, h, true);
    canvas.SetFontScale(1.0);
    shown.day = h;
}

void DrawListChanges(Canvas& canvas, const WeightLog& log, const StdTableData& table, const EditorWindow& w,
                     EditorDrawState& drawn) {
    if (w.f != drawn.drawnFirst) {
        DrawListRows(canvas, log, table, w);
        drawn.drawnFirst = w.f;
    }
    if (w.r != drawn.previousRow) {
        const int day = w.f + drawn.previousRow - 1;
        if (drawn.previousChanged && drawn.previousRow >= 1 && day <= w.l)
            DrawWeightCell(canvas, drawn.previousRow, WeightOf(log, day));
        drawn.previousRow = w.r;
    }
    drawn.previousChanged = true;
    const Date date = DateOfPlanDay(log, w.s);
    if (date.month != drawn.calendar.month || date.year != drawn.calendar.year)
        DrawCalendar(canvas, table, date.month, date.year, date.day, drawn.calendar);
    else if (date.day != drawn.calendar.day) MoveCalendarHighlight(canvas, table, date.day, drawn.calendar);
}

}  // namespace pondrel
