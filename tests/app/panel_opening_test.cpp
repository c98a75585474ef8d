// Opening and closing panels: what the canvas shows, how often it is drawn, and
// the idle preparing that makes a first opening draw as a later one does.
#include <QLineEdit>
#include <QPaintEvent>
#include <QPushButton>
#include <algorithm>
#include <functional>
#include <map>

#include "app_window_fixture.h"
#include "recording_canvas.h"
#include "log/weight_file.h"

namespace pondrel {
namespace {

using testing::RecordingCanvas;

// Every pixel of the picture has one colour: nothing is drawn on it.
bool Blank(const QImage& image) {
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
    std::function<void(FrmWeight&)> prepare;
    int answer;
    friend void PrintTo(const RefusedOpenCase& c, std::ostream* os) { *os << c.name; }
};

class RefusedOpenTest : public AppTest, public ::testing::WithParamInterface<RefusedOpenCase> {};

TEST_P(RefusedOpenTest, CanvasStaysTheClearedMainDisplay) {
    const RefusedOpenCase& c = GetParam();
    FrmWeight& f = StartWithWeights();
    Trigger(c.before);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Blank(f.Canvas().Image()); }));
    QTest::mouseClick(Find<QPushButton>(c.beforeOk), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return MainDisplayUp(); }));
    c.prepare(f);

    int looked = 0;
    dialogs.answers.push_back(c.answer);
    dialogs.whileShown = [&](const testing::ShownMessage&) {
        LetQueuedStepsRun();
        EXPECT_TRUE(Blank(f.Canvas().Image()));
        ++looked;
    };
    Trigger(c.command);
    dialogs.whileShown = nullptr;
    LetQueuedStepsRun();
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
        RefusedOpenCase{"WeightPlotWithNoWeights", "mnuOptWPlot", "plot_done_1", "mnuOptWPlot", NoWeights, IdOk},
        RefusedOpenCase{"NewCancelledAtTheSaveQuestion", "mnuOptChange", "new_done", "mnuFileNew",
                        [](FrmWeight& f) { f.State().doc.Saved = false; }, IdCancel},
        RefusedOpenCase{"EditorWithTheGoalBeforeTheStart", "mnuOptEdit", "edit_done_1", "mnuOptEdit",
                        [](FrmWeight& f) {
                            f.State().log.GoalYear = f.State().log.StartYear - 1;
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
            if (e->type() == QEvent::Paint && !button.contains(static_cast<QPaintEvent*>(e)->region().boundingRect()))
                ++count;
            return false;
        }
    } shown;
    f.Canvas().installEventFilter(&shown);
    const auto headings = [&] {
        const std::vector<testing::CanvasOp> texts = tap.Texts();
        return std::count_if(texts.begin(), texts.end(),
                             [&](const testing::CanvasOp& t) { return t.text == c.heading; });
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return FirstOpeningPrepared(); }));
    for (int round = 0; round < 2; ++round) {
        tap.Clear();
        shown.count = 0;
        Trigger(c.menu);
        // The panel on the screen, then the time a second paint would need.
        ASSERT_TRUE(QTest::qWaitFor([&] { return headings() > 0 && shown.count > 0; }));
        LetQueuedStepsRun();
        EXPECT_EQ(headings(), 1) << "opening " << round + 1;
        EXPECT_EQ(shown.count, 1) << "opening " << round + 1;
        // The press also takes the focus from a box, which repaints it.
        QTest::mousePress(Find<QPushButton>(c.ok), Qt::LeftButton);
        LetQueuedStepsRun();
        shown.count = 0;
        shown.button = Find<QPushButton>(c.ok)->geometry();
        QTest::mouseRelease(Find<QPushButton>(c.ok), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return MainDisplayUp() && shown.count > 0; }));
        LetQueuedStepsRun();
        shown.button = QRect();
        EXPECT_EQ(shown.count, 1) << "closing " << round + 1;
    }
    f.Canvas().removeEventFilter(&shown);
    f.Canvas().SetTap(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Panels, OnePaintTest,
                         ::testing::Values(OnePaintCase{"ChangeFileInfo", "mnuOptChange", "CHANGE FILE INFO",
                                                        "new_done"},
                                           OnePaintCase{"Editor", "mnuOptEdit", "EDIT WEIGHTS", "edit_done_1"},
                                           OnePaintCase{"WeightPlot", "mnuOptWPlot", "WEIGHT RESULTS", "plot_done_1"},
                                           OnePaintCase{"GoalPlot", "mnuOptGPlot", "GOAL RESULTS", "plot_done_1"},
                                           OnePaintCase{"Analysis", "mnuOptAnal", "WEIGHT ANALYSIS:", "anal_done_1"}),
                         [](const ::testing::TestParamInfo<OnePaintCase>& p) { return std::string(p.param.name); });

// What the first opening of a panel needs is made ready once the main
// display has painted; the picture is the one any later opening draws.
TEST_F(AppTest, AWeightPlotOpenedFirstAfterStartDrawsWhatALaterOpeningDraws) {
    FrmWeight& f = StartWithWeights();
    ASSERT_TRUE(QTest::qWaitFor([&] { return FirstOpeningPrepared(); }));
    std::vector<QImage> pictures;
    for (int round = 0; round < 3; ++round) {
        Trigger("mnuOptWPlot");
        ASSERT_TRUE(QTest::qWaitFor([&] { return Find("plot_done_1")->isVisible(); }));
        pictures.push_back(f.Canvas().Image().copy());
        Find<QPushButton>("plot_done_1")->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return MainDisplayUp(); }));
    }
    EXPECT_EQ(pictures[0], pictures[1]);
    EXPECT_EQ(pictures[0], pictures[2]);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(dialogs.unexpected, 0);
}

// After new weights (read from a file, or typed in the editor), a plot's
// first opening shows what texts drawn anew show, and the main display
// stays as it was until then.
struct FirstPlotCase {
    const char* name;
    const char* menu;
    int plot;
    bool fromFile;  // the weights read from a file on the main display, else back from the editor
    friend void PrintTo(const FirstPlotCase& c, std::ostream* os) { *os << c.name; }
};

class FirstPlotOpeningTest : public AppTest, public ::testing::WithParamInterface<FirstPlotCase> {};

TEST_P(FirstPlotOpeningTest, ShowsWhatTextsDrawnAnewShow) {
    const FirstPlotCase& c = GetParam();
    FrmWeight& f = StartWithWeights();
    ASSERT_TRUE(QTest::qWaitFor([&] { return FirstOpeningPrepared(); }));
    // New data, so that no text of the plot was drawn before.
    if (c.fromFile) {
        ASSERT_TRUE(WriteWeightFile(Path("w.wyw"), f.State().log));
        f.State().log.Weights.fill(0);
        f.OpenNamedFile(Path("w.wyw"));  // another title
    } else {
        Trigger("mnuOptEdit");
        auto* wtext = Find<QLineEdit>("wtext");
        ASSERT_TRUE(QTest::qWaitFor([&] { return wtext->isVisible(); }));
        wtext->clear();
        QTest::keyClicks(wtext, "170.5");  // today's weight
        Find<QPushButton>("edit_done_1")->click();
    }
    ASSERT_TRUE(MainDisplayUp());
    const QImage mainDisplay = f.Canvas().Image().copy();
    const std::size_t heard = f.Canvas().DrawnTexts().Entries().size();
    const qsizetype windows = QApplication::topLevelWidgets().size();
    LetQueuedStepsRun();
    EXPECT_TRUE(f.Canvas().Image() == mainDisplay);
    EXPECT_EQ(f.Canvas().DrawnTexts().Entries().size(), heard);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windows);

    Trigger(c.menu);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Find("plot_done_1")->isVisible(); }));
    const QImage opened = f.Canvas().Image().copy();
    f.Canvas().SetTextStamps(false);
    int paints = 0;
    QObject::connect(&f.Canvas(), &CanvasWidget::paintRequested, &f, [&] { ++paints; });
    f.Canvas().RequestPaint();
    ASSERT_TRUE(QTest::qWaitFor([&] { return paints > 0; }));
    EXPECT_TRUE(f.Canvas().Image() == opened);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(dialogs.unexpected, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Plots, FirstPlotOpeningTest,
    ::testing::Values(FirstPlotCase{"WeightPlotAfterTheEditor", "mnuOptWPlot", CmdWeightPlot, false},
                      FirstPlotCase{"GoalPlotAfterTheEditor", "mnuOptGPlot", CmdGoalPlot, false},
                      FirstPlotCase{"WeightPlotAfterAFileIsRead", "mnuOptWPlot", CmdWeightPlot, true}),
    [](const ::testing::TestParamInfo<FirstPlotCase>& p) { return std::string(p.param.name); });

// An exit right after the first paint does none of that preparing.
TEST_F(AppTest, AnExitRightAfterTheFirstPaintPreparesNothing) {
    w = std::make_unique<FrmWeight>(AppEnvironment{dir.path().toStdString(), 6, 15, 2024, dialogs, printer, help,
                                                   [this](int s) { quits.push_back(s); }});
    // Watching after the window's own filter, so this runs first.
    struct ExitOnFirstPaint : QObject {
        FrmWeight* window = nullptr;
        bool seen = false;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint && !seen) {
                seen = true;
                QMetaObject::invokeMethod(
                    window, [w = window] { w->RunCommand(CmdExit); }, Qt::QueuedConnection);
            }
            return false;
        }
    } exiter;
    exiter.window = w.get();
    w->Canvas().installEventFilter(&exiter);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return exiter.seen; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->Ended(); }));
    LetQueuedStepsRun();
    EXPECT_FALSE(w->FirstOpeningPrepared());
    w->Canvas().removeEventFilter(&exiter);
}

// A panel's controls are hidden while the window is resized on the main
// display (and while the opening resizes the canvas); shown, they sit and
// read exactly as controls that were up through a resize.
TEST_F(AppTest, ControlsShownAfterHiddenResizesSitAndReadAsIfUpThroughThem) {
    FrmWeight& f = Start();
    f.State().log.Weights[1] = 171;
    f.State().log.ComputePlanSpan();
    // The window at its new size, and the canvas laid out in it.
    const auto resizeTo = [&](QSize size) {
        w->resize(size);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return w->size() == size &&
                   f.Canvas().geometry().bottomRight() == QPoint(size.width() - 1, size.height() - 1);
        })) << size.width()
            << "x" << size.height();
    };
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
    for (const auto& [menu, ok] : {std::pair{"mnuOptChange", "new_done"},
                                   {"mnuOptEdit", "edit_done_1"},
                                   {"mnuOptWPlot", "plot_done_1"},
                                   {"mnuOptAnal", "anal_done_1"}}) {
        resizeTo(QSize(1200, 520));
        resizeTo(QSize(640, 480));
        resizeTo(usual);
        Trigger(menu);
        ASSERT_TRUE(QTest::qWaitFor([&, ok = ok] { return Find(ok)->isVisible() && f.Canvas().y() == 0; })) << menu;
        const std::map<QString, Look> shown = visibleControls();
        ASSERT_GE(shown.size(), 2u) << menu;
        // Up through a resize and back, every control is placed anew.
        resizeTo(QSize(1000, 760));
        resizeTo(usual);
        EXPECT_TRUE(visibleControls() == shown) << menu;
        QTest::mouseClick(Find<QPushButton>(ok), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return MainDisplayUp(); })) << menu;
    }
}

}  // namespace
}  // namespace pondrel
