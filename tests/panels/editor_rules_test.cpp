/*
 * Checks the rules behind the weight list editor: which days the list opens on, how a key or a
 * pointer position moves the selection, how typed text turns into a weight and back, and what the
 * calendar next to the list shows. The rule tests hand plain values to functions and compare the
 * results. The drawing tests pass a recording canvas and read back the texts and boxes it
 * collected. In those, the draw state carries over from one draw to the next, so the order of the
 * calls is part of what is tested.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plans.h"
#include "panels/editor_rules.h"
#include "recording_canvas.h"

namespace pondrel {
namespace {

using testing::CanvasOp;
using testing::RecordingCanvas;

StdTableData Table() { return testing::DeliveredTable(); }

// A plan from the start date with `days` days, today on `todayOffset` days
// after the start (may lie outside the plan).
WeightLog Plan(Date start, int days, int todayOffset) {
    // The day count includes both the start and the goal date, hence days - 1 for the goal: a plan
    // of one day has its goal on its start date. The weights 200 and 180 matter to the drawing
    // tests, which expect goal texts worked out from them.
    WeightLog log;
    log.StartWeight = 200;
    log.GoalWeight = 180;
    testing::SetPlanDates(log, start, testing::DaysAfter(start, days - 1));
    testing::SetToday(log, testing::DaysAfter(start, todayOffset));
    return log;
}

// The expected numbers hang together, which helps when adding a case: s - r + 1 gives f, as in 30
// - 19 + 1 = 12, and f to l covers nineteen days, or the whole plan when it is shorter.
struct OpeningCase {
    const char* name;
    int days, todayOffset;
    int f, l, s, r;
};

TEST(EditorOpening, StartsOnTodayOrTheLastDay) {
    const std::vector<OpeningCase> cases = {
        {"today on day 30", 100, 29, 12, 30, 30, 19},
        {"today on day 5", 100, 4, 1, 19, 5, 5},
        {"today on day 19", 100, 18, 1, 19, 19, 19},
        {"after the goal, 10 days", 10, 40, 1, 10, 10, 10},
        {"before the start, 100 days", 100, -3, 82, 100, 100, 19},
        {"today on the goal date", 100, 99, 82, 100, 100, 19},
    };
    for (const auto& c : cases) {
        // A today outside the plan leads to the last day whichever side it lies on: three days
        // before the start of 100 days gives day 100, and a month past the goal of 10 days gives
        // day 10.
        const EditorWindow w = OpeningWindow(Plan({3, 5, 1996}, c.days, c.todayOffset));
        EXPECT_EQ(w.D, c.days) << c.name;
        EXPECT_EQ(w.f, c.f) << c.name;
        EXPECT_EQ(w.l, c.l) << c.name;
        EXPECT_EQ(w.s, c.s) << c.name;
        EXPECT_EQ(w.r, c.r) << c.name;
    }
}

TEST(EditorOpening, NeedsAtLeastOneDay) {
    WeightLog log = Plan({3, 5, 1996}, 10, 0);
    EXPECT_TRUE(EditorHasPlanDays(log));
    log.GoalMonth = log.StartMonth;
    log.GoalDay = log.StartDay;
    log.GoalYear = log.StartYear;
    // The span is derived from the date fields, so it has to be computed again after they are
    // written and before the plan is asked about its days.
    log.ComputePlanSpan();
    EXPECT_TRUE(EditorHasPlanDays(log));  // the goal on the start date: one day
    const EditorWindow w = OpeningWindow(log);
    EXPECT_EQ(w.D, 1);
    EXPECT_EQ(w.f, 1);
    EXPECT_EQ(w.l, 1);
    EXPECT_EQ(w.s, 1);
    EXPECT_EQ(w.r, 1);
    // 4 March against a start on 5 March: the goal lies before the start, so the plan has no day
    // to show.
    log.GoalDay = log.StartDay - 1;
    log.ComputePlanSpan();
    EXPECT_FALSE(EditorHasPlanDays(log));
}

// Two stages are told apart here: what the key asks for, and what is left once the list is held
// inside the plan. PageDown from day 95 on row 14 asks for day 100 on row 14. That list would run
// from 87 to 105, so it stops at 82 to 100 and the day ends up on row 19.
struct MoveCase {
    const char* name;
    int D, s, r;       // before (first row follows from s and r)
    int key, shift;    // key code
    int value, newR;   // the move asked for
    int f, l, rAfter;  // the list after the scroll bar took the value
};

TEST(EditorMoves, KeysThenScroll) {
    // A page is 18 days, one less than the nineteen rows, so one day stays in view as a link: from
    // day 5 the list goes from 1..19 to 19..37.
    const std::vector<MoveCase> cases = {
        {"Down inside the rows", 100, 5, 5, 40, 0, 6, 6, 1, 19, 6},
        {"Enter on the bottom row scrolls", 100, 30, 19, 13, 0, 31, 19, 13, 31, 19},
        {"Tab moves on", 100, 5, 5, 9, 0, 6, 6, 1, 19, 6},
        {"Down on the last day stays", 100, 100, 19, 40, 0, 100, 19, 82, 100, 19},
        {"Down on the last of 10 days stays", 10, 10, 10, 40, 0, 10, 10, 1, 10, 10},
        {"Up on day 1 stays", 100, 1, 1, 38, 0, 1, 1, 1, 19, 1},
        {"Up on the top row scrolls", 100, 30, 1, 38, 0, 29, 1, 29, 47, 1},
        {"Shift+Tab moves back", 100, 5, 5, 9, 1, 4, 4, 1, 19, 4},
        {"PageDown keeps the row", 100, 5, 5, 34, 0, 23, 5, 19, 37, 5},
        {"PageDown near the end", 100, 95, 14, 34, 0, 100, 14, 82, 100, 19},
        {"PageUp near the start", 100, 10, 10, 33, 0, 1, 10, 1, 19, 1},
        {"Shift+Down is no move", 100, 5, 5, 40, 1, 5, 5, 1, 19, 5},
    };
    for (const auto& c : cases) {
        const EditorWindow before = WindowForScroll(c.D, c.s, c.r);
        // WindowForScroll changes a row that cannot hold the given day, so a case with an
        // impossible starting row stops here instead of testing some other position.
        ASSERT_EQ(before.r, c.r) << c.name;
        const EditorMove m = MoveForKey(before, EditorKeyOf(c.key, c.shift != 0));
        EXPECT_EQ(m.value, c.value) << c.name;
        EXPECT_EQ(m.r, c.newR) << c.name;
        const EditorWindow after = WindowForScroll(c.D, m.value, m.r);
        EXPECT_EQ(after.f, c.f) << c.name;
        EXPECT_EQ(after.l, c.l) << c.name;
        EXPECT_EQ(after.r, c.rAfter) << c.name;
        EXPECT_EQ(after.s, c.value) << c.name;
    }
}

TEST(EditorMoves, PointerOnTheWeightColumn) {
    const double cellWidth = 35;  // weight cell from 252 to 288
    // Rows are 14 high and begin at y 42, so row 2 starts at 56 and row 19 ends at 42 + 19 x 14 =
    // 308. An edge between two rows belongs to the lower one, while the outer edges at 42 and 308
    // belong to no row.
    const EditorWindow full = WindowForScroll(100, 30, 19);
    EXPECT_EQ(RowUnderPointer(full, 260, 43, cellWidth), 1);
    EXPECT_EQ(RowUnderPointer(full, 287.9, 56, cellWidth), 2);  // row edges go down
    EXPECT_EQ(RowUnderPointer(full, 260, 307, cellWidth), 19);
    EXPECT_EQ(RowUnderPointer(full, 252, 100, cellWidth), 0);  // edges are outside
    EXPECT_EQ(RowUnderPointer(full, 288, 100, cellWidth), 0);
    EXPECT_EQ(RowUnderPointer(full, 260, 42, cellWidth), 0);
    EXPECT_EQ(RowUnderPointer(full, 260, 308, cellWidth), 0);
    EXPECT_EQ(RowUnderPointer(full, 200, 100, cellWidth), 0);  // date column
    // With ten days the area that answers ends at 42 + 10 x 14 = 182, although the full list would
    // go on to 308.
    const EditorWindow ten = WindowForScroll(10, 3, 3);
    EXPECT_EQ(RowUnderPointer(ten, 260, 181, cellWidth), 10);
    EXPECT_EQ(RowUnderPointer(ten, 260, 183, cellWidth), 0);  // below the last shown row
}

TEST(EditorTexts, TypedWeights) {
    const std::vector<std::pair<std::string, double>> cases = {
        {"1.2.5", 1.2},
        {"", 0},
        {".", 0},
        {"150.5", 150.5},
        {"150", 150},
        {"1500", 999},
        {"999.9", 999},
        {"999", 999},
        {".5", 0.5},
        {"12a4", 12},
        {"075.2", 75.2},
        {"200,5", 200.5},
        {"1,2.5", 1.2},
        {"1.2,5", 1.2},
        // More decimals than a long long can count: the first seventeen count.
        {"0.00000000000000000001", 0},
        {"150.000000000000000000001", 150},
        {"0.00000000000000001", 1e-17},
        {"99999999999999999999999", 999},
        {"1.0000000000000000000000000000000000000009", 1},
    };
    // The comparison is exact, so the parser must arrive at the same double as the literal; adding
    // up tenths and hundredths one by one could miss 75.2 by a bit. Reading stops at a letter or
    // at a second point, and results above 999 become 999.
    for (const auto& [text, value] : cases) EXPECT_EQ(ParseTypedWeight(text), value) << text;
}

TEST(EditorTexts, CellAndBox) {
    EXPECT_EQ(WeightCellText(150.5), "150.5");
    EXPECT_EQ(WeightBoxText(150.5), "150.5");
    EXPECT_EQ(WeightCellText(150), "150");
    EXPECT_EQ(WeightBoxText(150), "150");
    // Zero means that no weight is recorded, so it shows as empty text. The way back agrees: empty
    // input parses to 0.
    EXPECT_EQ(WeightCellText(0), "");
    EXPECT_EQ(WeightBoxText(0), "");
    // 99.25 is exact in binary, so this is a true tie. The cell rounds it up, where formatting
    // that rounds ties to even would give 99.2.
    EXPECT_EQ(WeightCellText(99.25), "99.3");
}

// What a listener hears of the selected row: its date, and its weight when it has one.
TEST(EditorTexts, RowNames) {
    // Five days across the end of the year, so a name must take its month and year from its own
    // day: day 3 is 1 January 1997.
    WeightLog log = Plan({12, 30, 1996}, 5, 0);
    log.Weights[1] = 150.5;
    log.Weights[3] = 150;
    EXPECT_EQ(EditorRowName(log, Table(), 1), "Dec 30, 1996: 150.5 lb");
    EXPECT_EQ(EditorRowName(log, Table(), 2), "Dec 31, 1996");
    EXPECT_EQ(EditorRowName(log, Table(), 3), "Jan 1, 1997: 150 lb");
}

TEST(EditorTexts, KeyFilterLetsOnlyDigitsPointCommaAndBackspace) {
    std::string typed;
    // WeightBoxChar gives the character to put in the box, or 0 for one to drop, so its result is
    // tested before it is appended.
    for (char c : std::string("7a5,5"))
        if (const char boxChar = WeightBoxChar(c)) typed += boxChar;
    EXPECT_EQ(typed, "75.5");  // the comma is the decimal point
    EXPECT_TRUE(WeightKeyPasses(','));
    EXPECT_TRUE(WeightKeyPasses('.'));
    // Character 8 is backspace. If the filter held it back, a typed digit could not be deleted
    // with that key.
    EXPECT_TRUE(WeightKeyPasses(8));
    EXPECT_FALSE(WeightKeyPasses('-'));
    EXPECT_FALSE(WeightKeyPasses(' '));
}

TEST(EditorTexts, PastedTextKeepsWhatTheKeyFilterLetsThrough) {
    EXPECT_EQ(WeightTextPasses("abc"), "");
    EXPECT_EQ(WeightTextPasses("7a5,5"), "75.5");
    // The filter judges single characters, not the number they form, so the second point stays.
    // ParseTypedWeight later reads this text as 1.2.
    EXPECT_EQ(WeightTextPasses("1,2.5"), "1.2.5");
    // Backspace passes as a key but is no text, so a pasted one is dropped along with the letters
    // and the newline.
    EXPECT_EQ(WeightTextPasses("150.25 lb\b\n"), "150.25");
    // The literal is split because a hex escape takes in as many hex digits as follow it: joined
    // up, the 4 and the 0 would become part of the last byte's escape.
    EXPECT_EQ(WeightTextPasses("\xef\xbc\x91"
                               "40"),
              "40");  // a full-width 1 is no digit
}

// Weekdays count from 1 for Sunday to 7 for Saturday. The week rows follow from the blanks before
// the first day plus the days, in sevens rounded up: August 2015 has 6 + 31 = 37 cells and needs
// six rows.
struct MonthCase {
    int month, year;
    int firstWeekday, days, weekRows;
};

TEST(EditorCalendar, MonthShapes) {
    const StdTableData table = Table();
    const std::vector<MonthCase> cases = {
        {1, 1996, 2, 31, 5},                       // Monday
        {2, 1996, 5, 29, 5},                       // leap year
        {2, 2015, 1, 28, 4},                       // four full weeks
        {8, 2015, 7, 31, 6},                       // starts on a Saturday
        {3, 2100, 2, 31, 5},                       // past February 2100 the weekday still holds
        {1, 2200, 4, 31, 5}, {2, 2100, 2, 28, 5},  // 2100 is no leap year
    };
    for (const auto& c : cases) {
        const CalendarMonth cal = MakeCalendarMonth(table, c.month, c.year);
        EXPECT_EQ(cal.firstWeekday, c.firstWeekday) << c.month << "/" << c.year;
        EXPECT_EQ(cal.days, c.days) << c.month << "/" << c.year;
        EXPECT_EQ(cal.weekRows, c.weekRows) << c.month << "/" << c.year;
    }
}

TEST(EditorCalendar, FirstOfJanuary1996StandsUnderM) {
    const StdTableData table = Table();
    RecordingCanvas canvas;
    CalendarShown shown;
    // DrawCalendar also reports through its last argument which month and day are now on the
    // canvas.
    DrawCalendar(canvas, table, 1, 1996, 1, shown);
    EXPECT_EQ(shown.month, 1);
    EXPECT_EQ(shown.day, 1);
    ASSERT_NE(canvas.FindText("Jan 1996"), nullptr);
    // "M" is centred on column 53 (x 416); the 1 ends at column 53.5 (x 420).
    const CanvasOp* m = canvas.FindText("M");
    ASSERT_NE(m, nullptr);
    EXPECT_DOUBLE_EQ((m->x1 + m->x2) / 2, 416);
    // Day numbers are padded to two characters, hence the space in front of the 1.
    std::vector<CanvasOp> ones;
    for (const auto& op : canvas.Texts())
        if (op.text == " 1") ones.push_back(op);
    ASSERT_EQ(ones.size(), 2u);  // the day, then the day on its highlight
    EXPECT_DOUBLE_EQ(ones[0].x2, 420);
    EXPECT_DOUBLE_EQ(ones[0].y1, 14 * 16);
    EXPECT_EQ(ones[0].colour, QB(10));
    EXPECT_DOUBLE_EQ(ones[0].fontScale, 0.8);
    EXPECT_EQ(ones[1].colour, QB(15));
    // The highlight sits under the day: (46.75 + 4) x 8 .. (48.5 + 4) x 8.
    bool highlighted = false;
    for (const auto& op : canvas.ops)
        if (op.kind == CanvasOp::FillBox && op.colour == QB(12) && op.x1 == 406 && op.x2 == 420 && op.y1 == 222 &&
            op.y2 == 236)
            highlighted = true;
    EXPECT_TRUE(highlighted);
    // Sunday the 7th in light cyan on the second week row.
    const CanvasOp* seven = canvas.FindText(" 7");
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven->colour, QB(11));
    EXPECT_DOUBLE_EQ(seven->y1, 14 * 17);
}

int CountTexts(const RecordingCanvas& canvas) { return static_cast<int>(canvas.Texts().size()); }

// Tells a redraw of the list rows by one box whose top left corner is that of the first row. The
// bottom edge is not compared, so the answer does not depend on how far down the box reaches.
bool DrewRows(const RecordingCanvas& canvas) {
    for (const auto& op : canvas.ops)
        if (op.kind == CanvasOp::FillBox && op.x1 == 136 && op.y1 == 42 && op.x2 == 233) return true;
    return false;
}

TEST(EditorDrawing, ListRowsWithDatesWeightsAndGoals) {
    const StdTableData table = Table();
    WeightLog log = Plan({1, 25, 1996}, 100, 0);
    log.Weights[7] = 150.5;
    log.Weights[8] = 150;
    RecordingCanvas canvas;
    EditorDrawState drawn;
    const EditorWindow w = WindowForScroll(100, 1, 1);
    DrawListChanges(canvas, log, table, w, drawn);
    // List row n stands on text row n + 3. A day without a weight still draws an empty text, so a
    // row yields three entries either way.
    EXPECT_EQ(canvas.TextsOnRow(4), (std::vector<std::string>{"Jan 25, 1996", "", "200"}));
    // The goal falls by 20 lb over 100 days, about 0.2 a day, so a week in it is near 198.8 and
    // shows as the whole number 199.
    EXPECT_EQ(canvas.TextsOnRow(10), (std::vector<std::string>{"Jan 31, 1996", "150.5", "199"}));
    EXPECT_EQ(canvas.TextsOnRow(11), (std::vector<std::string>{"Feb 1, 1996", "150", "199"}));
    const CanvasOp* weight = canvas.FindText("150.5");
    ASSERT_NE(weight, nullptr);
    EXPECT_DOUBLE_EQ(weight->x2, 288);
    EXPECT_EQ(drawn.drawnFirst, 1);
}

TEST(EditorDrawing, OnlyWhatAMoveChanged) {
    const StdTableData table = Table();
    WeightLog log = Plan({1, 25, 1996}, 200, 0);
    RecordingCanvas canvas;
    EditorDrawState drawn;
    EditorWindow w = WindowForScroll(200, 7, 7);  // 31 January, row 7
    // The first draw has no earlier selection to go by, so the row is set by hand. Later draws in
    // this test rely on the row that DrawListChanges left in the state.
    drawn.previousRow = w.r;
    DrawListChanges(canvas, log, table, w, drawn);
    ASSERT_TRUE(DrewRows(canvas));
    ASSERT_NE(canvas.FindText("Jan 1996"), nullptr);

    // Down to 1 February: same rows, the calendar of February.
    canvas.Clear();
    w = WindowForScroll(200, 8, 8);
    DrawListChanges(canvas, log, table, w, drawn);
    EXPECT_FALSE(DrewRows(canvas));
    EXPECT_NE(canvas.FindText("Feb 1996"), nullptr);
    EXPECT_EQ(canvas.TextsOnRow(10), std::vector<std::string>{""});  // previous cell, no weight

    // 3 May to 4 May (days 100, 101) inside the shown rows: the previous
    // cell and the highlight only.
    w = WindowForScroll(200, 100, 10);
    DrawListChanges(canvas, log, table, w, drawn);
    ASSERT_NE(canvas.FindText("May 1996"), nullptr);
    // The cell was drawn empty before this weight existed. It appears on the next move because the
    // cell being left is drawn again from the log.
    log.Weights[100] = 181.5;
    canvas.Clear();
    w = WindowForScroll(200, 101, 11);
    DrawListChanges(canvas, log, table, w, drawn);
    EXPECT_FALSE(DrewRows(canvas));
    EXPECT_EQ(canvas.FindText("May 1996"), nullptr);
    EXPECT_EQ(CountTexts(canvas), 3);  // the cell, the old day, the new day
    const std::vector<CanvasOp> texts = canvas.Texts();
    EXPECT_EQ(texts[0].text, "181.5");
    EXPECT_EQ(texts[1].text, " 3");
    EXPECT_EQ(texts[1].colour, QB(10));  // Friday, back in its own colour
    EXPECT_EQ(texts[2].text, " 4");
    EXPECT_EQ(texts[2].colour, QB(15));
    EXPECT_EQ(drawn.calendar.day, 4);

    // Scrolling one row: the rows again, the calendar highlight moves.
    canvas.Clear();
    // Day 111 on row 19 puts day 93 first where day 91 stood, so the rows shown no longer match
    // the ones drawn.
    w = WindowForScroll(200, 111, 19);
    DrawListChanges(canvas, log, table, w, drawn);
    EXPECT_TRUE(DrewRows(canvas));
}

}  // namespace
}  // namespace pondrel
