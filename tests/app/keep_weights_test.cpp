// Leaving the file information panel or the weight editor keeps every weight
// the user did not change; the saved file shows it.
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>

#include "app_window_fixture.h"
#include "recording_canvas.h"

namespace pondrel {
namespace {

using testing::RecordingCanvas;

// Leaving the file information panel or the weight editor by any way
// (OK, Print, moves, a close request) never changes or drops a weight that
// the user did not change; the saved file shows it.
class KeepWeightsTest : public AppTest {
protected:
    // Opens a copy of a fixture as "plan.wyw" in the test folder.
    FrmWeight& StartWith(const char* fixture) {
        FrmWeight& f = Start();
        original = ReadText(PONDREL_FIXTURES "/" + QString(fixture));
        EXPECT_TRUE(QFile::copy(PONDREL_FIXTURES "/" + QString(fixture), In("plan.wyw")));
        dialogs.openNames = {Path("plan.wyw")};
        Trigger("mnuFileOpen");
        EXPECT_EQ(Caption(), "Pondrel, Current File: PLAN");
        f.Canvas().SetTap(&tap);
        return f;
    }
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

class InfoCloseTest : public KeepWeightsTest, public ::testing::WithParamInterface<InfoCloseCase> {};

TEST_P(InfoCloseTest, CloseEndsThePanelAsItsOkWouldBeforeSaving) {
    const InfoCloseCase& c = GetParam();
    FrmWeight& f = StartWith(kMovesFixture);
    f.RunCommand(c.command);
    ASSERT_TRUE(Find("new_done")->isVisible());
    if (c.label >= 0) ClickLabel(c.label);
    Keys("nscroll", c.key, c.presses);
    dialogs.answers = {IdYes};
    if (c.newName) dialogs.saveNames = {Path(c.newName)};
    f.close();
    ASSERT_TRUE(f.Ended());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, "Exit Pondrel");
    EXPECT_EQ(ReadText(In(c.newName ? c.newName : "plan.wyw")), c.expected);
    if (c.newName) {
        EXPECT_EQ(Saved(), original);
    }
}

INSTANTIATE_TEST_SUITE_P(FileInfo, InfoCloseTest,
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
    int label;    // -1: the goal weight, where Change File Info starts
    Qt::Key key;  // the change that fails the check
    const char* message;
    const char* ok;  // the message box's own button
    int fixPresses;  // Right presses after the box is closed
    const char* expected;
};

void PrintTo(const FailedCloseCase& c, std::ostream* os) { *os << c.name; }

class FailedCloseTest : public KeepWeightsTest, public ::testing::WithParamInterface<FailedCloseCase> {};

TEST_P(FailedCloseTest, FailedCheckStopsTheCloseWithThePanelUp) {
    const FailedCloseCase& c = GetParam();
    FrmWeight& f = StartWith(kMovesFixture);
    Trigger("mnuOptChange");
    if (c.label >= 0) ClickLabel(c.label);
    Keys("nscroll", c.key);
    tap.Clear();
    for (int attempt = 0; attempt < 2; ++attempt) {  // the second with the message up
        SCOPED_TRACE(attempt);
        f.close();
        LetQueuedStepsRun();
        EXPECT_FALSE(f.Ended());
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(dialogs.messages.empty());  // no save question
        EXPECT_EQ(f.State().CurrentView, CmdChangeInfo);
        EXPECT_FALSE(Find("Toolbar")->isVisible());
        EXPECT_TRUE(Find("new_done")->isVisible());
        EXPECT_FALSE(Find("new_done")->isEnabled());
        EXPECT_TRUE(Find(c.ok)->isVisible());
        EXPECT_NE(tap.FindText(c.message), nullptr);
        EXPECT_EQ(Saved(), original);
    }
    QTest::mouseClick(Find<QPushButton>(c.ok), Qt::LeftButton);
    Keys("nscroll", Qt::Key_Right, c.fixPresses);
    dialogs.answers = {IdYes};
    f.close();
    EXPECT_TRUE(f.Ended());
    EXPECT_EQ(Saved(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(FileInfo, FailedCloseTest,
                         ::testing::Values(
                             // The goal year a year back, then forward again: the plan as it was.
                             FailedCloseCase{"GoalBeforeStart", 6, Qt::Key_Left, "Goal date is", "cdate_ok", 1,
                                             "0,1,5,6,30\r\n6,1,2024\r\n165\r\n8,1,2024\r\n160\r\n"
                                             "3\r\n8,170.5\r\n20,168.25\r\n62,160.75\r\n"},
                             // Goal weight 0 over 61 days: the suggestion (165 - 17) is saved.
                             FailedCloseCase{"MoreThanTwoPoundsAWeek", -1, Qt::Key_Home, "pounds per week.", "crate_ok",
                                             0,
                                             "0,1,5,6,30\r\n6,1,2024\r\n165\r\n8,1,2024\r\n148\r\n"
                                             "3\r\n8,170.5\r\n20,168.25\r\n62,160.75\r\n"}),
                         [](const ::testing::TestParamInfo<FailedCloseCase>& p) { return std::string(p.param.name); });

// Plan 10 Jun to 10 Dec 2024; 150.25 on 14 Jun, 139.75 on 15 Jun (today),
// 148.05 on 18 Jun.
constexpr const char* kTwoDecimalsFixture = "editor_two_decimal_weights.wyw";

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
    Keys("wtext", Qt::Key_Down, 3);  // back past 14 and 15 Jun to 16 Jun
    EXPECT_EQ(wtext->text(), "");
    QTest::keyClicks(wtext, "99.99");
    Keys("wtext", Qt::Key_Down);
    Keys("wtext", Qt::Key_Up);  // 16 Jun again, shown as 100
    EXPECT_EQ(wtext->text().toDouble(), 100);
    Keys("wtext", Qt::Key_PageDown);  // past 18 Jun
    dialogs.answers = {IdYes};
    f.close();
    ASSERT_TRUE(f.Ended());
    EXPECT_EQ(Saved(),
              "0,1,5,6,30\r\n6,10,2024\r\n160\r\n12,10,2024\r\n150\r\n"
              "4\r\n5,150.25\r\n6,139.75\r\n7,99.99\r\n9,148.05\r\n");
}

TEST_F(KeepWeightsTest, PastedAndDroppedTextPassesTheKeyFilter) {
    FrmWeight& f = StartWith(kTwoDecimalsFixture);
    Trigger("mnuOptEdit");
    auto* wtext = Find<QLineEdit>("wtext");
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
    EXPECT_EQ(wtext->selectedText(), "139.8");
    drop("abc");
    EXPECT_EQ(wtext->text(), "139.8");
    Keys("wtext", Qt::Key_Return);  // stores nothing: 139.75 stays

    // 16 Jun: the letters and the comma are dropped, five characters kept.
    QGuiApplication::clipboard()->setText("1a5b0.5,5");
    QTest::keyClick(wtext, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(wtext->text(), "150.5");
    Keys("wtext", Qt::Key_Return);
    drop("x1y6z0 lb");  // 17 Jun
    EXPECT_EQ(wtext->text(), "160");
    Keys("wtext", Qt::Key_Return);

    // 18 Jun: Paste from the box's own context menu, over the selected 148.1.
    QGuiApplication::clipboard()->setText("1x4y9");
    QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->actions())
            if (a->text().startsWith("&Paste")) a->trigger();
        menu->close();
    });
    QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(2, 2), wtext->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(wtext, &menuEvent);
    EXPECT_EQ(wtext->text(), "149");
    Keys("wtext", Qt::Key_Return);
    dialogs.answers = {IdYes};
    f.close();
    ASSERT_TRUE(f.Ended());
    EXPECT_EQ(Saved(),
              "0,1,5,6,30\r\n6,10,2024\r\n160\r\n12,10,2024\r\n150\r\n"
              "5\r\n5,150.25\r\n6,139.75\r\n7,150.5\r\n8,160\r\n9,149\r\n");
}

}  // namespace
}  // namespace pondrel
