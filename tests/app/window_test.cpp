// The window at start-up, its paints and size, the About box and the help window.
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>

#include "app_window_fixture.h"
#include "app/about_box.h"
#include "recording_canvas.h"

namespace pondrel {
namespace {

using testing::RecordingCanvas;

TEST_F(AppTest, StartsOnTheMainDisplayWithNothingButToolbarAndMenus) {
    FrmWeight& f = Start();
    EXPECT_EQ(Caption(), "Pondrel, Current File: NEW");
    EXPECT_EQ(f.State().CurrentView, -1);
    // PaintReady at 1 means the next paint request is drawn; at 0 one request is dropped and the
    // value returns to 1, as RepaintRuleAndResize traces.
    EXPECT_EQ(f.State().PaintReady, 1);
    EXPECT_TRUE(f.State().doc.Saved);
    EXPECT_EQ(f.TipShown(), -1);
    EXPECT_FALSE(f.Timer1().isActive());
    EXPECT_EQ(f.State().log.StartYear, 2024);
    EXPECT_EQ(f.State().log.GoalYear, 2025);
    EXPECT_TRUE(MainDisplayUp());
    // Every window shows the application's icon, the drawn scale.
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    // QIcon has no equality operator, so the cache keys are compared: equal keys mean both windows
    // share the application's icon data and do not merely hold a similar picture.
    EXPECT_EQ(f.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    EXPECT_EQ(f.About().windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    const QImage icon = QApplication::windowIcon().pixmap(48, 48).toImage();
    EXPECT_EQ(icon.size(), QSize(48, 48));
    // An icon that was created but never drawn on would still have the right size; a centre pixel
    // that is not fully transparent shows that something was painted.
    EXPECT_NE(icon.pixelColor(24, 24).alpha(), 0);
    EXPECT_FALSE(f.About().isVisible());
    EXPECT_TRUE(dialogs.messages.empty());  // no weight.ini is no error

    // Every panel control exists once the main display has been painted,
    // and is hidden; only the toolbar shows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.Canvas().findChild<QWidget*>("nscroll") != nullptr; }));
    // Only the canvas's direct children are looked at, so widgets nested inside the toolbar do not
    // appear in the list. A panel control left visible would add its name and fail the comparison.
    std::vector<std::string> shown;
    for (QWidget* child : f.Canvas().findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisible()) shown.push_back(child->objectName().toStdString());
    EXPECT_EQ(shown, std::vector<std::string>{"Toolbar"});
    for (const char* control :
         {"nscroll", "new_done", "wscroll", "wtext", "hsbDate", "plot_done_1", "anal_done_1", "lblTip"})
        EXPECT_FALSE(Find(control)->isVisible()) << control;

    // The comparison covers order and separators as well as the captions. The "&" stands before
    // each item's access key, so moving it changes the key the user presses.
    EXPECT_EQ(FileMenu(), (std::vector<std::string>{"&New Weight File", "&Open Weight File", "-", "&Save Weight File",
                                                    "Save Weight File &As", "-", "E&xit"}));
    EXPECT_EQ(Find("Toolbar")->size(), QSize(478, 41));
    // Buttons 0 and 6 fit a step of 24 pixels, 8 + 6 * 24 = 152. Button 7 would then fall at 176
    // but stands at 200, one step further, which leaves a gap before it.
    EXPECT_EQ(Find("cmdTool_0")->geometry(), QRect(8, 8, 25, 25));
    EXPECT_EQ(Find("cmdTool_6")->geometry(), QRect(152, 8, 25, 25));
    EXPECT_EQ(Find("cmdTool_7")->geometry(), QRect(200, 8, 25, 25));
}

// A command that comes before the window has first painted (a file named
// on the command line, a test) finds its panel ready all the same.
TEST_F(AppTest, APanelAskedForBeforeTheFirstPaintIsThere) {
    // Built by hand and not through Start(), so that RunCommand can come between construction and
    // show(). The window goes into the fixture's w, which the checks below read.
    w = std::make_unique<FrmWeight>(AppEnvironment{dir.path().toStdString(), 6, 15, 2024, dialogs, printer, help,
                                                   [this](int s) { quits.push_back(s); }});
    w->RunCommand(CmdEdit);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    EXPECT_EQ(w->State().CurrentView, CmdEdit);
    EXPECT_TRUE(Find("wtext")->isVisible());
    EXPECT_FALSE(Find("Toolbar")->isVisible());
}

TEST_F(AppTest, MissingOrShortTableEndsTheProgramWithAMessage) {
    // The missing file is tried first, then the short one. The remove at the top of each pass is
    // needed because QFile::copy does not overwrite an existing file.
    for (bool shortFile : {false, true}) {
        SCOPED_TRACE(shortFile);
        QFile::remove(In("table.dat"));
        if (shortFile) QFile::copy(PONDREL_FIXTURES "/app_table_short.dat", In("table.dat"));
        // Messages and quit codes are reset before each start, so the counts below belong to this
        // pass alone; otherwise the second pass would find two of each.
        dialogs = {};
        quits.clear();
        Start();
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_NE(dialogs.messages[0].text.find("table.dat"), std::string::npos);
        EXPECT_NE(dialogs.messages[0].text.find(dir.path().toStdString()), std::string::npos);
        // Exactly one quit request with exit status 1: a second request, or a status of 0, fails
        // here.
        EXPECT_EQ(quits, std::vector<int>{1});
        EXPECT_TRUE(w->Ended());
    }
}

TEST_F(AppTest, RepaintRuleAndResize) {
    FrmWeight& f = Start();
    RecordingCanvas tap;
    f.Canvas().SetTap(&tap);
    // A dropped paint leaves nothing to observe on the tap, so PaintReady coming back to 1 is what
    // the test waits for. Only after that does an empty tap prove that the request was handled
    // without drawing.
    f.State().PaintReady = 0;
    f.Canvas().RequestPaint();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.State().PaintReady == 1; }));  // the request handled
    EXPECT_TRUE(tap.ops.empty());                                             // and dropped
    f.Canvas().RequestPaint();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tap.ops.empty(); }));
    // The main display's paint is a single background fill. Its box begins at y = -2, above the
    // canvas's own top edge.
    ASSERT_EQ(tap.ops.size(), 1u);
    EXPECT_EQ(tap.ops[0].kind, testing::CanvasOp::FillBox);
    EXPECT_EQ(tap.ops[0].x1, 110);
    EXPECT_EQ(tap.ops[0].y1, -2);
    EXPECT_EQ(tap.ops[0].x2, 642);
    EXPECT_EQ(tap.ops[0].y2, 380);

    tap.ops.clear();
    f.State().PaintReady = 0;  // a resize is never swallowed
    // The window is put in its normal state first, since a resize is meant for a window that is
    // not maximised.
    f.showNormal();
    f.resize(700, 500);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !tap.ops.empty(); }));
    EXPECT_EQ(f.State().PaintReady, 1);
    // The canvas was given a pointer to the local tap, and the window belongs to the fixture and
    // outlives this body, so the tap is detached before it goes out of scope.
    f.Canvas().SetTap(nullptr);
}

TEST_F(AppTest, RestoredFromMaximisedTheWindowFitsTheScreen) {
    FrmWeight& f = Start();
    const QRect avail = f.screen()->availableGeometry();
    f.showNormal();
    // The rectangle passes the available area on all four sides: 20 left, 30 above, 40 right and
    // 50 below. An area of 1920x1080 at 0,0 gives 1980x1160 at -20,-30.
    const QRect overflowing = avail.adjusted(-20, -30, 40, 50);  // the restore size a frame would overflow
    f.setGeometry(overflowing);
    // The window system may apply a geometry later than the call. It must be in place before
    // showMaximized(), because the geometry held at that moment is the one to be restored.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.geometry() == overflowing; }));
    f.showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.isMaximized(); }));
    f.showNormal();
    // frameGeometry() includes the title bar and borders, so this asks for more than a client area
    // that fits.
    EXPECT_TRUE(QTest::qWaitFor([&] { return avail.contains(f.frameGeometry()); }))
        << f.frameGeometry().x() << "," << f.frameGeometry().y() << " " << f.frameGeometry().width() << "x"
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
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    LetQueuedStepsRun();  // the notice laid out
    // A scroll bar maximum above 0 means the text is taller than its view. The figure is
    // meaningful only after layout, hence the show and the wait before it.
    EXPECT_FALSE(notice->verticalScrollBar()->maximum() > 0) << "the notice overflows its box";
    about.hide();
    const QFont banner = about.findChild<QWidget*>("SSPanel1_caption")->font();
    EXPECT_TRUE(banner.italic());
    EXPECT_FALSE(banner.bold());
    // pointSizeF() returns -1 for a font sized in pixels, so these checks also require the sizes
    // to be set in points.
    EXPECT_EQ(banner.pointSizeF(), 48);
    const QFont text1 = about.findChild<QWidget*>("Text1")->font();
    EXPECT_EQ(text1.pointSizeF(), 15.75);
    EXPECT_TRUE(text1.bold());

    // Centred on the screen, frame and all, the first time as every time.
    const QPoint screenCentre = f.screen()->geometry().center();
    std::vector<QPoint> centres;
    for (int showing = 0; showing < 2; ++showing) {
        // The timer must be set before the menu item is triggered: Trigger returns only once the
        // box has closed, so the click on Command1 has to come from inside the box's own event
        // loop. The frame is measured there too, while the box is still up.
        QTimer::singleShot(50, &about, [&] {
            EXPECT_TRUE(about.isVisible());
            centres.push_back(about.frameGeometry().center());
            QTest::mouseClick(about.findChild<QPushButton*>("Command1"), Qt::LeftButton);
        });
        Trigger("mnuHelpAbout");
        EXPECT_FALSE(about.isVisible());
    }
    // Two entries prove that the timer ran in both showings; without this check an empty list
    // would pass the loop below.
    ASSERT_EQ(centres.size(), 2u);
    for (const QPoint& c : centres) {
        // QRect::center() rounds to whole pixels, so a box and a screen of odd and even sizes can
        // differ by one pixel and still be centred.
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

// The help window as a reader uses it: a link in the contents leads to its
// section; Back, Forward and Contents by button and by key; Escape closes.
TEST(HelpWindowTest, LinksBackForwardContentsAndEscape) {
    HelpWindow help;
    help.ShowContents(PONDREL_DATA "/weight.hlp");
    QWidget& window = help.Window();
    QTextBrowser& browser = help.Browser();
    // Qt delivers a window's shortcuts only while that window is active, so the key presses below
    // depend on this wait.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto enabled = [&](const char* name) { return window.findChild<QAction*>(name)->isEnabled(); };
    // The section is the part of the page's address after "#"; an empty string stands for the
    // contents page.
    auto section = [&] { return browser.source().fragment().toStdString(); };
    auto top = [&] { return browser.verticalScrollBar()->value(); };
    EXPECT_FALSE(enabled("helpBack"));
    EXPECT_FALSE(enabled("helpForward"));

    // Click the contents entry "Keys", as a reader would.
    QTextCursor link = browser.document()->find("Keys");
    ASSERT_FALSE(link.isNull());
    // The search leaves the word selected. One character past its start, a match at 120 gives
    // position 121, between "K" and "e", so the click lands inside the link. The search ignores
    // case and takes the first match, so an earlier "keys" in the help text would be found
    // instead.
    link.setPosition(link.selectionStart() + 1);
    const QPoint at = browser.cursorRect(link).center();
    QTest::mouseClick(browser.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(section(), "keys");
    // The address alone could change without the page moving, so the scroll position is checked as
    // well.
    EXPECT_GT(top(), 0);
    EXPECT_TRUE(enabled("helpBack"));

    QTest::keyClick(&browser, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(section(), "");
    EXPECT_EQ(top(), 0);
    EXPECT_TRUE(enabled("helpForward"));
    QTest::keyClick(&browser, Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(section(), "keys");
    // Alt+Home adds a step to the history and does not go back. The history is then contents,
    // keys, contents, which is why the Back button below leads to "keys".
    QTest::keyClick(&browser, Qt::Key_Home, Qt::AltModifier);
    EXPECT_EQ(section(), "");
    EXPECT_EQ(top(), 0);
    QTest::mouseClick(window.findChild<QToolButton*>("helpBackButton"), Qt::LeftButton);
    EXPECT_EQ(section(), "keys");
    QTest::mouseClick(window.findChild<QToolButton*>("helpContentsButton"), Qt::LeftButton);
    EXPECT_EQ(top(), 0);

    // Escape hides the window without destroying it; the references to the window and its browser
    // are used again below.
    QTest::keyClick(&browser, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());

    // Shown again after a missing file, the help file is shown afresh.
    help.ShowContents("/no/such/folder/weight.hlp");
    EXPECT_TRUE(browser.toPlainText().contains("could not be opened"));
    // ShowContents starts a new history: the sections visited before the window was closed can no
    // longer be reached with Back.
    EXPECT_FALSE(enabled("helpBack"));
    help.ShowContents(PONDREL_DATA "/weight.hlp");
    EXPECT_TRUE(browser.toPlainText().contains("Weight Plot"));
    EXPECT_TRUE(window.isVisible());
}

}  // namespace
}  // namespace pondrel
