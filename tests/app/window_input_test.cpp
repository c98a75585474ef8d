// The window keeps what the user sees and types: every way the weight box
// is stored, the keys typed while a panel is up, a comma in the weight box,
// and a close request cancelled from each panel. Keys go through the window
// as the window system delivers them, to whatever has the keyboard.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>

#include "app/frm_weight.h"
#include "recording_canvas.h"
#include "recording_print_page.h"
#include "scripted_dialogs.h"

namespace pondrel {
namespace {

using testing::RecordingCanvas;
using testing::RecordingPrintTarget;
using testing::ScriptedDialogs;

struct CountingHelp : HelpViewer {
    int shown = 0;
    void ShowContents(const std::string&) override { ++shown; }
};

std::string ReadText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return f.readAll().toStdString();
}

// Plan 6 to 25 June 2024 (20 days) with 160 on day 1, 149 on day 10 (15
// June, today) and 148 on day 20; nothing on the other days.
constexpr const char* kFixture = "editor_store_paths.wyw";

class WindowInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QFile::copy(PONDREL_DATA "/table.dat", dir.filePath("table.dat")));
        original = ReadText(PONDREL_FIXTURES "/" + QString(kFixture));
        ASSERT_TRUE(QFile::copy(PONDREL_FIXTURES "/" + QString(kFixture), dir.filePath("plan.wyw")));
        w = std::make_unique<FrmWeight>(AppEnvironment{dir.path().toStdString(), 6, 15, 2024, dialogs, printer, help,
                                                       [this](int s) { quits.push_back(s); }});
        w->show();
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        dialogs.openNames = {dir.filePath("plan.wyw").toStdString()};
        Action("mnuFileOpen")->trigger();
        ASSERT_EQ(w->windowTitle(), "Pondrel, Current File: PLAN");
        w->Canvas().SetTap(&tap);
    }
    void TearDown() override {
        if (w) w->Canvas().SetTap(nullptr);
    }

    template <class T = QWidget>
    T* Find(const char* name) const {
        T* found = w->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QAction* Action(const char* name) const { return Find<QAction>(name); }

    // A key as the window system delivers it: to the widget that has the
    // keyboard, through the window's shortcuts first.
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(w->windowHandle(), key, mods);
        QApplication::processEvents();
    }
    void Type(const std::string& text) {
        for (char c : text) QTest::keyClick(w->windowHandle(), c);
        QApplication::processEvents();
    }
    // Alt pressed and let go on its own, as a user does before an access key.
    void LoneAlt() {
        QTest::keyPress(w->windowHandle(), Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(w->windowHandle(), Qt::Key_Alt, Qt::NoModifier);
        QApplication::processEvents();
    }
    // Replaces the box's text as a user does: all of it selected, then typed.
    void Retype(const std::string& text) {
        Key(Qt::Key_Home);
        Key(Qt::Key_End, Qt::ShiftModifier);
        if (text.empty()) Key(Qt::Key_Backspace);
        else Type(text);
    }
    void CloseWindow() {
        w->close();
        QApplication::processEvents();
    }
    bool MainDisplayUp() const {
        for (const char* m : {"mnuFile", "mnuOpt", "mnuHelp"})
            if (!Find<QMenu>(m)->menuAction()->isVisible()) return false;
        return w->State().CurrentView == -1 && Find("Toolbar")->isVisible();
    }
    std::string Saved() const { return ReadText(dir.filePath("plan.wyw")); }
    QLineEdit* Box() const { return Find<QLineEdit>("wtext"); }
    int SelectedDay() const { return Find<QScrollBar>("wscroll")->value(); }

    // The last text drawn into the weight cell under the box (its right edge
    // at x = 288, on the box's row).
    std::string CellUnderBox() const {
        const double top = w->Canvas().ToLogical(QPointF(Box()->geometry().topLeft())).y();
        std::string last = "<none>";
        for (const auto& op : tap.Texts())
            if (std::abs(op.y1 - top) < 0.5 && op.x2 > 280 && op.x2 < 290) last = op.text;
        return last;
    }

    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    RecordingPrintTarget printer;
    CountingHelp help;
    std::vector<int> quits;
    std::unique_ptr<FrmWeight> w;
    RecordingCanvas tap;
    std::string original;
};

// ---- every store leaves the box's reference text at what is stored ----------

// How the box is stored without the selection moving, then left.
enum class Way { MoveAndBack, Enter, Up, Print, Ok, CloseCancelled };

struct StoreCase {
    const char* name;
    Qt::Key reach;  // from today (day 10) to the day: Key_unknown stays
    int day;
    const char* typed;  // typed over the day's weight, then stored
    Way store;
    const char* back;  // the day's text as it was, typed back
    Qt::Key leave;     // the move that stores it again
};

void PrintTo(const StoreCase& c, std::ostream* os) { *os << c.name; }

class StorePathTest : public WindowInputTest, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(StorePathTest, TheTextTypedBackAfterAStoreIsStoredToo) {
    const StoreCase& c = GetParam();
    Action("mnuOptEdit")->trigger();
    QApplication::processEvents();
    if (c.reach != Qt::Key_unknown) Key(c.reach);
    ASSERT_EQ(SelectedDay(), c.day);
    const QString before = Box()->text();
    ASSERT_EQ(before.toStdString(), c.back);

    Type(c.typed);
    ASSERT_EQ(Box()->text().toStdString(), c.typed);
    tap.Clear();
    switch (c.store) {
        case Way::MoveAndBack:
            Key(Qt::Key_Down);
            Key(Qt::Key_Up);
            break;
        case Way::Enter: Key(Qt::Key_Return); break;
        case Way::Up: Key(Qt::Key_Up); break;
        case Way::Print:
            dialogs.answers = {IdCancel};  // the printer question
            Key(Qt::Key_P, Qt::AltModifier);
            break;
        case Way::Ok:
            Key(Qt::Key_O, Qt::AltModifier);
            ASSERT_TRUE(MainDisplayUp());
            Action("mnuOptEdit")->trigger();
            QApplication::processEvents();
            if (c.reach != Qt::Key_unknown) Key(c.reach);
            break;
        case Way::CloseCancelled:
            dialogs.answers = {IdCancel};  // the save question
            CloseWindow();
            ASSERT_FALSE(w->Ended());
            break;
    }
    ASSERT_EQ(SelectedDay(), c.day);
    ASSERT_EQ(w->State().CurrentView, CmdEdit);
    const double stored = std::stod(c.typed);
    EXPECT_EQ(w->State().log.Weights[static_cast<std::size_t>(c.day)], stored);
    // The cell under the box shows what is stored, for when the box leaves.
    if (c.store != Way::MoveAndBack && c.store != Way::Ok) {
        EXPECT_EQ(CellUnderBox(), c.typed);
    }

    Retype(c.back);
    ASSERT_EQ(Box()->text(), before);
    Key(c.leave);
    Key(Qt::Key_O, Qt::AltModifier);
    ASSERT_TRUE(MainDisplayUp());
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(w->State().doc.Saved);
    EXPECT_EQ(Saved(), original);
    EXPECT_EQ(dialogs.unexpected, 0);

    // Opened again, the editor shows the weight as it was.
    Action("mnuOptEdit")->trigger();
    QApplication::processEvents();
    if (c.reach != Qt::Key_unknown) Key(c.reach);
    EXPECT_EQ(Box()->text(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Editor, StorePathTest,
    ::testing::Values(StoreCase{"MoveAndBack", Qt::Key_unknown, 10, "152", Way::MoveAndBack, "149", Qt::Key_Down},
                      StoreCase{"EnterOnTheLastDay", Qt::Key_PageDown, 20, "152", Way::Enter, "148", Qt::Key_Up},
                      StoreCase{"UpOnTheFirstDay", Qt::Key_PageUp, 1, "152", Way::Up, "160", Qt::Key_Down},
                      StoreCase{"PrintCancelled", Qt::Key_unknown, 10, "152", Way::Print, "149", Qt::Key_Down},
                      StoreCase{"OkThenOpenedAgain", Qt::Key_unknown, 10, "152", Way::Ok, "149", Qt::Key_Down},
                      StoreCase{"CloseCancelled", Qt::Key_unknown, 10, "152", Way::CloseCancelled, "149", Qt::Key_Down},
                      // A day with no weight: cleared again, it has none.
                      StoreCase{"CloseCancelledOnAnEmptyDay", Qt::Key_Down, 11, "5", Way::CloseCancelled, "",
                                Qt::Key_Up}),
    [](const ::testing::TestParamInfo<StoreCase>& p) { return std::string(p.param.name); });

// ---- a lone Alt while a panel is up -------------------------------------------

TEST_F(WindowInputTest, AfterALoneAltTheEditorsKeysReachTheEditor) {
    Action("mnuOptEdit")->trigger();
    QApplication::processEvents();
    ASSERT_EQ(SelectedDay(), 10);
    LoneAlt();
    EXPECT_EQ(QApplication::focusWidget(), Box());
    Type("9");
    Key(Qt::Key_Backspace);
    Type("152");
    Key(Qt::Key_Down);
    EXPECT_EQ(SelectedDay(), 11);
    EXPECT_EQ(w->State().log.Weights[10], 152);
    LoneAlt();
    Key(Qt::Key_Return);
    EXPECT_EQ(SelectedDay(), 12);
    EXPECT_EQ(QApplication::focusWidget(), Box());
    // The panel's own access keys still work after a lone Alt.
    LoneAlt();
    Key(Qt::Key_O, Qt::AltModifier);
    EXPECT_TRUE(MainDisplayUp());
}

TEST_F(WindowInputTest, AfterALoneAltTheFileInformationPanelTakesItsKeys) {
    Action("mnuOptChange")->trigger();
    QApplication::processEvents();
    auto* nscroll = Find<QScrollBar>("nscroll");
    ASSERT_TRUE(nscroll->isVisible());
    const int value = nscroll->value();
    LoneAlt();
    Key(Qt::Key_Right);
    EXPECT_EQ(nscroll->value(), value + 1);
    EXPECT_EQ(QApplication::focusWidget(), nscroll);
}

TEST_F(WindowInputTest, OnTheMainDisplayALoneAltStillLeadsToTheMenus) {
    LoneAlt();
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(w->menuBar()));
    Key(Qt::Key_Escape);
}

// ---- a comma in the weight box is the decimal point ----------------------------

TEST_F(WindowInputTest, ACommaInTheWeightBoxIsTheDecimalPoint) {
    Action("mnuOptEdit")->trigger();
    QApplication::processEvents();
    Type("200,5");  // day 10, typed
    EXPECT_EQ(Box()->text(), "200.5");
    Key(Qt::Key_Down);
    QGuiApplication::clipboard()->setText("150,25");  // day 11, pasted
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Box()->text(), "150.2");  // five characters
    Key(Qt::Key_Down);
    Type("1,2.5");  // day 12: the first point ends the number
    EXPECT_EQ(Box()->text(), "1.2.5");
    Key(Qt::Key_Down);
    Type("7a5,5");  // day 13: the letter is dropped
    EXPECT_EQ(Box()->text(), "75.5");
    Key(Qt::Key_O, Qt::AltModifier);
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Saved(),
              "0,1,5,6,30\r\n6,6,2024\r\n160\r\n6,25,2024\r\n155\r\n"
              "6\r\n1,160\r\n10,200.5\r\n11,150.2\r\n12,1.2\r\n13,75.5\r\n20,148\r\n");
}

// ---- a close request cancelled from each panel ---------------------------------

struct CancelledCloseCase {
    const char* name;
    const char* menuItem;
    const char* control;  // one of the panel's controls
    bool panelStays;      // false: the panel's OK ran, the main display is up
};

void PrintTo(const CancelledCloseCase& c, std::ostream* os) { *os << c.name; }

class CancelledCloseTest : public WindowInputTest, public ::testing::WithParamInterface<CancelledCloseCase> {};

TEST_P(CancelledCloseTest, TheWindowShowsWhatTheCloseLeft) {
    const CancelledCloseCase& c = GetParam();
    Action(c.menuItem)->trigger();
    QApplication::processEvents();
    const int view = w->State().CurrentView;
    ASSERT_NE(view, -1);
    ASSERT_TRUE(Find(c.control)->isVisible());
    w->State().doc.Saved = false;  // New and Change File Info save only later
    dialogs.answers = {IdCancel};
    tap.Clear();
    CloseWindow();
    ASSERT_FALSE(w->Ended());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, "Exit Pondrel");
    if (c.panelStays) {
        EXPECT_EQ(w->State().CurrentView, view);
        EXPECT_TRUE(Find(c.control)->isVisible());
        EXPECT_FALSE(Find("Toolbar")->isVisible());
    } else {
        EXPECT_TRUE(MainDisplayUp());
        EXPECT_FALSE(Find(c.control)->isVisible());
        // The main display's keys lead on from there.
        Key(Qt::Key_F1);
        EXPECT_EQ(help.shown, 1);
    }
    // The window is still whole: a second close asks again and ends.
    dialogs.answers = {IdNo};
    CloseWindow();
    EXPECT_TRUE(w->Ended());
    EXPECT_EQ(dialogs.unexpected, 0);
}

INSTANTIATE_TEST_SUITE_P(Panels, CancelledCloseTest,
                         ::testing::Values(CancelledCloseCase{"NewWeightFile", "mnuFileNew", "new_done", false},
                                           CancelledCloseCase{"ChangeFileInfo", "mnuOptChange", "new_done", false},
                                           CancelledCloseCase{"Editor", "mnuOptEdit", "wtext", true},
                                           CancelledCloseCase{"WeightPlot", "mnuOptWPlot", "plot_done_1", true},
                                           CancelledCloseCase{"GoalPlot", "mnuOptGPlot", "plot_done_1", true},
                                           CancelledCloseCase{"Analysis", "mnuOptAnal", "anal_done_1", true}),
                         [](const ::testing::TestParamInfo<CancelledCloseCase>& p) {
                             return std::string(p.param.name);
                         });

}  // namespace
}  // namespace pondrel
