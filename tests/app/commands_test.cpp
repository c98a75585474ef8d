// Commands as a user gives them: shortcuts, menus, the toolbar and its tips.
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QWindow>

#include "app_window_fixture.h"

namespace pondrel {
namespace {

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
    EXPECT_TRUE(QTest::qWaitFor([&] { return Find<QMenu>("mnuFile")->isVisible(); }));
    Find<QMenu>("mnuFile")->hide();

    // A panel is up: no menu, no toolbar, no shortcut.
    f.RunCommand(CmdChangeInfo);
    EXPECT_EQ(f.State().CurrentView, CmdChangeInfo);
    EXPECT_FALSE(Find("Toolbar")->isVisible());
    for (const char* m : {"mnuFile", "mnuOpt", "mnuHelp"}) EXPECT_FALSE(Find<QMenu>(m)->menuAction()->isVisible()) << m;
    EXPECT_TRUE(Find("new_done")->isVisible());
    QTest::keyClick(&f, Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(&f, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&f, Qt::Key_F1);
    QTest::keyClick(&f, Qt::Key_F, Qt::AltModifier);
    LetQueuedStepsRun();
    EXPECT_FALSE(Find<QMenu>("mnuFile")->isVisible());
    EXPECT_EQ(dialogs.openSpecs.size(), 1u);
    EXPECT_EQ(dialogs.saveSpecs.size(), 2u);
    EXPECT_EQ(help.paths.size(), 1u);

    // The panel's OK brings everything back, shortcuts included. (The
    // offscreen platform leaves the closed menu's window active, where an X
    // server's window manager gives it back: the main window is made active
    // again, as there.)
    QTest::mouseClick(Find<QPushButton>("new_done"), Qt::LeftButton);
    EXPECT_TRUE(MainDisplayUp());
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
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
    LetQueuedStepsRun();
    ASSERT_EQ(f.State().CurrentView, CmdChangeInfo);
    // Through the window, as the window system delivers them, with no turn
    // of the event loop between the keys.
    QWindow* window = f.windowHandle();
    QTest::keyClick(&f, Qt::Key_O, Qt::AltModifier);      // the panel's OK
    QTest::keyClick(window, Qt::Key_V, Qt::AltModifier);  // the View menu
    QTest::keyClick(window, Qt::Key_E);                   // Edit Weight File
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.State().CurrentView == CmdEdit && Find("wtext")->isVisible(); }))
        << "view " << f.State().CurrentView;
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
    EXPECT_EQ(f.Timer1().interval(), 1000);  // a second on the button
    EXPECT_EQ(f.TipPending(), 4);
    EXPECT_FALSE(tip->isVisible());
    // The timer's own signal, as its second ends: the tip shows.
    ASSERT_TRUE(QMetaObject::invokeMethod(&f.Timer1(), "timeout", Qt::DirectConnection));
    ASSERT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->text(), "Weight Plot");
    EXPECT_EQ(f.TipShown(), 4);
    EXPECT_FALSE(f.Timer1().isActive());
    EXPECT_NEAR(tip->x(), button->mapTo(&f.Canvas(), QPoint(0, 0)).x(), 2);
    EXPECT_GE(tip->y(), Find("Toolbar")->geometry().bottom());
    EXPECT_LE(tip->y(), Find("Toolbar")->geometry().bottom() + 6);

    MoveOver(&f.Canvas(), {300, 300});
    // Moving on over the button does not put the tip off: the timer runs on
    // from the entry, it is not started again.
    MoveOver(button);
    const int left = f.Timer1().remainingTime();
    QTest::qWait(20);
    MoveOver(button, {10, 12});
    MoveOver(button, {12, 14});
    EXPECT_LT(f.Timer1().remainingTime(), left - 10);
    f.Timer1_Tick();
    ASSERT_TRUE(tip->isVisible());

    MoveOver(button);  // the same button again: the tip stays, no new timer
    EXPECT_TRUE(tip->isVisible());
    EXPECT_FALSE(f.Timer1().isActive());

    // On to the next button and back before the tick: no tip of the other one.
    MoveOver(Find("cmdTool_5"));
    MoveOver(button);
    f.Timer1_Tick();
    EXPECT_FALSE(tip->isVisible() && tip->text() == "Goal Plot");

    MoveOver(&f.Canvas(), {300, 300});
    EXPECT_FALSE(tip->isVisible());
    EXPECT_EQ(f.TipShown(), -1);

    // Another button, then the bare toolbar before the tick: no tip at all.
    MoveOver(Find("cmdTool_7"));
    f.Timer1_Tick();
    EXPECT_EQ(tip->text(), "Help!");
    MoveOver(Find("Toolbar"), {470, 20});
    EXPECT_FALSE(tip->isVisible());
    MoveOver(Find("cmdTool_0"));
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

}  // namespace
}  // namespace pondrel
