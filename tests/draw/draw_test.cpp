#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "draw/canvas_routines.h"
#include "draw/canvas_texts.h"
#include "draw/print_job.h"
#include "recording_canvas.h"
#include "recording_print_page.h"
#include "scripted_dialogs.h"
#include "draw/text_lines.h"

using namespace pondrel;
using namespace pondrel::testing;

TEST(CanvasRoutines, ShadowBoxAndClearCellsCoverTheirRectangles) {
    RecordingCanvas canvas;
    // The arguments are width, height, column and row in cells: 21 * 8 = 168 units wide and 18 *
    // 14 = 252 high, from x = 29 * 8 = 232 and y = 3 * 14 = 42. The shadow is the same rectangle
    // one cell right and one row down, and must come first so that the fill covers most of it.
    ShadowBox(canvas, 21, 18, 30, 4, QB(1), QB(12));
    ASSERT_EQ(canvas.ops.size(), 3u);
    const CanvasOp& shadow = canvas.ops[0];
    EXPECT_EQ(shadow.kind, CanvasOp::FillBox);
    EXPECT_EQ(shadow.colour, QB(8));
    EXPECT_DOUBLE_EQ(shadow.x1, 240);
    EXPECT_DOUBLE_EQ(shadow.y1, 56);
    EXPECT_DOUBLE_EQ(shadow.x2, 408);
    EXPECT_DOUBLE_EQ(shadow.y2, 308);
    const CanvasOp& fill = canvas.ops[1];
    EXPECT_EQ(fill.colour, QB(1));
    EXPECT_DOUBLE_EQ(fill.x1, 232);
    EXPECT_DOUBLE_EQ(fill.y1, 42);
    EXPECT_DOUBLE_EQ(fill.x2, 400);
    EXPECT_DOUBLE_EQ(fill.y2, 294);
    const CanvasOp& border = canvas.ops[2];
    EXPECT_EQ(border.kind, CanvasOp::Box);
    EXPECT_EQ(border.colour, QB(12));
    EXPECT_EQ(border.width, 2);
    EXPECT_EQ(canvas.DrawWidth(), 1);  // pen back to 1 afterwards

    canvas.Clear();
    canvas.SetBackColor(0x123456);
    // The cleared area must take in the border and the shadow as well as the box: it begins 2
    // units outside the fill's top left corner and ends 10 units right of the shadow and 16 below
    // it.
    ClearCells(canvas, 21, 18, 30, 4);
    const CanvasOp& clear = canvas.ops.back();
    EXPECT_EQ(clear.colour, 0x123456u);
    EXPECT_DOUBLE_EQ(clear.x1, 230);
    EXPECT_DOUBLE_EQ(clear.y1, 40);
    EXPECT_DOUBLE_EQ(clear.x2, 418);
    EXPECT_DOUBLE_EQ(clear.y2, 324);
}

TEST(CanvasRoutines, TextPlacement) {
    RecordingCanvas canvas;  // 7 units a character
    // An empty text has no width, so the current point ends at the right edge itself: 76 * 8 =
    // 608.
    TextRight(canvas, "", 77, 3, QB(15));
    EXPECT_DOUBLE_EQ(canvas.CurrentX(), 608);
    EXPECT_DOUBLE_EQ(canvas.CurrentY(), 28);

    TextCentred(canvas, "abc", 40.5, 4.75, QB(14));  // width 21: x = 316 - 10.5
    EXPECT_DOUBLE_EQ(canvas.Texts().back().x1, 305.5);
    EXPECT_DOUBLE_EQ(canvas.Texts().back().y1, 52.5);

    // Printing moves the current point on by the text's width: 7 characters * 7 units = 49 past
    // column 9, which begins at 64.
    TextAt(canvas, "Start: ", 9, 24.75, QB(12));
    canvas.Print("Mar 5", QB(0));  // continues on the same line
    EXPECT_DOUBLE_EQ(canvas.Texts().back().x1, 64 + 49);
}

namespace {
std::vector<std::string> Heard(const CanvasTexts& texts) {
    std::vector<std::string> out;
    for (const auto& e : texts.Entries()) out.push_back(e.Text());
    return out;
}
// A text of n characters, 7 units each, at text cell (column, row).
CanvasRect At(double column, double row, std::size_t n) {
    return {CellX(column), CellY(row), 7.0 * static_cast<double>(n), 14};
}
}  // namespace

TEST(CanvasTexts, ContinuedTextsAndBlocksAreHeardWhole) {
    CanvasTexts t;
    int changes = 0;
    t.SetChanged([&] { ++changes; });
    t.Add("Start: ", At(9, 24.75, 7), false);
    // Begins at exactly x = 64 + 49 = 113 on the same row, which is what makes it a continuation
    // and not an entry of its own.
    t.Add("Mar 5, 1996", {CellX(9) + 49, CellY(24.75), 77, 14}, false);  // where "Start: " ended
    t.BeginBlock();
    t.Add("At current rate, ", At(63, 11, 17), false);
    t.Add("you will weigh", At(63, 12, 14), false);
    // The two leading spaces are heard as one between "weigh" and "121".
    t.Add("  121 pounds on", At(63, 13, 15), false);
    t.EndBlock();
    t.Add("You will reach", At(63, 19, 14), true);
    EXPECT_EQ(Heard(t), (std::vector<std::string>{"Start: Mar 5, 1996", "At current rate, you will weigh 121 pounds on",
                                                  "You will reach"}));
    EXPECT_TRUE(t.Entries().back().heading);
    // One change for each of the six texts added; opening and closing the block add none.
    EXPECT_EQ(changes, 6);
    const CanvasRect block = t.Entries()[1].Bounds();
    EXPECT_DOUBLE_EQ(block.y, CellY(11));
    EXPECT_DOUBLE_EQ(block.h, 3 * 14.0);
}

TEST(CanvasTexts, FillsAndTextsOverTextsTakeThemAway) {
    CanvasTexts t;
    t.Add("Sep 15:", At(62, 3, 7), false);
    // Begins at 608 - 63 = 545, while "Sep 15:" ends at 488 + 49 = 537; the gap of 8 units keeps
    // them two entries, so "High:" is at index 2 below.
    t.Add(" 157.0 lb", {CellX(77) - 63, CellY(3), 63, 14}, false);
    t.Add("High:", At(62, 4, 5), false);
    t.Add("   ", At(62, 5, 3), false);  // nothing to hear
    const std::uint64_t highSerial = t.Entries()[2].serial;
    // Cover takes two corners, not a corner and a size. The fill ends at y = 42, just where
    // "High:" begins, and touching an edge does not count as covering.
    t.Cover(488, 28, 624, 42);  // the readout row's background
    EXPECT_EQ(Heard(t), std::vector<std::string>{"High:"});
    EXPECT_EQ(t.Entries()[0].serial, highSerial);  // untouched entries keep their serial

    t.Add("150", At(3, 10, 3), false);
    t.Add("150", At(3, 10, 3), false);  // a repaint draws it again in place
    EXPECT_EQ(Heard(t), (std::vector<std::string>{"High:", "150"}));
    t.Clear();
    EXPECT_TRUE(t.Entries().empty());
}

TEST(CanvasTexts, FramesLastUntilRubbedOutFilledOverOrCrossed) {
    CanvasTexts t;
    const CanvasRect list{120, 14, 248, 308}, title{384, 14, 128, 98}, inner{130, 20, 100, 50};
    // The same area as list, given as corners: 120 + 248 = 368 and 14 + 308 = 322. Coming before
    // the frame, it has nothing to remove.
    t.Cover(120, 14, 368, 322);  // a box's own background comes first
    t.AddFrame(list);
    t.AddFrame(list);  // drawn again in place: kept once
    t.AddFrame(title);
    t.AddFrame(inner);  // one inside another stays
    ASSERT_EQ(t.Frames().size(), 3u);
    t.Cover(140, 30, 200, 60);  // a fill inside a box leaves its frames
    EXPECT_EQ(t.Frames().size(), 3u);
    t.AddFrame(inner, true);  // drawn in the background colour
    EXPECT_EQ(t.Frames().size(), 2u);
    const std::uint64_t before = t.Revision();
    // Spans x 100 to 400 and y 100 to 200, so its outline cuts through list and through the lower
    // left corner of title, which reaches from x = 384 and down to y = 112. Both go and only the
    // new frame is left.
    t.AddFrame({100, 100, 300, 100});  // crosses both: a new picture
    EXPECT_GT(t.Revision(), before);
    ASSERT_EQ(t.Frames().size(), 1u);
    t.Cover(90, 90, 410, 210);  // a fill over the whole frame
    EXPECT_TRUE(t.Frames().empty());
    t.AddFrame(title);
    t.Clear();
    EXPECT_TRUE(t.Frames().empty());

    // A text is read in the smallest frame round its middle.
    const std::vector<CanvasRect> frames{list, inner, title};
    // The first text has its middle at (150, 35), inside both list and inner, and the smaller
    // wins. The last, at (559, 329), lies in no frame and gets the number of frames, 3, as its
    // index.
    EXPECT_EQ(InnermostFrames({At(18, 3, 4), At(30, 12, 3), At(50, 3, 5), At(70, 24, 2)}, frames),
              (std::vector<std::size_t>{1, 0, 2, 3}));
}

TEST(CanvasTexts, ReadingOrderIsRowByRowLeftToRight) {
    // A heading a little below its row's top, a right column drawn first.
    const std::vector<CanvasRect> rects{At(63, 11, 5), At(40.5, 4.75, 9),     At(31, 7, 4),
                                        At(37, 7, 3),  At(31, 4.75 + 0.3, 4), At(2, 11.4, 3)};
    // Rows are matched with some tolerance: rectangle 4 is 4.2 units lower than rectangle 1 and
    // still read before it, being further left. Likewise 5 comes before 0 though it lies 5.6 units
    // lower.
    EXPECT_EQ(ReadingOrder(rects), (std::vector<std::size_t>{4, 1, 2, 3, 5, 0}));
}

TEST(TextLines, TabRule) {
    TextLines t;
    t.Text("    Date");
    // Columns count from 1: the 8 characters so far are padded with 7 spaces, so that "150" begins
    // at column 16.
    t.Tab(16);
    t.Text("150");
    t.Tab(10);  // already past column 10: continues at column 10 of a new line
    t.Text("x");
    t.EndLine();
    t.Line("");
    ASSERT_EQ(t.Lines().size(), 3u);
    EXPECT_EQ(t.Lines()[0], "    Date       150");
    EXPECT_EQ(t.Lines()[1], "         x");
    EXPECT_EQ(t.Lines()[2], "");
}

// Each test gets a fresh canvas, dialogs and target, so answers and recorded jobs do not carry
// over.
struct PrintJobTest : ::testing::Test {
    RecordingCanvas canvas;
    ScriptedDialogs dialogs;
    RecordingPrintTarget target;
};

TEST_F(PrintJobTest, CancelPrintsNothing) {
    dialogs.answers = {IdCancel};
    bool drawn = false;
    EXPECT_FALSE(RunPrintJob(dialogs, target, canvas, "x", [&](PrintPage&) { drawn = true; }));
    EXPECT_FALSE(drawn);
    // Cancel comes before the target is asked for a job, so not even an empty one is recorded.
    EXPECT_TRUE(target.jobs.empty());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Make sure printer is on-line and ready.");
    EXPECT_EQ(dialogs.messages[0].title, "Print");
    EXPECT_EQ(dialogs.messages[0].code, 49);
}

TEST_F(PrintJobTest, PageBreaksMakeNoEmptyTrailingPage) {
    dialogs.answers = {IdOk};
    EXPECT_TRUE(RunPrintJob(dialogs, target, canvas, "x", [](PrintPage& page) {
        page.PrintLine("one");
        page.NewPage();
        page.PrintLine("two");
        page.NewPage();  // the job's own NewPage follows: still two pages
    }));
    ASSERT_EQ(target.jobs.size(), 1u);
    EXPECT_EQ(target.Last().pages.size(), 2u);
    EXPECT_TRUE(target.Last().ended);
    EXPECT_FALSE(canvas.Busy());
    // The hourglass goes up once for the whole job, not once a page.
    EXPECT_EQ(canvas.hourglassCount, 1);
}

TEST_F(PrintJobTest, JobWithoutOutputMakesNoPage) {
    dialogs.answers = {IdOk};
    EXPECT_TRUE(RunPrintJob(dialogs, target, canvas, "x", [](PrintPage&) {}));
    EXPECT_TRUE(target.Last().pages.empty());
}

TEST_F(PrintJobTest, PrinterFailureIsReported) {
    // The first OK answers the question before printing, the second closes the message that
    // reports the failure.
    dialogs.answers = {IdOk, IdOk};
    target.refuseWith = "the printer is not available.";
    EXPECT_FALSE(RunPrintJob(dialogs, target, canvas, "x", [](PrintPage&) {}));
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_NE(dialogs.messages[1].text.find("the printer is not available."), std::string::npos);
    EXPECT_FALSE(canvas.Busy());
}

// A target that asks for a file, as printing to PDF does, noting whether the
// hourglass was up while the question waited.
struct AskingTarget : RecordingPrintTarget {
    AskingTarget(UserDialogs& d, RecordingCanvas& c) : dialogs(d), canvas(c) {}
    PrintPage* BeginJob(const std::string& name, std::string& error) override {
        busyWhileAsked = canvas.Busy();
        // A cancelled file dialog gives no page and leaves error as it was, unlike a printer that
        // refuses with a reason.
        if (!dialogs.SaveFileName(FileDialogSpec{})) return nullptr;
        return RecordingPrintTarget::BeginJob(name, error);
    }
    UserDialogs& dialogs;
    RecordingCanvas& canvas;
    // Starts as true, so a test that expects false also proves that BeginJob was reached.
    bool busyWhileAsked = true;
};

TEST_F(PrintJobTest, HourglassOnlyWhilePrintingNeverOverAQuestion) {
    AskingTarget asking(dialogs, canvas);
    dialogs.answers = {IdOk};
    dialogs.saveNames = {std::string("out.pdf")};
    bool busyWhileDrawn = false;
    EXPECT_TRUE(RunPrintJob(dialogs, asking, canvas, "x", [&](PrintPage& page) {
        busyWhileDrawn = canvas.Busy();
        page.PrintLine("one");
    }));
    EXPECT_FALSE(asking.busyWhileAsked);
    EXPECT_TRUE(busyWhileDrawn);
    EXPECT_FALSE(canvas.Busy());

    // Set back to true for the second job, or the false left by the first would satisfy the check
    // below.
    asking.busyWhileAsked = true;
    dialogs.answers = {IdOk};  // then Cancel in the file dialog
    EXPECT_FALSE(RunPrintJob(dialogs, asking, canvas, "x", [](PrintPage&) {}));
    EXPECT_FALSE(asking.busyWhileAsked);
    // Still 1 from the first job: the cancelled one never put the hourglass up.
    EXPECT_EQ(canvas.hourglassCount, 1);
}

// Message boxes and file dialogs come only through UserDialogs, so tests can
// script every one of them: no other source may use the Qt classes.
TEST(Sources, MessageBoxesAndFileDialogsOnlyBehindUserDialogs) {
    namespace fs = std::filesystem;
    std::vector<std::string> offenders;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(PONDREL_SOURCE_DIR) / "src")) {
        if (!entry.is_regular_file()) continue;
        const std::string name = entry.path().filename().string();
        // True for names that begin with "qt_dialogs.", which lets through the header and the
        // source whatever their extensions.
        if (name.rfind("qt_dialogs.", 0) == 0) continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string s = text.str();
        // A plain search of the text, so a mention in a comment or a string counts as much as a
        // use.
        if (s.find("QMessageBox") != std::string::npos || s.find("QFileDialog") != std::string::npos)
            offenders.push_back(entry.path().string());
    }
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list. It names just the first offender found.
    EXPECT_TRUE(offenders.empty()) << offenders.front();
}
