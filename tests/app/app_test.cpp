// The main window driven as a user would: menus, toolbar, tool tips, the
// save question and the file commands, over real temporary folders.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <map>
#include <sys/stat.h>

#include "about_box.h"
#include "command_line.h"
#include "file_names.h"
#include "frm_weight.h"
#include "recording_canvas.h"
#include "recording_print_page.h"
#include "scripted_dialogs.h"
#include "weight_file.h"

namespace pondrel {
namespace {

using testing::RecordingCanvas;
using testing::RecordingPrintTarget;
using testing::ScriptedDialogs;

// Stands in for the help window and notes which file would have been shown.
struct RecordingHelp : HelpViewer {
    std::vector<std::string> paths;
    void ShowContents(const std::string& path) override { paths.push_back(path); }
};

// A missing file gives a marker, so it cannot be mistaken for an empty one. The file is opened
// without text translation, so the "\r\n" line ends can be compared as they were written.
std::string ReadText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return f.readAll().toStdString();
}

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Every test needs the table in its own folder, because a start without it ends the
        // program with a message.
        ASSERT_TRUE(QFile::copy(PONDREL_DATA "/table.dat", In("table.dat")));
    }
    QString In(const QString& name) const { return dir.filePath(name); }
    std::string Path(const QString& name) const { return In(name).toStdString(); }

    // Starts the program as on 15 June 2024. The exit status is collected in `quits` instead of
    // ending the test process. On a second call the new window is built before the old one is
    // destroyed, as the assignment comes last.
    FrmWeight& Start(const std::string& openAtStart = "") {
        w = std::make_unique<FrmWeight>(AppEnvironment{dir.path().toStdString(), 6, 15, 2024,
                                                       dialogs, printer, help,
                                                       [this](int s) { quits.push_back(s); },
                                                       openAtStart});
        w->show();
        QApplication::setActiveWindow(w.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return *w;
    }
    // Started with weights on the plan's first and third day: every panel opens.
    FrmWeight& StartWithWeights() {
        FrmWeight& f = Start();
        f.State().log.Weights[1] = 171;
        f.State().log.Weights[3] = 169.5;
        // The weights are written straight into the log, so the plan's span has to be worked out
        // again before a panel relies on it.
        f.State().log.ComputePlanSpan();
        return f;
    }
    template <class T = QWidget>
    T* Find(const char* name) const {
        T* found = w->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QAction* Action(const char* name) const { return Find<QAction>(name); }
    // Goes through the menu action as a click would, so the command does not run if the action is
    // disabled.
    void Trigger(const char* name) const { Action(name)->trigger(); }

    // What the File menu shows, separators as "-".
    std::vector<std::string> FileMenu() const {
        // Hidden entries are left out, so unused places of the recent list and their separator do
        // not show up.
        std::vector<std::string> items;
        for (QAction* a : Find<QMenu>("mnuFile")->actions())
            if (a->isVisible()) items.push_back(a->isSeparator() ? "-" : a->text().toStdString());
        return items;
    }
    bool MenusVisible() const {
        for (const char* m : {"mnuFile", "mnuOpt", "mnuHelp"})
            if (!Find<QMenu>(m)->menuAction()->isVisible()) return false;
        return true;
    }
    // All three signs are needed: no panel is current (-1), the toolbar shows and the three menus
    // are back. A panel closed halfway fails one of them.
    bool MainDisplayUp() const {
        return w->State().CurrentView == -1 && Find("Toolbar")->isVisible() && MenusVisible();
    }
    // Unsaved changes as an edit would leave them.
    void MakeUnsaved(double startWeight = 182) {
        w->State().log.StartWeight = startWeight;
        w->State().doc.Saved = false;
    }
    std::string Caption() const { return w->windowTitle().toStdString(); }
    // Sends the move straight to the widget without touching the real pointer, so the result does
    // not depend on where the mouse happens to be.
    void MoveOver(QWidget* target, QPoint at = {3, 3}) {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), target->mapToGlobal(QPointF(at)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
    }

    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    RecordingPrintTarget printer;
    RecordingHelp help;
    std::vector<int> quits;
    // Declared last and so destroyed first, while the dialogs, the printer, the help viewer and
    // `quits`, which the window uses, still exist.
    std::unique_ptr<FrmWeight> w;
};

TEST_F(AppTest, StartsOnTheMainDisplayWithNothingButToolbarAndMenus) {
    FrmWeight& f = Start();
    EXPECT_EQ(Caption(), "Pondrel, Current File: NEW");
    EXPECT_EQ(f.State().CurrentView, -1);
    EXPECT_EQ(f.State().PaintReady, 1);
    EXPECT_TRUE(f.State().doc.Saved);
    EXPECT_EQ(f.TipShown(), -1);
    EXPECT_FALSE(f.Timer1().isActive());
    EXPECT_EQ(f.State().log.StartYear, 2024);
    // A new log starts on the current day and has its goal one year later.
    EXPECT_EQ(f.State().log.GoalYear, 2025);
    EXPECT_TRUE(MainDisplayUp());
    // Every window shows the application's icon, the drawn scale.
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    EXPECT_EQ(f.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    EXPECT_EQ(f.About().windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    const QImage icon = QApplication::windowIcon().pixmap(48, 48).toImage();
    EXPECT_EQ(icon.size(), QSize(48, 48));
    // The middle pixel must not be transparent; an icon that failed to draw could still have the
    // right size.
    EXPECT_NE(icon.pixelColor(24, 24).alpha(), 0);
    EXPECT_FALSE(f.About().isVisible());
    EXPECT_TRUE(dialogs.messages.empty());  // no weight.ini is no error

    // Every panel control exists once the main display has been painted,
    // and is hidden; only the toolbar shows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.Canvas().findChild<QWidget*>("nscroll") != nullptr; }));
    std::vector<std::string> shown;
    // Only direct children are looked at, because the buttons inside the toolbar are visible too
    // and would otherwise be listed.
    for (QWidget* child : f.Canvas().findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisible()) shown.push_back(child->objectName().toStdString());
    EXPECT_EQ(shown, std::vector<std::string>{"Toolbar"});
    for (const char* control : {"nscroll", "new_done", "wscroll", "wtext", "hsbDate",
                                "plot_done_1", "anal_done_1", "lblTip"})
        EXPECT_FALSE(Find(control)->isVisible()) << control;

    EXPECT_EQ(FileMenu(), (std::vector<std::string>{"&New Weight File", "&Open Weight File", "-",
                                                   "&Save Weight File", "Save Weight File &As",
                                                   "-", "E&xit"}));
    EXPECT_EQ(Find("Toolbar")->size(), QSize(478, 41));
    EXPECT_EQ(Find("cmdTool_0")->geometry(), QRect(8, 8, 25, 25));
    // The first seven buttons stand 24 apart, 8 + 6 x 24 = 152. The help button is at 200 rather
    // than 176 and so leaves a gap.
    EXPECT_EQ(Find("cmdTool_6")->geometry(), QRect(152, 8, 25, 25));
    EXPECT_EQ(Find("cmdTool_7")->geometry(), QRect(200, 8, 25, 25));
}

// A command that comes before the window has first painted (a file named
// on the command line, a test) finds its panel ready all the same.
TEST_F(AppTest, APanelAskedForBeforeTheFirstPaintIsThere) {
    w = std::make_unique<FrmWeight>(AppEnvironment{dir.path().toStdString(), 6, 15, 2024, dialogs,
                                                   printer, help, [this](int s) { quits.push_back(s); }});
    // The command comes before show(), when no paint has yet given the window a reason to build
    // its panel controls.
    w->RunCommand(CmdEdit);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    EXPECT_EQ(w->State().CurrentView, CmdEdit);
    EXPECT_TRUE(Find("wtext")->isVisible());
    EXPECT_FALSE(Find("Toolbar")->isVisible());
}

TEST_F(AppTest, MissingOrShortTableEndsTheProgramWithAMessage) {
    for (bool shortFile : {false, true}) {
        SCOPED_TRACE(shortFile);
        QFile::remove(In("table.dat"));
        if (shortFile) QFile::copy(PONDREL_FIXTURES "/app_table_short.dat", In("table.dat"));
        // Clears the messages and answers of the first round, so that one message is expected in
        // each.
        dialogs = {};
        quits.clear();
        Start();
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_NE(dialogs.messages[0].text.find("table.dat"), std::string::npos);
        EXPECT_NE(dialogs.messages[0].text.find(dir.path().toStdString()), std::string::npos);
        // Status 1 tells the caller that the start failed; an ordinary exit gives 0.
        EXPECT_EQ(quits, std::vector<int>{1});
        EXPECT_TRUE(w->Ended());
    }
}

TEST_F(AppTest, ShortcutsRunTheirCommandsOnlyOnTheMainDisplay) {
    FrmWeight& f = Start();
    QTest::keyClick(&f, Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(dialogs.openSpecs.size(), 1u);
    EXPECT_EQ(dialogs.openSpecs[0].title, "Open Weight File");
    EXPECT_EQ(dialogs.openSpecs[0].filter, "Weight Files (*.wyw)");
    EXPECT_EQ(dialogs.openSpecs[0].initialName, "*.wyw");
    EXPECT_TRUE(dialogs.openSpecs[0].fileMustExist);

    QTest::keyClick(&f, Qt::Key_S, Qt::ControlModifier);  // never saved: asks for a name
    QTest::keyClick(&f, Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(dialogs.saveSpecs.size(), 2u);
    // Save on a log without a file and Save As must open the same dialog, down to the question
    // before replacing a file.
    for (const FileDialogSpec& s : dialogs.saveSpecs) {
        EXPECT_EQ(s.title, "Save Weight File As");
        EXPECT_EQ(s.initialName, "NEW.wyw");
        EXPECT_EQ(s.defaultSuffix, "wyw");
        EXPECT_TRUE(s.confirmReplace);
    }
    QTest::keyClick(&f, Qt::Key_F1);
    EXPECT_EQ(help.paths, std::vector<std::string>{Path("weight.hlp")});
    EXPECT_TRUE(MainDisplayUp());
    QTest::keyClick(&f, Qt::Key_F, Qt::AltModifier);  // the File menu opens
    QApplication::processEvents();
    EXPECT_TRUE(Find<QMenu>("mnuFile")->isVisible());
    // The open popup would take the keys that follow, so it is closed before the panel is tried.
    Find<QMenu>("mnuFile")->hide();

    // A panel is up: no menu, no toolbar, no shortcut.
    f.RunCommand(CmdChangeInfo);
    EXPECT_EQ(f.State().CurrentView, CmdChangeInfo);
    EXPECT_FALSE(Find("Toolbar")->isVisible());
    for (const char* m : {"mnuFile", "mnuOpt", "mnuHelp"})
        EXPECT_FALSE(Find<QMenu>(m)->menuAction()->isVisible()) << m;
    EXPECT_TRUE(Find("new_done")->isVisible());
    QTest::keyClick(&f, Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(&f, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&f, Qt::Key_F1);
    QTest::keyClick(&f, Qt::Key_F, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_FALSE(Find<QMenu>("mnuFile")->isVisible());
    // The counts are those from before the panel opened: none of the four keys got through to a
    // command.
    EXPECT_EQ(dialogs.openSpecs.size(), 1u);
    EXPECT_EQ(dialogs.saveSpecs.size(), 2u);
    EXPECT_EQ(help.paths.size(), 1u);

    // The panel's OK brings everything back, shortcuts included.
    QTest::mouseClick(Find<QPushButton>("new_done"), Qt::LeftButton);
    EXPECT_TRUE(MainDisplayUp());
    dialogs.answers = {IdNo};  // the panel left the log unsaved
    QTest::keyClick(&f, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(dialogs.openSpecs.size(), 2u);
    EXPECT_EQ(dialogs.unexpected, 0);
}

// Keys typed faster than the window repaints, as the window system queues
// them: none may be lost on the way from a panel to the next command.
TEST_F(AppTest, KeysTypedInOneBurstAfterAPanelReachTheNextCommand) {
    FrmWeight& f = Start();
    f.RunCommand(CmdChangeInfo);
    QApplication::processEvents();
    ASSERT_EQ(f.State().CurrentView, CmdChangeInfo);
    // Through the window, as the window system delivers them, with no turn
    // of the event loop between the keys.
    QWindow* window = f.windowHandle();
    QTest::keyClick(&f, Qt::Key_O, Qt::AltModifier);  // the panel's OK
    QTest::keyClick(window, Qt::Key_V, Qt::AltModifier);  // the View menu
    QTest::keyClick(window, Qt::Key_E);                   // Edit Weight File
    // Two passes without any waiting: the keys must already have had their effect by themselves.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(f.State().CurrentView, CmdEdit);
    EXPECT_TRUE(Find("wtext")->isVisible());
    EXPECT_FALSE(Find<QMenu>("mnuOpt")->isVisible());
}

TEST_F(AppTest, ToolbarButtonsRunTheMenuCommands) {
    FrmWeight& f = Start();
    QTest::mouseClick(Find<QToolButton>("cmdTool_1"), Qt::LeftButton);
    EXPECT_EQ(dialogs.openSpecs.size(), 1u);
    QTest::mouseClick(Find<QToolButton>("cmdTool_2"), Qt::LeftButton);
    EXPECT_EQ(dialogs.saveSpecs.size(), 1u);
    QTest::mouseClick(Find<QToolButton>("cmdTool_7"), Qt::LeftButton);
    EXPECT_EQ(help.paths.size(), 1u);
    // Done last because the editor hides the toolbar, after which no further button could be
    // clicked.
    QTest::mouseClick(Find<QToolButton>("cmdTool_3"), Qt::LeftButton);
    EXPECT_EQ(f.State().CurrentView, CmdEdit);
    EXPECT_FALSE(Find("Toolbar")->isVisible());
}

TEST_F(AppTest, ToolTipShowsUnderTheToolbarAfterATickAndHidesOnTheCanvas) {
    FrmWeight& f = Start();
    auto* button = Find<QToolButton>("cmdTool_4");
    auto* tip = Find<QLabel>("lblTip");
    MoveOver(button);
    EXPECT_TRUE(f.Timer1().isActive());
    EXPECT_EQ(f.TipPending(), 4);
    EXPECT_FALSE(tip->isVisible());
    // The timer needs about a second; the tip must be up after that and the timer stopped.
    QTest::qWait(1100);
    ASSERT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->text(), "Weight Plot");
    EXPECT_EQ(f.TipShown(), 4);
    EXPECT_FALSE(f.Timer1().isActive());
    EXPECT_NEAR(tip->x(), button->mapTo(&f.Canvas(), QPoint(0, 0)).x(), 2);
    EXPECT_GE(tip->y(), Find("Toolbar")->geometry().bottom());
    EXPECT_LE(tip->y(), Find("Toolbar")->geometry().bottom() + 6);

    MoveOver(&f.Canvas(), {300, 300});
    // Moving on over the button does not put the tip off.
    MoveOver(button);
    // Four tenths of a second pass before the pointer moves within the button. Had the moves
    // restarted the timer, nearly the whole second would remain, and the check for less than 700
    // ms would fail.
    QTest::qWait(400);
    MoveOver(button, {10, 12});
    MoveOver(button, {12, 14});
    EXPECT_LT(f.Timer1().remainingTime(), 700);
    QTest::qWait(f.Timer1().remainingTime() + 100);
    ASSERT_TRUE(tip->isVisible());

    MoveOver(button);  // the same button again: the tip stays, no new timer
    EXPECT_TRUE(tip->isVisible());
    EXPECT_FALSE(f.Timer1().isActive());

    // On to the next button and back before the tick: no tip of the other one.
    MoveOver(Find("cmdTool_5"));
    MoveOver(button);
    // The tick is called directly, which saves the wait and shows what would come up if the timer
    // ran out at this moment.
    f.Timer1_Tick();
    EXPECT_FALSE(tip->isVisible() && tip->text() == "Goal Plot");

    MoveOver(&f.Canvas(), {300, 300});
    EXPECT_FALSE(tip->isVisible());
    EXPECT_EQ(f.TipShown(), -1);

    // Another button, then the bare toolbar before the tick: no tip at all.
    MoveOver(Find("cmdTool_7"));
    f.Timer1_Tick();
    EXPECT_EQ(tip->text(), "Help!");
    // The last button ends at 200 + 25 = 225 and the toolbar is 478 wide, so x = 470 is bare
    // toolbar.
    MoveOver(Find("Toolbar"), {470, 20});
    EXPECT_FALSE(tip->isVisible());
    MoveOver(Find("cmdTool_0"));
    // Leaving before the tick has to stop the timer, not just hide the label; otherwise a tip
    // would appear for a button the pointer has left.
    EXPECT_TRUE(f.Timer1().isActive());
    MoveOver(Find("Toolbar"), {470, 20});
    EXPECT_FALSE(f.Timer1().isActive());

    // A command hides a tip that is up.
    MoveOver(Find("cmdTool_2"));
    f.Timer1_Tick();
    ASSERT_TRUE(tip->isVisible());
    f.RunCommand(CmdChangeInfo);
    EXPECT_FALSE(tip->isVisible());
}

// Each answer to the save question, with what the save then did.
enum class SaveOutcome { NotAsked, Written, DialogCancelled, WriteFailed };
// `save` says how the scripted save ends and `goesOn` whether the command is then carried out.
// That is so after No, and after Yes once the file has been written; Cancel, a cancelled file
// dialog and a failed write all stop it.
struct SaveQuestionCase {
    const char* name;
    int command;
    int answer;
    SaveOutcome save;
    bool goesOn;
};

void PrintTo(const SaveQuestionCase& c, std::ostream* os) { *os << c.name; }

class SaveQuestionTest : public AppTest,
                         public ::testing::WithParamInterface<SaveQuestionCase> {};

TEST_P(SaveQuestionTest, CommandGoesOnOnlyWhenNothingIsLost) {
    const SaveQuestionCase& c = GetParam();
    FrmWeight& f = Start();
    MakeUnsaved();
    // Answers are used up in the order they were queued, so the one to the save question must come
    // before the OK for a write error.
    dialogs.answers.push_back(c.answer);
    switch (c.save) {
        case SaveOutcome::Written: dialogs.saveNames.push_back(Path("kept.wyw")); break;
        case SaveOutcome::DialogCancelled: dialogs.saveNames.push_back(std::nullopt); break;
        case SaveOutcome::WriteFailed:
            // A folder that does not exist makes the write fail for real, without a faked file
            // system.
            dialogs.saveNames.push_back(Path("no-such-folder/kept.wyw"));
            dialogs.answers.push_back(IdOk);
            break;
        case SaveOutcome::NotAsked: break;
    }
    dialogs.openNames.push_back(std::nullopt);  // Open goes on as far as its dialog

    switch (c.command) {
        case CmdNew: Trigger("mnuFileNew"); break;
        case CmdOpen: Trigger("mnuFileOpen"); break;
        // Exit is tried by closing the window, which must take the same path as the menu item.
        case CmdExit: f.close(); break;
    }
    ASSERT_GE(dialogs.messages.size(), 1u);
    const std::map<int, std::pair<std::string, std::string>> question{
        {CmdNew, {"New Weight File", "start a new file?"}},
        {CmdOpen, {"Open Weight File", "open another file?"}},
        {CmdExit, {"Exit Pondrel", "exit?"}}};
    EXPECT_EQ(dialogs.messages[0].title, question.at(c.command).first);
    EXPECT_EQ(dialogs.messages[0].text,
              "Do you want to save the current file before you " + question.at(c.command).second);
    EXPECT_EQ(dialogs.messages[0].code, MbYesNoCancelQuestion);
    EXPECT_EQ(f.State().SaveAnswer, c.answer);
    // Zero also means that no box or dialog appeared beyond those scripted above.
    EXPECT_EQ(dialogs.unexpected, 0);

    const bool written = c.save == SaveOutcome::Written;
    EXPECT_EQ(QFile::exists(In("kept.wyw")), written);
    if (c.save == SaveOutcome::WriteFailed) {
        ASSERT_EQ(dialogs.messages.size(), 2u);
        EXPECT_EQ(dialogs.messages[1].title, "File Save Error");
        EXPECT_NE(dialogs.messages[1].text.find("kept.wyw"), std::string::npos);
    }
    switch (c.command) {
        case CmdNew:
            // New goes on by opening its panel, whereas a stopped New must leave the main display
            // as it was.
            EXPECT_EQ(f.State().CurrentView, c.goesOn ? CmdNew : -1);
            if (!c.goesOn) {
                EXPECT_TRUE(MainDisplayUp());
            }
            break;
        case CmdOpen: EXPECT_EQ(dialogs.openSpecs.size(), c.goesOn ? 1u : 0u); break;
        case CmdExit:
            EXPECT_EQ(f.Ended(), c.goesOn);
            EXPECT_EQ(f.isVisible(), !c.goesOn);  // a stopped exit refuses the close
            // The settings are written at the end of an exit that really takes place, so the file
            // tells whether it went through.
            EXPECT_EQ(QFile::exists(In("weight.ini")), c.goesOn);
            break;
    }
    if (!c.goesOn) {  // the unsaved data are still in the window
        EXPECT_FALSE(f.State().doc.Saved);
        EXPECT_EQ(f.State().log.StartWeight, 182);
    }
    // After New the window already holds another plan, whose flag says nothing about the file just
    // saved.
    if (written && c.command != CmdNew) {
        EXPECT_TRUE(f.State().doc.Saved);
    }
}

INSTANTIATE_TEST_SUITE_P(
    AllPaths, SaveQuestionTest,
    ::testing::Values(
        SaveQuestionCase{"NewYesSaved", CmdNew, IdYes, SaveOutcome::Written, true},
        SaveQuestionCase{"NewYesDialogCancelled", CmdNew, IdYes, SaveOutcome::DialogCancelled, false},
        SaveQuestionCase{"NewYesWriteFailed", CmdNew, IdYes, SaveOutcome::WriteFailed, false},
        SaveQuestionCase{"NewNo", CmdNew, IdNo, SaveOutcome::NotAsked, true},
        SaveQuestionCase{"NewCancel", CmdNew, IdCancel, SaveOutcome::NotAsked, false},
        SaveQuestionCase{"OpenYesSaved", CmdOpen, IdYes, SaveOutcome::Written, true},
        SaveQuestionCase{"OpenYesDialogCancelled", CmdOpen, IdYes, SaveOutcome::DialogCancelled, false},
        SaveQuestionCase{"OpenYesWriteFailed", CmdOpen, IdYes, SaveOutcome::WriteFailed, false},
        SaveQuestionCase{"OpenNo", CmdOpen, IdNo, SaveOutcome::NotAsked, true},
        SaveQuestionCase{"OpenCancel", CmdOpen, IdCancel, SaveOutcome::NotAsked, false},
        SaveQuestionCase{"ExitYesSaved", CmdExit, IdYes, SaveOutcome::Written, true},
        SaveQuestionCase{"ExitYesDialogCancelled", CmdExit, IdYes, SaveOutcome::DialogCancelled, false},
        SaveQuestionCase{"ExitYesWriteFailed", CmdExit, IdYes, SaveOutcome::WriteFailed, false},
        SaveQuestionCase{"ExitNo", CmdExit, IdNo, SaveOutcome::NotAsked, true},
        SaveQuestionCase{"ExitCancel", CmdExit, IdCancel, SaveOutcome::NotAsked, false}),
    [](const ::testing::TestParamInfo<SaveQuestionCase>& p) { return std::string(p.param.name); });

// Every pixel of the picture has one colour: nothing is drawn on it.
bool Blank(const QImage& image) {
    // Compares every pixel with the first and stops at the first difference. The cast reads four
    // bytes per pixel, so the image must be in a 32-bit format and must not be empty.
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (row[x] != first) return false;
    }
    return true;
}

// A panel that stops in Open (a refusal, or the save question before New)
// leaves nothing of itself on the canvas while the message is up, even after
// the same panel was up with other data.
struct RefusedOpenCase {
    const char* name;
    const char* before;  // the menu item of a panel shown and closed first
    const char* beforeOk;
    const char* command;
    // Runs after the first panel has been closed and brings about the state in which the second
    // command has to stop.
    std::function<void(FrmWeight&)> prepare;
    int answer;
    friend void PrintTo(const RefusedOpenCase& c, std::ostream* os) { *os << c.name; }
};

class RefusedOpenTest : public AppTest, public ::testing::WithParamInterface<RefusedOpenCase> {};

// First draws and closes a panel, then provokes the stop and looks at the canvas at two moments:
// while the message is up and after it has been answered.
TEST_P(RefusedOpenTest, CanvasStaysTheClearedMainDisplay) {
    const RefusedOpenCase& c = GetParam();
    FrmWeight& f = StartWithWeights();
    Trigger(c.before);
    QApplication::processEvents();
    // Shows that a drawn panel does fail Blank; without this the later checks could pass for an
    // image that is never drawn on.
    ASSERT_FALSE(Blank(f.Canvas().Image()));
    QTest::mouseClick(Find<QPushButton>(c.beforeOk), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(MainDisplayUp());
    c.prepare(f);

    int looked = 0;
    dialogs.answers.push_back(c.answer);
    // Handles events while the box is up, as a real modal box would, so that a repaint already
    // queued gets its chance to draw the panel.
    dialogs.whileShown = [&](const testing::ShownMessage&) {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        EXPECT_TRUE(Blank(f.Canvas().Image()));
        ++looked;
    };
    Trigger(c.command);
    // The function refers to local variables and must not be called again from here on.
    dialogs.whileShown = nullptr;
    QApplication::processEvents();
    // The check for a blank canvas sits inside the callback, so the test would prove nothing if
    // the callback had not run exactly once.
    EXPECT_EQ(looked, 1);
    EXPECT_EQ(dialogs.unexpected, 0);
    EXPECT_TRUE(MainDisplayUp());
    EXPECT_TRUE(Blank(f.Canvas().Image()));
}

void NoWeights(FrmWeight& f) { f.State().log.Weights.fill(0); }

INSTANTIATE_TEST_SUITE_P(
    PanelsThatStop, RefusedOpenTest,
    ::testing::Values(
        RefusedOpenCase{"AnalysisWithNoWeights", "mnuOptAnal", "anal_done_1", "mnuOptAnal", NoWeights, IdOk},
        RefusedOpenCase{"WeightPlotWithNoWeights", "mnuOptWPlot", "plot_done_1", "mnuOptWPlot", NoWeights,
                        IdOk},
        RefusedOpenCase{"NewCancelledAtTheSaveQuestion", "mnuOptChange", "new_done", "mnuFileNew",
                        [](FrmWeight& f) { f.State().doc.Saved = false; }, IdCancel},
        RefusedOpenCase{"EditorWithTheGoalBeforeTheStart", "mnuOptEdit", "edit_done_1", "mnuOptEdit",
                        [](FrmWeight& f) {
                            f.State().log.GoalYear = f.State().log.StartYear - 1;
                            // Marked as saved so that the only box in this case is the refusal
                            // because of the dates.
                            f.State().doc.Saved = true;
                        },
                        IdOk}),
    [](const ::testing::TestParamInfo<RefusedOpenCase>& p) { return std::string(p.param.name); });

// Opening a panel draws it once: hiding the menus resizes the canvas, and
// that must not draw it a second time. Nor is the picture put on the screen
// twice: the window's paint of its new layout already shows it.
struct OnePaintCase {
    const char* name;
    const char* menu;
    const char* heading;  // drawn once by each full paint of the panel
    const char* ok;
    friend void PrintTo(const OnePaintCase& c, std::ostream* os) { *os << c.name; }
};

class OnePaintTest : public AppTest, public ::testing::WithParamInterface<OnePaintCase> {};

// Counts two different things: how often the heading is drawn into the picture, and how often the
// picture is put on the screen. Opening and closing each allow one paint, in the first round as in
// the second.
TEST_P(OnePaintTest, APanelIsDrawnOncePerOpening) {
    const OnePaintCase& c = GetParam();
    FrmWeight& f = StartWithWeights();
    RecordingCanvas tap;
    f.Canvas().SetTap(&tap);
    // Paints of the canvas but for those of the clicked button alone (its
    // look changes at once on the press and on the release).
    struct Paints : QObject {
        int count = 0;
        QRect button;
        bool eventFilter(QObject*, QEvent* e) override {
            // An empty rectangle contains nothing, so with `button` unset every paint counts. With
            // it set, paints that lie wholly within the button are passed over.
            if (e->type() == QEvent::Paint && !button.contains(static_cast<QPaintEvent*>(e)->region().boundingRect()))
                ++count;
            // Returning false lets the canvas handle the event as usual; the filter merely
            // watches.
            return false;
        }
    } shown;
    f.Canvas().installEventFilter(&shown);
    const auto settle = [] {
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents();
            QApplication::sendPostedEvents();
        }
    };
    settle();
    for (int round = 0; round < 2; ++round) {
        tap.Clear();
        shown.count = 0;
        Trigger(c.menu);
        settle();
        const std::vector<testing::CanvasOp> texts = tap.Texts();
        EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [&](const testing::CanvasOp& t) { return t.text == c.heading; }),
                  1)
            << "opening " << round + 1;
        EXPECT_EQ(shown.count, 1) << "opening " << round + 1;
        // The press also takes the focus from a box, which repaints it.
        QTest::mousePress(Find<QPushButton>(c.ok), Qt::LeftButton);
        // The repaints caused by the press are dealt with before the counter is reset, so that the
        // count belongs to the release alone.
        settle();
        shown.count = 0;
        shown.button = Find<QPushButton>(c.ok)->geometry();
        QTest::mouseRelease(Find<QPushButton>(c.ok), Qt::LeftButton);
        settle();
        shown.button = QRect();
        ASSERT_TRUE(MainDisplayUp());
        EXPECT_EQ(shown.count, 1) << "closing " << round + 1;
    }
    // Filter and recorder are local while the window belongs to the fixture and lives longer, so
    // both are taken off before the test ends.
    f.Canvas().removeEventFilter(&shown);
    f.Canvas().SetTap(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Panels, OnePaintTest,
    ::testing::Values(OnePaintCase{"ChangeFileInfo", "mnuOptChange", "CHANGE FILE INFO", "new_done"},
                      OnePaintCase{"Editor", "mnuOptEdit", "EDIT WEIGHTS", "edit_done_1"},
                      OnePaintCase{"WeightPlot", "mnuOptWPlot", "WEIGHT RESULTS", "plot_done_1"},
                      OnePaintCase{"GoalPlot", "mnuOptGPlot", "GOAL RESULTS", "plot_done_1"},
                      OnePaintCase{"Analysis", "mnuOptAnal", "WEIGHT ANALYSIS:", "anal_done_1"}),
    [](const ::testing::TestParamInfo<OnePaintCase>& p) { return std::string(p.param.name); });

// What the first opening of a panel needs is made ready once the main
// display has painted; the picture is the one any later opening draws.
TEST_F(AppTest, AWeightPlotOpenedFirstAfterStartDrawsWhatALaterOpeningDraws) {
    FrmWeight& f = StartWithWeights();
    const auto settle = [] {
        for (int i = 0; i < 6; ++i) QApplication::processEvents();
    };
    settle();
    // The main display has painted, so the preparation must already be done before the first plot
    // is asked for.
    EXPECT_TRUE(f.Canvas().GlyphsPrepared());
    std::vector<QImage> pictures;
    for (int round = 0; round < 3; ++round) {
        Trigger("mnuOptWPlot");
        settle();
        // The copy has its own pixels; the next round draws on the canvas again and must not alter
        // the picture kept here.
        pictures.push_back(f.Canvas().Image().copy());
        Find<QPushButton>("plot_done_1")->click();
        settle();
    }
    EXPECT_EQ(pictures[0], pictures[1]);
    EXPECT_EQ(pictures[0], pictures[2]);
    // A busy pointer set during the preparation must have been taken back.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(dialogs.unexpected, 0);
}

// Once the main display is up with weights, the plots are drawn where no one
// sees them, so that their first opening copies its texts: that opening
// shows what texts drawn anew show, and the main display stays as it was.
struct FirstPlotCase {
    const char* name;
    const char* menu;
    bool fromFile;  // the weights read from a file on the main display, else back from the editor
    friend void PrintTo(const FirstPlotCase& c, std::ostream* os) { *os << c.name; }
};

class FirstPlotOpeningTest : public AppTest, public ::testing::WithParamInterface<FirstPlotCase> {};

TEST_P(FirstPlotOpeningTest, ShowsWhatTextsDrawnAnewShow) {
    const FirstPlotCase& c = GetParam();
    FrmWeight& f = StartWithWeights();
    const auto settle = [] {
        for (int i = 0; i < 6; ++i) QApplication::processEvents();
    };
    settle();
    if (c.fromFile) {
        ASSERT_TRUE(WriteWeightFile(Path("w.wyw"), f.State().log));
        // The weights are wiped first, so that those the plot shows can only have come from the
        // file.
        f.State().log.Weights.fill(0);
        f.OpenNamedFile(Path("w.wyw"));
    } else {
        Trigger("mnuOptEdit");
        settle();
        Find<QPushButton>("edit_done_1")->click();
    }
    QApplication::processEvents();
    ASSERT_TRUE(MainDisplayUp());
    // The picture, the number of texts and the number of windows are taken before the event loop
    // runs on. The drawing ahead in the following passes must not change any of them.
    const QImage mainDisplay = f.Canvas().Image().copy();
    const std::size_t heard = f.Canvas().DrawnTexts().Entries().size();
    const qsizetype windows = QApplication::topLevelWidgets().size();
    settle();
    EXPECT_TRUE(f.Canvas().Image() == mainDisplay);
    EXPECT_EQ(f.Canvas().DrawnTexts().Entries().size(), heard);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windows);

    Trigger(c.menu);
    settle();
    const QImage opened = f.Canvas().Image().copy();
    // Draws the same panel again without the stored texts. The two pictures must agree pixel for
    // pixel, so a stored text that is slightly off its place would be noticed.
    f.Canvas().SetTextStamps(false);
    f.Canvas().RequestPaint();
    settle();
    EXPECT_TRUE(f.Canvas().Image() == opened);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(dialogs.unexpected, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Plots, FirstPlotOpeningTest,
    ::testing::Values(FirstPlotCase{"WeightPlotAfterTheEditor", "mnuOptWPlot", false},
                      FirstPlotCase{"GoalPlotAfterTheEditor", "mnuOptGPlot", false},
                      FirstPlotCase{"WeightPlotAfterAFileIsRead", "mnuOptWPlot", true}),
    [](const ::testing::TestParamInfo<FirstPlotCase>& p) { return std::string(p.param.name); });

// An exit right after the first paint does none of that preparing.
TEST_F(AppTest, AnExitRightAfterTheFirstPaintPreparesNothing) {
    w = std::make_unique<FrmWeight>(AppEnvironment{dir.path().toStdString(), 6, 15, 2024, dialogs,
                                                   printer, help, [this](int s) { quits.push_back(s); }});
    // Watching after the window's own filter, so this runs first.
    struct ExitOnFirstPaint : QObject {
        FrmWeight* window = nullptr;
        bool seen = false;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint && !seen) {
                seen = true;
                // Queued rather than called, so that the exit begins after the paint has finished
                // and not in the middle of it.
                QMetaObject::invokeMethod(window, [w = window] { w->RunCommand(CmdExit); }, Qt::QueuedConnection);
            }
            return false;
        }
    } exiter;
    exiter.window = w.get();
    w->Canvas().installEventFilter(&exiter);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    // Some platforms deliver the first paint late, so it is waited for, up to 5 x 20 ms.
    for (int i = 0; i < 5 && !exiter.seen; ++i) QTest::qWait(20);
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    ASSERT_TRUE(exiter.seen);
    EXPECT_TRUE(w->Ended());
    EXPECT_FALSE(w->Canvas().GlyphsPrepared());
    // The filter is a local object and the window outlives it.
    w->Canvas().removeEventFilter(&exiter);
}

// A panel's controls are hidden while the window is resized on the main
// display (and while the opening resizes the canvas); shown, they sit and
// read exactly as controls that were up through a resize.
TEST_F(AppTest, ControlsShownAfterHiddenResizesSitAndReadAsIfUpThroughThem) {
    FrmWeight& f = Start();
    f.State().log.Weights[1] = 171;
    f.State().log.ComputePlanSpan();
    const auto settle = [] {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    };
    // The size is checked afterwards because a window manager may refuse or adjust it; the
    // comparisons below would then be made at another size.
    const auto resizeTo = [&](QSize size) {
        w->resize(size);
        settle();
        ASSERT_EQ(w->size(), size);
    };
    // Position and font are compared together since both depend on the size of the window.
    struct Look {
        QRect geometry;
        QFont font;
        bool operator==(const Look& o) const { return geometry == o.geometry && font == o.font; }
    };
    const auto visibleControls = [&] {
        std::map<QString, Look> looks;
        for (QWidget* control : f.Canvas().findChildren<QWidget*>())
            if (control->isVisible()) looks[control->objectName()] = {control->geometry(), control->font()};
        return looks;
    };
    const QSize usual(900, 700);
    for (const auto& [menu, ok] : {std::pair{"mnuOptChange", "new_done"}, {"mnuOptEdit", "edit_done_1"},
                                   {"mnuOptWPlot", "plot_done_1"}, {"mnuOptAnal", "anal_done_1"}}) {
        // A wide, flat size and a small one, both while the controls are hidden, then back to the
        // usual size. A control that kept a place or font from one of them would stand out once
        // shown.
        resizeTo(QSize(1200, 520));
        resizeTo(QSize(640, 480));
        resizeTo(usual);
        Trigger(menu);
        settle();
        const std::map<QString, Look> shown = visibleControls();
        // At least two controls must be visible; two empty lists would also be equal.
        ASSERT_GE(shown.size(), 2u) << menu;
        // Up through a resize and back, every control is placed anew.
        resizeTo(QSize(1000, 760));
        resizeTo(usual);
        EXPECT_TRUE(visibleControls() == shown) << menu;
        QTest::mouseClick(Find<QPushButton>(ok), Qt::LeftButton);
        settle();
        ASSERT_TRUE(MainDisplayUp()) << menu;
    }
}

TEST_F(AppTest, ExitAndCloseWithCancelKeepRunningThenExitWritesTheSettings) {
    FrmWeight& f = Start();
    MakeUnsaved();
    // One answer for each attempt: Exit from the menu and closing the window are cancelled, and
    // the last Exit is answered with No.
    dialogs.answers = {IdCancel, IdCancel, IdNo};
    Trigger("mnuFileExit");
    EXPECT_FALSE(f.Ended());
    f.close();
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(f.Ended());
    EXPECT_FALSE(QFile::exists(In("weight.ini")));
    EXPECT_TRUE(quits.empty());
    Trigger("mnuFileExit");
    EXPECT_TRUE(f.Ended());
    EXPECT_EQ(quits, std::vector<int>{0});
    // With no recent files the settings hold four empty entries in quotes, each ended by "\r\n".
    EXPECT_EQ(ReadText(In("weight.ini")), "\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n");
}

TEST_F(AppTest, CancelledCloseFromAPanelLeavesThePanelUp) {
    FrmWeight& f = Start();
    f.RunCommand(CmdEdit);
    ASSERT_EQ(f.State().CurrentView, CmdEdit);
    dialogs.answers = {IdCancel};  // Edit left the log unsaved
    f.close();
    EXPECT_TRUE(f.isVisible());
    // The close was refused, so the editor must be exactly as it was, with its controls up and the
    // toolbar still hidden.
    EXPECT_EQ(f.State().CurrentView, CmdEdit);
    EXPECT_FALSE(Find("Toolbar")->isVisible());
    EXPECT_TRUE(Find("wscroll")->isVisible());
    EXPECT_EQ(dialogs.unexpected, 0);
}

TEST_F(AppTest, ClosingFromTheEditorKeepsTheWeightJustTyped) {
    FrmWeight& f = Start();
    f.RunCommand(CmdEdit);  // today (15 June 2024) is plan day 1 of the new log
    auto* wtext = Find<QLineEdit>("wtext");
    wtext->clear();
    // No Enter and no move follows, so the weight is still nothing but text in the box when the
    // window is asked to close.
    QTest::keyClicks(wtext, "171.5");
    dialogs.answers = {IdYes};
    dialogs.saveNames = {Path("typed.wyw")};
    f.close();
    EXPECT_TRUE(f.Ended());
    // Each weight is stored as "plan day,weight", and the weight belongs to day 1.
    EXPECT_NE(ReadText(In("typed.wyw")).find("\r\n1,171.5\r\n"), std::string::npos) << ReadText(In("typed.wyw"));
}

// Leaving the file information panel or the weight editor by any way
// (OK, Print, moves, a close request) never changes or drops a weight that
// the user did not change; the saved file shows it.
class KeepWeightsTest : public AppTest {
protected:
    // Opens a copy of a fixture as "plan.wyw" in the test folder.
    FrmWeight& StartWith(const char* fixture) {
        FrmWeight& f = Start();
        // The fixture's text is kept to compare with later, and the program works on a copy, so
        // saving does not touch the fixture itself.
        original = ReadText(PONDREL_FIXTURES "/" + QString(fixture));
        EXPECT_TRUE(QFile::copy(PONDREL_FIXTURES "/" + QString(fixture), In("plan.wyw")));
        dialogs.openNames = {Path("plan.wyw")};
        Trigger("mnuFileOpen");
        EXPECT_EQ(Caption(), "Pondrel, Current File: PLAN");
        f.Canvas().SetTap(&tap);
        return f;
    }
    // The recorder is a member of this class and is destroyed before the window, which belongs to
    // the base class; it must be detached first.
    void TearDown() override {
        if (w) w->Canvas().SetTap(nullptr);
    }
    void Keys(const char* control, Qt::Key key, int times = 1) {
        for (int i = 0; i < times; ++i) QTest::keyClick(Find(control), key);
    }
    void ClickLabel(int index) {
        QTest::mouseClick(Find(QString("nlabel_%1").arg(index).toUtf8().constData()), Qt::LeftButton);
    }
    std::string Saved() const { return ReadText(In("plan.wyw")); }

    std::string original;
    RecordingCanvas tap;
};

// Start: 1 Jun 2024 at 165, goal: 1 Aug 2024 at 160 (62 days); weights on
// 8 Jun, 20 Jun and 1 Aug.
constexpr const char* kMovesFixture = "file_info_start_moves.wyw";

struct InfoCloseCase {
    const char* name;
    int command;
    int label;  // the value clicked first; -1 keeps the panel's own field
    Qt::Key key;
    int presses;
    const char* newName;  // the name Save As is given; nullptr: saved as plan.wyw
    const char* expected;
};

void PrintTo(const InfoCloseCase& c, std::ostream* os) { *os << c.name; }

// Closes the window straight from the file information panel. The values set there must be taken
// over before the save question, just as its OK button would do.
class InfoCloseTest : public KeepWeightsTest, public ::testing::WithParamInterface<InfoCloseCase> {};

TEST_P(InfoCloseTest, CloseEndsThePanelAsItsOkWouldBeforeSaving) {
    const InfoCloseCase& c = GetParam();
    FrmWeight& f = StartWith(kMovesFixture);
    f.RunCommand(c.command);
    ASSERT_TRUE(Find("new_done")->isVisible());
    if (c.label >= 0) ClickLabel(c.label);
    // In the first case seven presses move the start from 1 Jun to 8 Jun. Weights are stored by
    // plan day, so each day number drops by seven to stay on its date: 8, 20 and 62 become 1, 13
    // and 55.
    Keys("nscroll", c.key, c.presses);
    dialogs.answers = {IdYes};
    if (c.newName) dialogs.saveNames = {Path(c.newName)};
    f.close();
    ASSERT_TRUE(f.Ended());
    // The question about saving is the only box; a check of the panel that failed would have
    // stopped the close instead.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, "Exit Pondrel");
    // The file holds the profile, start date, start weight, goal date, goal weight and number of
    // weights, then one "day,weight" line for each.
    EXPECT_EQ(ReadText(In(c.newName ? c.newName : "plan.wyw")), c.expected);
    if (c.newName) {
        // Saving the new plan under another name must leave the opened file untouched.
        EXPECT_EQ(Saved(), original);
    }
}

INSTANTIATE_TEST_SUITE_P(
    FileInfo, InfoCloseTest,
    ::testing::Values(
        // Each weight stays on its date: 8 Jun is the new day 1.
        InfoCloseCase{"StartAWeekLater", CmdChangeInfo, 1, Qt::Key_Right, 7, nullptr,
                      "0,1,5,6,30\r\n6,8,2024\r\n165\r\n8,1,2024\r\n160\r\n"
                      "3\r\n1,170.5\r\n13,168.25\r\n55,160.75\r\n"},
        // A new plan carries none of the old file's weights.
        InfoCloseCase{"NewFromAFileWithWeights", CmdNew, -1, Qt::Key_Right, 0, "fresh.wyw",
                      "0,1,5,6,30\r\n6,15,2024\r\n165\r\n6,15,2025\r\n160\r\n0\r\n"}),
    [](const ::testing::TestParamInfo<InfoCloseCase>& p) { return std::string(p.param.name); });

struct FailedCloseCase {
    const char* name;
    int label;       // -1: the goal weight, where Change File Info starts
    Qt::Key key;     // the change that fails the check
    const char* message;
    const char* ok;  // the message box's own button
    int fixPresses;  // Right presses after the box is closed
    const char* expected;
};

void PrintTo(const FailedCloseCase& c, std::ostream* os) { *os << c.name; }

class FailedCloseTest : public KeepWeightsTest,
                        public ::testing::WithParamInterface<FailedCloseCase> {};

// A close request runs the same checks as the panel's OK button. If one fails, the message is
// shown in the panel, the window stays and nothing is saved; once the value has been put right,
// closing works.
TEST_P(FailedCloseTest, FailedCheckStopsTheCloseWithThePanelUp) {
    const FailedCloseCase& c = GetParam();
    FrmWeight& f = StartWith(kMovesFixture);
    Trigger("mnuOptChange");
    if (c.label >= 0) ClickLabel(c.label);
    Keys("nscroll", c.key);
    // Forgets what was drawn so far, so that the text looked for below must come from the refused
    // close.
    tap.Clear();
    for (int attempt = 0; attempt < 2; ++attempt) {  // the second with the message up
        SCOPED_TRACE(attempt);
        f.close();
        QApplication::processEvents();
        EXPECT_FALSE(f.Ended());
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(dialogs.messages.empty());  // no save question
        EXPECT_EQ(f.State().CurrentView, CmdChangeInfo);
        EXPECT_FALSE(Find("Toolbar")->isVisible());
        EXPECT_TRUE(Find("new_done")->isVisible());
        // The panel's OK stays visible but disabled while the message is up; the message has to be
        // dismissed with its own button first.
        EXPECT_FALSE(Find("new_done")->isEnabled());
        EXPECT_TRUE(Find(c.ok)->isVisible());
        EXPECT_NE(tap.FindText(c.message), nullptr);
        EXPECT_EQ(Saved(), original);
    }
    QTest::mouseClick(Find<QPushButton>(c.ok), Qt::LeftButton);
    // The wrong goal year takes one press to correct. The other case takes none, because the panel
    // has already put in its suggestion: 61 days at two pounds a week allow 17.4 pounds, so 165 -
    // 17 = 148.
    Keys("nscroll", Qt::Key_Right, c.fixPresses);
    dialogs.answers = {IdYes};
    f.close();
    EXPECT_TRUE(f.Ended());
    EXPECT_EQ(Saved(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    FileInfo, FailedCloseTest,
    ::testing::Values(
        // The goal year a year back, then forward again: the plan as it was.
        FailedCloseCase{"GoalBeforeStart", 6, Qt::Key_Left, "Goal date is", "cdate_ok", 1,
                        "0,1,5,6,30\r\n6,1,2024\r\n165\r\n8,1,2024\r\n160\r\n"
                        "3\r\n8,170.5\r\n20,168.25\r\n62,160.75\r\n"},
        // Goal weight 0 over 61 days: the suggestion (165 - 17) is saved.
        FailedCloseCase{"MoreThanTwoPoundsAWeek", -1, Qt::Key_Home, "pounds per week.",
                        "crate_ok", 0,
                        "0,1,5,6,30\r\n6,1,2024\r\n165\r\n8,1,2024\r\n148\r\n"
                        "3\r\n8,170.5\r\n20,168.25\r\n62,160.75\r\n"}),
    [](const ::testing::TestParamInfo<FailedCloseCase>& p) { return std::string(p.param.name); });

// Plan 10 Jun to 10 Dec 2024; 150.25 on 14 Jun, 139.75 on 15 Jun (today),
// 148.05 on 18 Jun.
constexpr const char* kTwoDecimalsFixture = "editor_two_decimal_weights.wyw";

// The box shows one decimal while the log may hold two. Writing the shown text back on every move
// would turn 139.75 into 139.8, so a day that was merely visited must keep its stored value.
TEST_F(KeepWeightsTest, EditorStoresOnlyTheTextTheUserChanged) {
    FrmWeight& f = StartWith(kTwoDecimalsFixture);
    Trigger("mnuOptEdit");
    auto* wtext = Find<QLineEdit>("wtext");
    EXPECT_EQ(wtext->text(), "139.8");  // today, shown to one decimal
    dialogs.answers = {IdOk};           // the printer is ready
    QTest::mouseClick(Find<QPushButton>("edit_done_0"), Qt::LeftButton);
    EXPECT_EQ(printer.jobs.size(), 1u);

    Keys("wtext", Qt::Key_Up);
    EXPECT_EQ(wtext->text(), "150.3");
    Keys("wtext", Qt::Key_Up);
    // From 13 Jun three steps down lead over 14 and 15 Jun to 16 Jun, which has no weight yet.
    Keys("wtext", Qt::Key_Down, 3);  // back past 14 and 15 Jun to 16 Jun
    EXPECT_EQ(wtext->text(), "");
    QTest::keyClicks(wtext, "99.99");
    Keys("wtext", Qt::Key_Down);
    // Coming back shows 99.99 rounded to 100. Leaving the day again with PageDown must not store
    // that 100; the file below still has 99.99.
    Keys("wtext", Qt::Key_Up);  // 16 Jun again, shown as 100
    EXPECT_EQ(wtext->text().toDouble(), 100);
    Keys("wtext", Qt::Key_PageDown);  // past 18 Jun
    dialogs.answers = {IdYes};
    f.close();
    ASSERT_TRUE(f.Ended());
    // Day 1 is 10 Jun, so 14, 15, 16 and 18 Jun are days 5, 6, 7 and 9. The three old weights keep
    // both decimals.
    EXPECT_EQ(Saved(),
              "0,1,5,6,30\r\n6,10,2024\r\n160\r\n12,10,2024\r\n150\r\n"
              "4\r\n5,150.25\r\n6,139.75\r\n7,99.99\r\n9,148.05\r\n");
}

TEST_F(KeepWeightsTest, PastedAndDroppedTextPassesTheKeyFilter) {
    FrmWeight& f = StartWith(kTwoDecimalsFixture);
    Trigger("mnuOptEdit");
    auto* wtext = Find<QLineEdit>("wtext");
    // Sends the three events a real drag produces. A drop without the enter and move before it
    // might be refused by the box for the wrong reason.
    auto drop = [wtext](const QString& text) {
        QMimeData data;
        data.setText(text);
        QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(wtext, &enter);
        QDragMoveEvent move(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(wtext, &move);
        QDropEvent event(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(wtext, &event);
    };
    QGuiApplication::clipboard()->setText("abc");
    QTest::keyClick(wtext, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(wtext->text(), "139.8");  // nothing pasted, the weight still selected
    // Text with no usable character must leave even the selection alone, so that the next key
    // typed still replaces the whole weight.
    EXPECT_EQ(wtext->selectedText(), "139.8");
    drop("abc");
    EXPECT_EQ(wtext->text(), "139.8");
    Keys("wtext", Qt::Key_Return);  // stores nothing: 139.75 stays

    // 16 Jun: the letters and the comma are dropped, five characters kept.
    QGuiApplication::clipboard()->setText("1a5b0.5,5");
    QTest::keyClick(wtext, Qt::Key_Insert, Qt::ShiftModifier);
    // "1a5b0.5,5" without letters and comma is 150.55, and the limit of five characters leaves
    // 150.5.
    EXPECT_EQ(wtext->text(), "150.5");
    Keys("wtext", Qt::Key_Return);
    drop("x1y6z0 lb");  // 17 Jun
    EXPECT_EQ(wtext->text(), "160");
    Keys("wtext", Qt::Key_Return);

    // 18 Jun: Paste from the box's own context menu, over the selected 148.1.
    QGuiApplication::clipboard()->setText("1x4y9");
    // Queued before the menu is opened, because the menu runs its own event loop and the call that
    // opens it does not return until the menu closes. The timer fires inside that loop.
    QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->actions())
            if (a->text().startsWith("&Paste")) a->trigger();
        // Ends the menu's loop, so that the event sent below can return.
        menu->close();
    });
    QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(2, 2), wtext->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(wtext, &menuEvent);
    EXPECT_EQ(wtext->text(), "149");
    Keys("wtext", Qt::Key_Return);
    dialogs.answers = {IdYes};
    f.close();
    ASSERT_TRUE(f.Ended());
    // Days 7 and 8 come from the keyboard paste and the drop, and day 9 has the pasted 149 in
    // place of 148.05. Day 6 still has 139.75, although Enter was pressed on it.
    EXPECT_EQ(Saved(),
              "0,1,5,6,30\r\n6,10,2024\r\n160\r\n12,10,2024\r\n150\r\n"
              "5\r\n5,150.25\r\n6,139.75\r\n7,150.5\r\n8,160\r\n9,149\r\n");
}

TEST_F(AppTest, FreshStartExitsWithoutAQuestion) {
    FrmWeight& f = Start();
    f.close();
    // A log that was started but not touched counts as saved, so there is nothing to ask about.
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(quits, std::vector<int>{0});
    EXPECT_FALSE(f.isVisible());
}

TEST_F(AppTest, UnwritableSettingsFileIsReportedAndTheProgramEnds) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("weight.ini"));  // a folder where the file belongs
    FrmWeight& f = Start();
    dialogs.answers = {IdOk};
    Trigger("mnuFileExit");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].text.find("weight.ini"), std::string::npos);
    // The program ends although the settings could not be written; the failure shows in the
    // message and in status 1.
    EXPECT_TRUE(f.Ended());
    EXPECT_EQ(quits, std::vector<int>{1});
}

TEST_F(AppTest, SaveUnderATypedNameWithoutExtension) {
    FrmWeight& f = Start();
    dialogs.saveNames = {Path("John")};
    Trigger("mnuFileSave");
    ASSERT_EQ(dialogs.saveSpecs.size(), 1u);
    EXPECT_EQ(dialogs.saveSpecs[0].initialName, "NEW.wyw");
    // The extension is added before writing, so the path, the title and the recent list all refer
    // to John.wyw.
    EXPECT_TRUE(QFile::exists(In("John.wyw")));
    EXPECT_EQ(f.State().doc.FilePath, Path("John.wyw"));
    EXPECT_EQ(f.State().doc.FileTitle, "John");
    EXPECT_EQ(Caption(), "Pondrel, Current File: JOHN");
    EXPECT_TRUE(f.State().doc.Saved);
    EXPECT_EQ(Action("mnuFileRecent_0")->text().toStdString(), "&1 " + Path("John.wyw"));
    EXPECT_TRUE(Action("mnuFileBar3")->isVisible());

    // Saved again: no dialog, same file.
    MakeUnsaved(190);
    Trigger("mnuFileSave");
    // The count is still one from the first save: with a path known, Save writes without asking.
    EXPECT_EQ(dialogs.saveSpecs.size(), 1u);
    EXPECT_TRUE(f.State().doc.Saved);
    EXPECT_EQ(dialogs.unexpected, 0);
}

TEST_F(AppTest, FailedWriteKeepsTheNameUnsavedAndTheOldFile) {
    FrmWeight& f = Start();
    dialogs.saveNames = {Path("good.wyw")};
    Trigger("mnuFileSaveAs");
    const std::string before = ReadText(In("good.wyw"));
    // A folder with the name of the target makes the write fail even though the path exists, which
    // covers the second kind of failure below.
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken.wyw"));

    struct Target {
        QString name;
        bool existed;
    };
    for (const Target& t : {Target{"missing-folder/x.wyw", false}, Target{"taken.wyw", true}}) {
        SCOPED_TRACE(t.name.toStdString());
        dialogs.messages.clear();
        dialogs.saveNames = {Path(t.name)};
        dialogs.answers = {IdOk};
        MakeUnsaved();
        Trigger("mnuFileSaveAs");
        ASSERT_EQ(dialogs.messages.size(), 1u);
        const std::string& text = dialogs.messages[0].text;
        EXPECT_NE(text.find(Path(t.name)), std::string::npos);
        // The message may call a file unchanged only if there was one at that path; for the
        // missing folder it must not.
        EXPECT_EQ(text.find("unchanged") != std::string::npos, t.existed);
        EXPECT_FALSE(f.State().doc.Saved);
        // The document keeps the name that failed and stays unsaved, but the name does not enter
        // the recent list, which still has its one entry from the good save.
        EXPECT_EQ(f.State().doc.FilePath, Path(t.name));
        EXPECT_EQ(f.State().recent.RecentCount, 1);
    }
    EXPECT_EQ(ReadText(In("good.wyw")), before);
}

// Each failure message: the reason once, the path once, then what to do.
TEST_F(AppTest, FailureMessagesEndEachSentenceOnceAndNameThePathOnce) {
    QFile::remove(In("table.dat"));
    Start();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
              "Pondrel cannot start. The file " + Path("table.dat") +
                  " could not be opened: No such file or directory. Start Pondrel from its run "
                  "command, which puts the file there.");

    ASSERT_TRUE(QFile::copy(PONDREL_DATA "/table.dat", In("table.dat")));
    ASSERT_TRUE(QDir(dir.path()).mkdir("weight.ini"));
    // Drops the first message and any leftover answers, so that the indexes below start from zero.
    dialogs = {};
    FrmWeight& f = Start();
    dialogs.saveNames = {Path("missing/x.wyw")};
    // The answers go in turn to the failed save, the question before exit and the failed settings
    // file. The question is message 1, so the settings failure is message 2.
    dialogs.answers = {IdOk, IdNo, IdOk};  // the failed save left the log unsaved
    Trigger("mnuFileSaveAs");
    Trigger("mnuFileExit");
    ASSERT_EQ(dialogs.messages.size(), 3u);
    EXPECT_EQ(dialogs.messages[0].text,
              "Could not write " + Path("missing/x.wyw") +
                  ": No such file or directory. No file was written. Your data are still here; "
                  "save them under another name or in another folder.");
    EXPECT_EQ(dialogs.messages[2].text,
              "Could not write " + Path("weight.ini") +
                  ": Is a directory. The list of recent files is not kept; to keep it next time, "
                  "make sure Pondrel may write that file.");
    EXPECT_TRUE(f.Ended());
}

TEST_F(AppTest, CaptionUpperCasesEveryLetterOfTheTitle) {
    Start();
    // The accented letter takes two bytes in UTF-8, so changing the case byte by byte would leave
    // it small. The snowman has no upper case and must come through as it is.
    dialogs.saveNames = {Path("my w\u00e9ight \u2603 file.wyw")};
    Trigger("mnuFileSaveAs");
    EXPECT_EQ(w->windowTitle(), QString("Pondrel, Current File: MY W\u00c9IGHT \u2603 FILE"));
}

TEST_F(AppTest, OpeningAFifoFailsAtOnceInTheOpenErrorFlow) {
    // Opening a pipe for reading waits until someone writes to it. The test can only finish if the
    // kind of file is looked at before the open.
    ASSERT_EQ(mkfifo(Path("pipe.wyw").c_str(), 0600), 0);
    FrmWeight& f = Start();
    dialogs.openNames = {Path("pipe.wyw")};
    dialogs.answers = {IdCancel};
    Trigger("mnuFileOpen");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, "File Open Error");
    EXPECT_EQ(dialogs.messages[0].text, "The file " + Path("pipe.wyw") + " is not a regular file.");
    EXPECT_EQ(f.State().doc.FileTitle, "NEW");
}

TEST_F(AppTest, OpenReplacesTheLogOnlyWhenTheWholeFileWasRead) {
    FrmWeight& f = Start();
    MakeUnsaved(201);
    // An extension in capitals is accepted as it stands, so the file is not called Plan.WYW.wyw.
    dialogs.saveNames = {Path("Plan.WYW")};
    Trigger("mnuFileSaveAs");
    const std::string text = ReadText(In("Plan.WYW"));
    {
        QFile broken(In("Broken.wyw"));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        // A third of a valid file begins correctly and then breaks off, so a reader that filled
        // the log as it went along would have changed it by then.
        broken.write(QByteArray::fromStdString(text.substr(0, text.size() / 3)));
    }
    ASSERT_TRUE(QFile::copy(In("Plan.WYW"), In("May.Wyw")));
    MakeUnsaved(150);
    dialogs.answers = {IdNo};
    dialogs.openNames = {Path("Plan.WYW")};
    Trigger("mnuFileOpen");
    // The 201 comes from the file and replaces the unsaved 150 that was given up with No.
    EXPECT_EQ(f.State().log.StartWeight, 201);
    EXPECT_EQ(f.State().doc.FileTitle, "Plan");
    EXPECT_EQ(Caption(), "Pondrel, Current File: PLAN");
    EXPECT_TRUE(f.State().doc.Saved);

    // A broken file, and a name whose odd extension makes it look for
    // "May.Wyw.wyw": Retry reads again, Cancel changes nothing.
    for (const QString& name : {QString("Broken.wyw"), QString("May.Wyw")}) {
        SCOPED_TRACE(name.toStdString());
        // A value found in none of the files; if any part of a failed open reached the log, it
        // would be overwritten.
        f.State().log.StartWeight = 177;
        dialogs.messages.clear();
        dialogs.openNames = {Path(name)};
        dialogs.answers = {IdRetry, IdCancel};
        Trigger("mnuFileOpen");
        // One message for the first attempt and one for the retry, which fails in the same way.
        ASSERT_EQ(dialogs.messages.size(), 2u);
        EXPECT_EQ(dialogs.messages[0].title, "File Open Error");
        EXPECT_EQ(dialogs.messages[0].code, MbRetryCancelStop);
        EXPECT_FALSE(dialogs.messages[0].text.empty());
        EXPECT_EQ(f.State().log.StartWeight, 177);
        EXPECT_EQ(f.State().doc.FileTitle, "Plan");
        EXPECT_EQ(f.State().doc.FilePath, Path("Plan.WYW"));
        EXPECT_EQ(Caption(), "Pondrel, Current File: PLAN");
    }
    // Opening Plan.WYW again did not add a second entry, and neither did the two files that
    // failed.
    EXPECT_EQ(f.State().recent.RecentCount, 1);
}

TEST_F(AppTest, MissingRecentEntryThenCancelChangesNothing) {
    QFile ini(In("weight.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The first path is in quotes and the second is not; both forms must be understood when the
    // settings are read.
    ini.write(QByteArray::fromStdString("\"" + Path("Gone.wyw") + "\"\r\n" + Path("Here.wyw") +
                                        "\r\n\r\n\r\n"));
    ini.close();
    FrmWeight& f = Start();
    EXPECT_EQ(FileMenu(), (std::vector<std::string>{
                              "&New Weight File", "&Open Weight File", "-", "&Save Weight File",
                              "Save Weight File &As", "-", "&1 " + Path("Gone.wyw"),
                              "&2 " + Path("Here.wyw"), "-", "E&xit"}));
    MakeUnsaved(166);
    dialogs.answers = {IdNo, IdCancel};
    Trigger("mnuFileRecent_0");
    // An entry from the recent list is opened directly, without the file dialog.
    EXPECT_TRUE(dialogs.openSpecs.empty());
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].title, "File Open Error");
    EXPECT_EQ(f.State().log.StartWeight, 166);
    EXPECT_FALSE(f.State().doc.Saved);
    EXPECT_EQ(Caption(), "Pondrel, Current File: NEW");
    // The missing file stays in the list, as it may be there again later, for instance on a drive
    // that was not connected.
    EXPECT_EQ(f.State().recent.RecentFile[0], Path("Gone.wyw"));

    // Cancel in the save question drops the recent request: the next Open asks.
    dialogs.answers = {IdCancel};
    Trigger("mnuFileRecent_1");
    // If the flag survived the cancelled question, the next Open would go for the recent file
    // instead of showing the dialog.
    EXPECT_FALSE(f.State().OpenRecent);
    Trigger("mnuFileOpen");  // answers Cancel (unscripted) to the question again
    dialogs.answers = {IdNo};
    dialogs.openNames = {std::nullopt};
    Trigger("mnuFileOpen");
    EXPECT_EQ(dialogs.openSpecs.size(), 1u);
}

TEST_F(AppTest, RecentMenuKeepsTheMostRecentFirstAcrossRuns) {
    FrmWeight& f = Start();
    auto saveAs = [&](const char* name) {
        dialogs.saveNames = {Path(name)};
        Trigger("mnuFileSaveAs");
    };
    for (const char* name : {"a.wyw", "b.wyw", "c.wyw", "d.wyw", "e.wyw"}) saveAs(name);
    auto recent = [&] {
        std::vector<std::string> items;
        // The recent entries are those numbered &1 to &4; the other items of the menu also begin
        // with "&", so the digit decides.
        for (const std::string& s : FileMenu())
            if (s.rfind("&", 0) == 0 && s[1] >= '1' && s[1] <= '4') items.push_back(s);
        return items;
    };
    auto expect = [&](std::vector<const char*> names) {
        std::vector<std::string> want;
        for (size_t i = 0; i < names.size(); ++i)
            want.push_back("&" + std::to_string(i + 1) + " " + Path(names[i]));
        EXPECT_EQ(recent(), want);
    };
    // Five files were saved and four places exist, so a.wyw has dropped out.
    expect({"e.wyw", "d.wyw", "c.wyw", "b.wyw"});  // the fifth drops the oldest
    dialogs.answers = {};
    // Index 2 is the third entry. It moves to the top, those before it move down one place, and
    // b.wyw behind it stays.
    Trigger("mnuFileRecent_2");                     // c moves to the top
    EXPECT_EQ(f.State().doc.FileTitle, "c");
    expect({"c.wyw", "e.wyw", "d.wyw", "b.wyw"});
    Trigger("mnuFileSave");                         // first entry saved again
    expect({"c.wyw", "e.wyw", "d.wyw", "b.wyw"});
    saveAs("C.wyw");                                // another case is another file
    expect({"C.wyw", "c.wyw", "e.wyw", "d.wyw"});

    Trigger("mnuFileExit");
    // The first window is gone before the second starts, so the list can only have come from the
    // settings file.
    w.reset();
    Start();
    expect({"C.wyw", "c.wyw", "e.wyw", "d.wyw"});
}

TEST_F(AppTest, RepaintRuleAndResize) {
    FrmWeight& f = Start();
    RecordingCanvas tap;
    f.Canvas().SetTap(&tap);
    // At 0 the next repaint request is swallowed and sets the value back to 1, so the one after it
    // draws again.
    f.State().PaintReady = 0;
    f.Canvas().RequestPaint();
    QApplication::processEvents();
    EXPECT_TRUE(tap.ops.empty());        // one request dropped
    EXPECT_EQ(f.State().PaintReady, 1);
    f.Canvas().RequestPaint();
    QApplication::processEvents();
    // On the main display a paint is a single filled box that clears the picture.
    ASSERT_EQ(tap.ops.size(), 1u);
    EXPECT_EQ(tap.ops[0].kind, testing::CanvasOp::FillBox);
    EXPECT_EQ(tap.ops[0].x1, 110);
    EXPECT_EQ(tap.ops[0].y1, -2);
    EXPECT_EQ(tap.ops[0].x2, 642);
    EXPECT_EQ(tap.ops[0].y2, 380);

    tap.ops.clear();
    f.State().PaintReady = 0;  // a resize is never swallowed
    f.showNormal();
    f.resize(700, 500);
    QApplication::processEvents();
    EXPECT_FALSE(tap.ops.empty());
    EXPECT_EQ(f.State().PaintReady, 1);
    f.Canvas().SetTap(nullptr);
}

TEST_F(AppTest, RestoredFromMaximisedTheWindowFitsTheScreen) {
    FrmWeight& f = Start();
    const QRect avail = f.screen()->availableGeometry();
    f.showNormal();
    // Larger than the screen on every side, so restoring it unchanged would leave the title bar
    // out of reach.
    f.setGeometry(avail.adjusted(-20, -30, 40, 50));  // the restore size a frame would overflow
    QApplication::processEvents();
    f.showMaximized();
    QApplication::processEvents();
    f.showNormal();
    // The window system may move the window a little later, so its frame is looked at for up to a
    // second.
    for (int i = 0; i < 100 && !avail.contains(f.frameGeometry()); ++i) QTest::qWait(10);
    EXPECT_TRUE(avail.contains(f.frameGeometry())) << f.frameGeometry().x() << "," << f.frameGeometry().y()
                                                   << " " << f.frameGeometry().width() << "x"
                                                   << f.frameGeometry().height();
}

TEST_F(AppTest, AboutBoxAndHelp) {
    FrmWeight& f = Start();
    FrmAbout& about = f.About();
    EXPECT_EQ(about.windowTitle(), "About Pondrel");
    EXPECT_EQ(about.size(), QSize(387, 264));
    for (const char* name : {"SSPanel1", "Image1", "Shape1", "Text1", "Text2", "Command1"})
        EXPECT_NE(about.findChild<QWidget*>(name), nullptr) << name;
    // The version is the project's, as --version prints it, and fits the box.
    auto* notice = about.findChild<QPlainTextEdit*>("Text2");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->toPlainText().contains("version " PONDREL_VERSION));
    about.show();
    QApplication::processEvents();
    // A scroll range of zero means that the whole text fits without scrolling.
    EXPECT_FALSE(notice->verticalScrollBar()->maximum() > 0) << "the notice overflows its box";
    about.hide();
    const QFont banner = about.findChild<QWidget*>("SSPanel1_caption")->font();
    EXPECT_TRUE(banner.italic());
    EXPECT_FALSE(banner.bold());
    EXPECT_EQ(banner.pointSizeF(), 48);
    const QFont text1 = about.findChild<QWidget*>("Text1")->font();
    EXPECT_EQ(text1.pointSizeF(), 15.75);
    EXPECT_TRUE(text1.bold());

    // Centred on the screen, frame and all, the first time as every time.
    const QPoint screenCentre = f.screen()->geometry().center();
    std::vector<QPoint> centres;
    for (int showing = 0; showing < 2; ++showing) {
        // Set up before the command, which does not return until the box is closed. The timer
        // fires while the box is up, notes its place and clicks its button.
        QTimer::singleShot(50, &about, [&] {
            EXPECT_TRUE(about.isVisible());
            centres.push_back(about.frameGeometry().center());
            QTest::mouseClick(about.findChild<QPushButton*>("Command1"), Qt::LeftButton);
        });
        Trigger("mnuHelpAbout");
        EXPECT_FALSE(about.isVisible());
    }
    ASSERT_EQ(centres.size(), 2u);
    for (const QPoint& c : centres) {
        // One pixel is allowed because the centre of an even width or height falls between two
        // pixels.
        EXPECT_LE(std::abs(c.x() - screenCentre.x()), 1) << c.x();
        EXPECT_LE(std::abs(c.y() - screenCentre.y()), 1) << c.y();
    }

    HelpWindow window;
    window.ShowContents(Path("weight.hlp"));  // not there: said so in the window
    EXPECT_TRUE(window.Window().isVisible());
    EXPECT_EQ(window.Window().windowTitle(), "Pondrel Help");
    EXPECT_TRUE(window.Browser().toPlainText().contains("weight.hlp"));
    window.ShowContents(PONDREL_DATA "/weight.hlp");
    EXPECT_TRUE(window.Browser().toPlainText().contains("Weight Plot"));
}

// The first Open or Save As of a run starts in the user's documents folder
// (the home folder when there is none), later ones in the folder of the last
// file opened or saved.
TEST_F(AppTest, FileDialogsStartInDocumentsThenWhereTheLastFileWas) {
    ASSERT_TRUE(QDir(dir.path()).mkpath("config") && QDir(dir.path()).mkpath("Docs") &&
                QDir(dir.path()).mkpath("plans"));
    // Writes the file in which the desktop keeps the user's folders; Qt reads the documents folder
    // from there.
    auto documentsAre = [&](const QString& folder) {
        QFile dirs(In("config/user-dirs.dirs"));
        ASSERT_TRUE(dirs.open(QIODevice::WriteOnly | QIODevice::Truncate));
        dirs.write(("XDG_DOCUMENTS_DIR=\"" + folder + "\"\n").toUtf8());
    };
    // Points the program to the test's own configuration and puts the old value back at the end,
    // whichever way the test is left. A variable that was not set is removed again rather than
    // left empty.
    struct ConfigHome {  // the user's folders are read from here during the test
        const bool had = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        const QByteArray old = qgetenv("XDG_CONFIG_HOME");
        explicit ConfigHome(const QString& folder) { qputenv("XDG_CONFIG_HOME", folder.toUtf8()); }
        ~ConfigHome() { had ? qputenv("XDG_CONFIG_HOME", old) : qunsetenv("XDG_CONFIG_HOME"); }
    } configHome(In("config"));
    documentsAre(In("Docs"));

    FrmWeight& f = Start();
    dialogs.openNames = {std::nullopt};
    Trigger("mnuFileOpen");
    dialogs.saveNames = {std::nullopt};
    Trigger("mnuFileSaveAs");
    ASSERT_EQ(dialogs.openSpecs.size(), 1u);
    ASSERT_EQ(dialogs.saveSpecs.size(), 1u);
    EXPECT_EQ(dialogs.openSpecs[0].folder, Path("Docs"));
    // The cancelled Open has chosen no file, so Save As still starts in the documents folder.
    EXPECT_EQ(dialogs.saveSpecs[0].folder, Path("Docs"));

    dialogs.saveNames = {Path("plans/may.wyw")};
    Trigger("mnuFileSaveAs");
    dialogs.openNames = {std::nullopt};
    Trigger("mnuFileOpen");
    EXPECT_EQ(dialogs.openSpecs.back().folder, Path("plans"));

    // A file opened without the dialog (recent list, command line) counts too.
    f.OpenNamedFile(Path("plans/may.wyw"));
    ASSERT_TRUE(QFile::copy(In("plans/may.wyw"), In("june.wyw")));
    // The last file opened was june.wyw in the test folder itself, so that folder now replaces
    // "plans".
    f.OpenNamedFile(Path("june.wyw"));
    dialogs.saveNames = {std::nullopt};
    Trigger("mnuFileSaveAs");
    EXPECT_EQ(dialogs.saveSpecs.back().folder, dir.path().toStdString());

    // A run with no documents folder starts in the home folder.
    documentsAre(In("no-such-folder"));
    // A new run does not remember the folder of the last one and looks for the documents folder
    // again.
    Start();
    dialogs.openNames = {std::nullopt};
    Trigger("mnuFileOpen");
    EXPECT_EQ(dialogs.openSpecs.back().folder, QDir::homePath().toStdString());
    EXPECT_EQ(dialogs.unexpected, 0);
}

// The help window as a reader uses it: a link in the contents leads to its
// section; Back, Forward and Contents by button and by key; Escape closes.
TEST(HelpWindowTest, LinksBackForwardContentsAndEscape) {
    HelpWindow help;
    help.ShowContents(PONDREL_DATA "/weight.hlp");
    QWidget& window = help.Window();
    QTextBrowser& browser = help.Browser();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto enabled = [&](const char* name) { return window.findChild<QAction*>(name)->isEnabled(); };
    // The section is the part of the address after "#"; it is empty while the contents are shown.
    auto section = [&] { return browser.source().fragment().toStdString(); };
    auto top = [&] { return browser.verticalScrollBar()->value(); };
    EXPECT_FALSE(enabled("helpBack"));
    EXPECT_FALSE(enabled("helpForward"));

    // Click the contents entry "Keys", as a reader would.
    QTextCursor link = browser.document()->find("Keys");
    ASSERT_FALSE(link.isNull());
    // Puts the cursor behind the first letter, so that the point worked out from it lies within
    // the link and not at its edge.
    link.setPosition(link.selectionStart() + 1);
    const QPoint at = browser.cursorRect(link).center();
    // The click goes to the viewport, the inner widget that receives the mouse events of a
    // scrolling view.
    QTest::mouseClick(browser.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(section(), "keys");
    EXPECT_GT(top(), 0);
    EXPECT_TRUE(enabled("helpBack"));

    QTest::keyClick(&browser, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(section(), "");
    EXPECT_EQ(top(), 0);
    EXPECT_TRUE(enabled("helpForward"));
    QTest::keyClick(&browser, Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(section(), "keys");
    QTest::keyClick(&browser, Qt::Key_Home, Qt::AltModifier);
    EXPECT_EQ(section(), "");
    EXPECT_EQ(top(), 0);
    // Going to the contents by key was a step of its own, so Back leads to the section shown
    // before it.
    QTest::mouseClick(window.findChild<QToolButton*>("helpBackButton"), Qt::LeftButton);
    EXPECT_EQ(section(), "keys");
    QTest::mouseClick(window.findChild<QToolButton*>("helpContentsButton"), Qt::LeftButton);
    EXPECT_EQ(top(), 0);

    QTest::keyClick(&browser, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());

    // Shown again after a missing file, the help file is shown afresh.
    help.ShowContents("/no/such/folder/weight.hlp");
    EXPECT_TRUE(browser.toPlainText().contains("could not be opened"));
    // The history is emptied along with the failed file, so Back cannot lead to pages of the file
    // shown earlier.
    EXPECT_FALSE(enabled("helpBack"));
    help.ShowContents(PONDREL_DATA "/weight.hlp");
    EXPECT_TRUE(browser.toPlainText().contains("Weight Plot"));
    EXPECT_TRUE(window.isVisible());
}

// `pondrel FILE`: the file named on the command line is opened once the
// window is up, as Open does; a bad path gives the File Open Error.
TEST_F(AppTest, CommandLineFileOpensAtStart) {
    WeightLog plan = NewWeightLog(6, 15, 2024);
    plan.StartWeight = 201;
    ASSERT_TRUE(WriteWeightFile(Path("May.wyw"), plan).ok);
    const CommandLine line = ParseCommandLine({"pondrel", In("May.wyw")});
    ASSERT_FALSE(line.exitNow);
    FrmWeight& f = Start(line.file.value_or(""));
    // The file is opened from the event loop after the window is up, not while it is being built.
    QApplication::processEvents();
    EXPECT_EQ(Caption(), "Pondrel, Current File: MAY");
    EXPECT_EQ(f.State().log.StartWeight, 201);
    EXPECT_TRUE(f.State().doc.Saved);
    EXPECT_EQ(f.State().recent.RecentFile[0], Path("May.wyw"));
    EXPECT_TRUE(dialogs.messages.empty());
    // The path was given, so the file dialog must not appear.
    EXPECT_TRUE(dialogs.openSpecs.empty());
    EXPECT_TRUE(MainDisplayUp());
}

TEST_F(AppTest, CommandLineBadPathGivesFileOpenErrorAndStartsAsNew) {
    const CommandLine line = ParseCommandLine({"pondrel", In("Gone.wyw")});
    // The first open fails and is tried again, the second is given up; hence two messages.
    dialogs.answers = {IdRetry, IdCancel};
    FrmWeight& f = Start(line.file.value_or(""));
    QApplication::processEvents();
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].title, "File Open Error");
    EXPECT_EQ(dialogs.messages[0].code, MbRetryCancelStop);
    EXPECT_NE(dialogs.messages[0].text.find("Gone.wyw"), std::string::npos);
    EXPECT_EQ(Caption(), "Pondrel, Current File: NEW");
    EXPECT_EQ(f.State().doc.FileTitle, "NEW");
    // A file that could not be opened leaves a fresh log, which counts as saved and could be
    // closed without a question.
    EXPECT_TRUE(f.State().doc.Saved);
    EXPECT_EQ(f.State().recent.RecentCount, 0);
    EXPECT_TRUE(MainDisplayUp());
    EXPECT_EQ(dialogs.unexpected, 0);
}

TEST_F(AppTest, CommandLineWithoutFileChangesNothing) {
    const CommandLine line = ParseCommandLine({"pondrel"});
    EXPECT_FALSE(line.exitNow);
    EXPECT_FALSE(line.file.has_value());
    FrmWeight& f = Start(line.file.value_or(""));
    QApplication::processEvents();
    EXPECT_EQ(Caption(), "Pondrel, Current File: NEW");
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(dialogs.openSpecs.empty());
    EXPECT_EQ(f.State().recent.RecentCount, 0);
}

TEST(CommandLineTest, HelpVersionMistakesAndRelativePaths) {
    const CommandLine version = ParseCommandLine({"pondrel", "--version"});
    EXPECT_TRUE(version.exitNow);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "Pondrel " PONDREL_VERSION "\n");

    const CommandLine help = ParseCommandLine({"pondrel", "--help"});
    EXPECT_TRUE(help.exitNow);
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("[file.wyw]"), std::string::npos);
    EXPECT_NE(help.out.find("--version"), std::string::npos);

    // An unknown option and a second file are both mistakes: status 2, nothing on the normal
    // output and a hint to --help among the errors.
    for (const QStringList& wrong : {QStringList{"pondrel", "--frobnicate"},
                                     QStringList{"pondrel", "a.wyw", "b.wyw"}}) {
        const CommandLine r = ParseCommandLine(wrong);
        EXPECT_TRUE(r.exitNow) << wrong.join(' ').toStdString();
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.out.empty());
        EXPECT_NE(r.err.find("pondrel --help"), std::string::npos) << r.err;
    }

    const CommandLine relative = ParseCommandLine({"pondrel", "plans/a.wyw"});
    // The path is made absolute from the current folder, so it names the same file wherever it is
    // used later.
    EXPECT_EQ(relative.file, QDir::current().absoluteFilePath("plans/a.wyw").toStdString());

    // Only help and version are answered before a display is opened.
    auto infoOnly = [](std::vector<std::string> args) {
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        return AsksForInfoOnly(static_cast<int>(argv.size()), argv.data());
    };
    EXPECT_TRUE(infoOnly({"pondrel", "-v"}));
    EXPECT_TRUE(infoOnly({"pondrel", "plan.wyw", "--help"}));
    EXPECT_FALSE(infoOnly({"pondrel", "plan.wyw"}));
    // After "--" everything is a file name, so this asks to open a file called "--help".
    EXPECT_FALSE(infoOnly({"pondrel", "--", "--help"}));
}

TEST(FileNames, OpenAndSaveNames) {
    struct Case {
        std::string chosen, path, title;
    };
    // Extensions written wholly in small or wholly in capital letters are accepted; a mixed one
    // such as .Wyw counts as part of the name and gets .wyw added. A dot in a folder name, as in
    // b.c, is no extension.
    for (const Case& c : std::vector<Case>{{"/a/MAY.WYW", "/a/MAY.WYW", "MAY"},
                                           {"/a/may.wyw", "/a/may.wyw", "may"},
                                           {"/a/MAY.Wyw", "/a/MAY.Wyw.wyw", "MAY.Wyw"},
                                           {"/a/b.c/plan", "/a/b.c/plan.wyw", "plan"},
                                           {"plan.wyw", "plan.wyw", "plan"}}) {
        const OpenTarget t = OpenNameHandling(c.chosen);
        EXPECT_EQ(t.path, c.path) << c.chosen;
        EXPECT_EQ(t.title, c.title) << c.chosen;
    }
    EXPECT_EQ(SavedTitle("/diet/DIET.TXT"), "DIET");
    EXPECT_EQ(WithDefaultExtension("/diet.d/JOHN"), "/diet.d/JOHN.wyw");
    // When saving, any extension the user typed is kept, unlike opening, which insists on .wyw.
    EXPECT_EQ(WithDefaultExtension("/diet/JOHN.TXT"), "/diet/JOHN.TXT");
}

}  // namespace
}  // namespace pondrel
