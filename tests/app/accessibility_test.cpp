// What a screen reader gets of each panel, read through QAccessible as an
// assistive technology would: the canvas's children (drawn texts and the
// controls) in reading order, the controls' names and values, and the
// events that tell of a change.
#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "draw/canvas_accessible.h"
#include "draw/canvas_texts.h"
#include "app/frm_weight.h"
#include "app/help_viewer.h"
#include "plans.h"
#include "recording_canvas.h"
#include "recording_print_page.h"
#include "scripted_dialogs.h"

namespace pondrel {
namespace {

using testing::RecordingCanvas;

struct NoHelp : HelpViewer {
    void ShowContents(const std::string&) override {}
};

// One child of the canvas as a listener gets it.
struct Heard {
    // Everything is copied out of the accessible interface at once, so a list taken earlier can
    // still be compared after a redraw has replaced the canvas's children.
    QAccessible::Role role;
    std::string name;
    std::string value;  // a control's value, or the text a static text shows
    bool drawn;         // a drawn text rather than a control
};

struct Event {
    QAccessible::Event type;
    // Used only to compare addresses. The object may be gone by the time a test counts its events,
    // so it must not be dereferenced.
    QObject* object;
};

class AccessibilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QFile::copy(PONDREL_DATA "/table.dat", dir.filePath("table.dat")));
        w = std::make_unique<FrmWeight>(
            AppEnvironment{dir.path().toStdString(), 9, 20, 1996, dialogs, printer, help, [](int) {}});
        w->show();
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        // What the platform is told (a headless one has no screen reader).
        SetAccessibilityWatcher([this](const QAccessibleEvent& e) { events.push_back({e.type(), e.object()}); });
    }
    void TearDown() override {
        SetAccessibilityWatcher(nullptr);
        w->Canvas().SetTap(nullptr);
    }

    // Sep 1, 1996 to Mar 1, 1997 from 160 to 150 pounds, a female of 30 at
    // 5 ft 6 in, medium build; weights on three days of September.
    void LoadPlan() {
        WeightLog& log = w->State().log;
        log.StartWeight = 160;
        log.GoalWeight = 150;
        testing::SetPlanDates(log, {9, 1, 1996}, {3, 1, 1997});
        log.Weights[1] = 160;
        log.Weights[8] = 158.5;
        log.Weights[15] = 157;
        // The log was changed behind the program's back; marking it saved keeps the question about
        // unsaved changes out of these tests.
        w->State().doc.Saved = true;
    }

    void Run(int command) {
        // The recorder is attached before the command runs, so that the first drawing of the panel
        // is recorded too. It is not cleared between commands and keeps collecting.
        w->Canvas().SetTap(&drawn);
        w->RunCommand(command);
        Settle();
    }
    // Handling one event can post another, such as a repaint after a layout change, so one pass of
    // the event loop may not be enough.
    static void Settle() {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }

    QAccessibleInterface* CanvasInterface() { return QAccessible::queryAccessibleInterface(&w->Canvas()); }

    // The canvas's shown children in order (hidden controls left out), a
    // framed box's texts in the box's place.
    std::vector<Heard> Children() { return Leaves(CanvasInterface()); }
    static bool IsBox(QAccessibleInterface* c) { return c->object() == nullptr && c->role() == QAccessible::Grouping; }
    std::vector<Heard> Leaves(QAccessibleInterface* canvas) {
        std::vector<Heard> out;
        for (int i = 0; i < canvas->childCount(); ++i) {
            QAccessibleInterface* c = canvas->child(i);
            if (!c || c->state().invisible) continue;
            if (IsBox(c)) {
                EXPECT_EQ(c->parent(), canvas);
                const std::vector<Heard> inner = Leaves(c);
                out.insert(out.end(), inner.begin(), inner.end());
                continue;
            }
            std::string value = c->text(QAccessible::Value).toStdString();
            if (QAccessibleTextInterface* t = c->textInterface()) value = t->text(0, t->characterCount()).toStdString();
            out.push_back({c->role(), c->text(QAccessible::Name).toStdString(), value, c->object() == nullptr});
        }
        return out;
    }
    std::vector<std::string> DrawnTexts() {
        std::vector<std::string> out;
        for (const Heard& h : Children())
            if (h.drawn) out.push_back(h.name);
        return out;
    }
    std::vector<std::string> Headings() {
        std::vector<std::string> out;
        for (const Heard& h : Children())
            if (h.role == QAccessible::Heading) out.push_back(h.name);
        return out;
    }
    // Every drawn child is what the panel drew: one recorded text, or (a
    // block) recorded texts drawn one after the other.
    void ExpectEachChildWasDrawn() {
        std::vector<std::string> recorded;
        for (const auto& op : drawn.Texts())
            if (!SpokenText(op.text).empty()) recorded.push_back(SpokenText(op.text));
        for (const std::string& text : DrawnTexts()) {
            bool found = false;
            for (std::size_t i = 0; i < recorded.size() && !found; ++i) {
                std::string joined;
                for (std::size_t j = i; j < recorded.size() && joined.size() < text.size(); ++j) {
                    // A text continued on its line joins without a blank.
                    const std::string with = joined.empty() ? recorded[j] : joined + " " + recorded[j];
                    const std::string without = joined + recorded[j];
                    joined = text.compare(0, with.size(), with) == 0 ? with : without;
                    if (joined == text) found = true;
                }
            }
            EXPECT_TRUE(found) << "not drawn: " << text;
        }
    }
    bool Has(const std::string& text) {
        const auto texts = DrawnTexts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    std::size_t IndexOf(const std::string& text) {
        const auto texts = DrawnTexts();
        return static_cast<std::size_t>(std::find(texts.begin(), texts.end(), text) - texts.begin());
    }
    int Count(QAccessible::Event type, QObject* object = nullptr) const {
        return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const Event& e) {
            return e.type == type && (object == nullptr || e.object == object);
        }));
    }
    template <class T = QWidget>
    T* Find(const char* name) const {
        T* found = w->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static std::string Name(QWidget* widget) {
        return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name).toStdString();
    }
    static QAccessible::Id IdOf(QWidget* widget) {
        return QAccessible::uniqueId(QAccessible::queryAccessibleInterface(widget));
    }
    // Every object of the window that reports the focus, by name.
    std::vector<std::string> Focused() {
        std::vector<std::string> out;
        std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* i) {
            if (!i) return;
            if (i->state().focused && !i->state().invisible) out.push_back(i->text(QAccessible::Name).toStdString());
            for (int k = 0; k < i->childCount(); ++k) walk(i->child(k));
        };
        walk(QAccessible::queryAccessibleInterface(w.get()));
        return out;
    }

    QTemporaryDir dir;
    testing::ScriptedDialogs dialogs;
    testing::RecordingPrintTarget printer;
    NoHelp help;
    // Declared after the folder, the dialogs, the printer and the help viewer it is given, so it
    // is destroyed while those still exist.
    std::unique_ptr<FrmWeight> w;
    RecordingCanvas drawn;
    std::vector<Event> events;
};

// The panel draws this paragraph as several lines; a listener must get it as one text. The last
// weight is 157, and 157 - 139 = 18.
const std::string kRangeSentence =
    "Based on your profile, standard tables show you should weigh between 125 and 139 pounds. "
    "You are 18 pounds above this range.";

TEST_F(AccessibilityTest, AnalysisReadsRowByRowInWholeSentences) {
    LoadPlan();
    Run(CmdAnalysis);
    EXPECT_EQ(Headings(), (std::vector<std::string>{"PROFILE:", "WEIGHT ANALYSIS:", "CALORIE ANALYSIS:"}));
    const std::vector<std::string> texts = DrawnTexts();
    ASSERT_GE(texts.size(), 9u);
    // The profile box first, down its rows, then the analysis box beside it.
    EXPECT_EQ(
        std::vector<std::string>(texts.begin(), texts.begin() + 9),
        (std::vector<std::string>{"PROFILE:", "Sex", "Female", "Age", "30", "Height", "5 ft 6 in", "Build", "Medium"}));
    EXPECT_EQ(IndexOf("WEIGHT ANALYSIS:") + 1, IndexOf(kRangeSentence));
    EXPECT_TRUE(Has("You need 2690 calories per day to maintain your current weight."));
    EXPECT_TRUE(Has("To reach your goal (11 pounds above desired range), use this:"));
    EXPECT_TRUE(Has("You will need 2600 calories each day for goal weight maintenance."));
    // The calorie table row by row: calories, rate, weeks.
    EXPECT_LT(IndexOf("Calories Lose Per Weeks to"), IndexOf("Per Day Week Goal"));
    EXPECT_LT(IndexOf("Per Day Week Goal"), IndexOf("2390"));
    EXPECT_EQ(IndexOf("2390") + 1, IndexOf("0.5 lb"));
    EXPECT_EQ(IndexOf("0.5 lb") + 1, IndexOf("14.0"));
    ExpectEachChildWasDrawn();

    std::vector<std::string> buttons;
    for (const Heard& h : Children())
        if (!h.drawn) buttons.push_back(h.name);
    // The calorie table's keyboard item stands at the table's left end.
    const std::string firstRow = "Calories Per Day 2390, Lose Per Week 0.5 lb, Weeks to Goal 14.0";
    EXPECT_EQ(buttons, (std::vector<std::string>{firstRow, "OK", "Print"}));

    // Tab goes OK, Print, the table; Down there is heard as the next row.
    QWidget* table = Find("calorie_table");
    EXPECT_EQ(Focused(), std::vector<std::string>{"OK"});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), table);
    EXPECT_EQ(Focused(), std::vector<std::string>{firstRow});
    events.clear();
    const QAccessible::Id before = IdOf(table);
    QTest::keyClick(table, Qt::Key_Down);
    EXPECT_EQ(Name(table), "Calories Per Day 2150, Lose Per Week 1.0 lb, Weeks to Goal 7.0");
    EXPECT_EQ(Count(QAccessible::Focus, table), 1);
    EXPECT_NE(IdOf(table), before);  // a new object to the screen reader
    QTest::keyClick(table, Qt::Key_End);
    EXPECT_EQ(Name(table).substr(0, 40), "Calories Per Day 1630, Lose Per Week 2.0");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);

    // A new size draws the panel anew: the same texts, none twice.
    w->showNormal();
    w->resize(900, 600);
    Settle();
    EXPECT_EQ(DrawnTexts(), texts);

    // Back on the main display the canvas shows no text, and says so.
    events.clear();
    QTest::mouseClick(Find("anal_done_1"), Qt::LeftButton);
    Settle();
    EXPECT_TRUE(DrawnTexts().empty());
    EXPECT_GE(Count(QAccessible::ObjectDestroyed), static_cast<int>(texts.size()));
}

// The texts of each framed box are children of one group, in the box's own
// reading order; no box's text is read among another's.
TEST_F(AccessibilityTest, EachFramedBoxIsAGroupInItsOwnOrder) {
    LoadPlan();
    const auto boxes = [this] {
        std::vector<std::vector<std::string>> out;
        QAccessibleInterface* canvas = CanvasInterface();
        for (int i = 0; i < canvas->childCount(); ++i) {
            QAccessibleInterface* c = canvas->child(i);
            if (!c || !IsBox(c) || c->state().invisible) continue;
            out.emplace_back();
            for (int k = 0; k < c->childCount(); ++k) {
                QAccessibleInterface* m = c->child(k);
                EXPECT_EQ(m->parent(), c);
                EXPECT_EQ(c->indexOfChild(m), k);
                out.back().push_back(m->text(QAccessible::Name).toStdString());
            }
        }
        return out;
    };
    const auto in = [](const std::vector<std::string>& box, const std::string& text) {
        return static_cast<std::size_t>(std::find(box.begin(), box.end(), text) - box.begin());
    };

    Run(CmdAnalysis);
    auto b = boxes();
    ASSERT_EQ(b.size(), 2u);
    // The profile: the goal weight (150) comes after its caption, and the
    // calorie table's rows are in the other box.
    EXPECT_EQ(b[0].front(), "PROFILE:");
    EXPECT_EQ(in(b[0], "Goal") + 1, in(b[0], "150"));
    EXPECT_EQ(in(b[0], "2150"), b[0].size());
    EXPECT_EQ(b[1].front(), "WEIGHT ANALYSIS:");
    const std::size_t row2 = in(b[1], "2150");
    ASSERT_LT(row2 + 2, b[1].size());
    EXPECT_EQ(b[1][row2 + 1], "1.0 lb");
    EXPECT_EQ(b[1][row2 + 2], "7.0");
    // The calorie table's keyboard item is read in its box, at the table.
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(Find("calorie_table"));
    ASSERT_TRUE(IsBox(table->parent()));
    EXPECT_EQ(table->parent()->parent(), CanvasInterface());
    EXPECT_EQ(CanvasInterface()->indexOfChild(table), -1);
    EXPECT_GE(table->parent()->indexOfChild(table), 0);
    QTest::mouseClick(Find("anal_done_1"), Qt::LeftButton);
    Settle();
    EXPECT_TRUE(boxes().empty());

    Run(CmdEdit);
    b = boxes();
    ASSERT_EQ(b.size(), 3u);  // the list, the title, the calendar
    EXPECT_EQ(std::vector<std::string>(b[0].begin(), b[0].begin() + 5),
              (std::vector<std::string>{"Date", "Weight", "Goal", "Sep 2, 1996", "160"}));
    EXPECT_EQ(b[1], std::vector<std::string>{"EDIT WEIGHTS"});
    EXPECT_EQ(b[2].front(), "Sep 1996");
    EXPECT_EQ(in(b[2], "S") + 1, in(b[2], "M"));
    // The calendar's highlighted day, and only that, is selected; it follows
    // the list's selection.
    const auto selectedDays = [this] {
        std::vector<std::string> out;
        QAccessibleInterface* canvas = CanvasInterface();
        for (int i = 0; i < canvas->childCount(); ++i)
            if (QAccessibleInterface* c = canvas->child(i); c && IsBox(c))
                for (int k = 0; k < c->childCount(); ++k)
                    if (c->child(k)->state().selected)
                        out.push_back(c->child(k)->text(QAccessible::Name).toStdString());
        return out;
    };
    EXPECT_EQ(selectedDays(), std::vector<std::string>{"20"});
    QTest::keyClick(Find("wtext"), Qt::Key_Up);
    Settle();
    EXPECT_EQ(selectedDays(), std::vector<std::string>{"19"});

    // The weight plot: the heading row, the plot, the results box with
    // "Current Rate:" followed by its value.
    QTest::mouseClick(Find("edit_done_1"), Qt::LeftButton);
    Settle();
    Run(CmdWeightPlot);
    b = boxes();
    std::size_t results = b.size();
    for (std::size_t i = 0; i < b.size(); ++i)
        if (!b[i].empty() && b[i].front() == "WEIGHT RESULTS") results = i;
    ASSERT_LT(results, b.size());
    const std::size_t rate = in(b[results], "Current Rate:");
    ASSERT_LT(rate + 1, b[results].size());
    EXPECT_EQ(b[results][rate + 1].substr(0, 5), "Lose ");
}

// Qt tells nothing when Tab selects the next link in help; the browser tells
// the selection and the caret, which a screen reader reads as the link's
// text, and only while one listens.
TEST(HelpAccessibilityTest, TabToALinkTellsTheLinksSelection) {
    HelpWindow help;
    help.ShowContents(PONDREL_DATA "/weight.hlp");
    QTextBrowser& browser = help.Browser();
    QApplication::setActiveWindow(&help.Window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&help.Window()));
    std::vector<std::string> told;
    SetAccessibilityWatcher([&](const QAccessibleEvent& e) {
        if (e.type() == QAccessible::TextSelectionChanged && e.object() == &browser) {
            const auto& s = static_cast<const QAccessibleTextSelectionEvent&>(e);
            told.push_back(
                browser.toPlainText().mid(s.selectionStart(), s.selectionEnd() - s.selectionStart()).toStdString());
        }
    });
    KeepCanvasTexts(false);
    QTest::keyClick(&browser, Qt::Key_Tab);
    EXPECT_TRUE(told.empty());  // nobody listens
    browser.moveCursor(QTextCursor::Start);

    KeepCanvasTexts(true);  // as when a screen reader comes
    QTest::keyClick(&browser, Qt::Key_Tab);
    QTest::keyClick(&browser, Qt::Key_Tab);
    QTest::keyClick(&browser, Qt::Key_Backtab);
    SetAccessibilityWatcher(nullptr);
    EXPECT_EQ(told, (std::vector<std::string>{"Getting started", "The File menu", "Getting started"}));
}

TEST_F(AccessibilityTest, WeightPlotTellsTheCursorMove) {
    LoadPlan();
    Run(CmdWeightPlot);
    auto* hsb = Find<QScrollBar>("hsbDate");
    EXPECT_EQ(Headings(), std::vector<std::string>{"WEIGHT RESULTS"});
    for (const char* text : {"File: NEW", "Actual", "Goal", "Current", "Start: Sep 1, 1996", "Goal: Mar 1, 1997",
                             "Sep 15, 1996", "Goal Rate:", "Lose 0.38 lb/wk", "Current Rate:", "Lose 1.50 lb/wk"})
        EXPECT_TRUE(Has(text)) << text;
    EXPECT_TRUE(
        Has("At current rate, you will weigh 121 pounds on your goal date of Mar 1, 1997, "
            "29 pounds below your goal weight of 150 pounds."));
    EXPECT_TRUE(Has("You will reach your goal weight on Oct 18, 1996."));
    EXPECT_EQ(IndexOf("Sep 15:") + 1, IndexOf("157.0 lb"));
    EXPECT_EQ(IndexOf("High:") + 1, IndexOf("160.0 lb"));
    EXPECT_LT(IndexOf("File: NEW"), IndexOf("WEIGHT RESULTS"));
    EXPECT_LT(IndexOf("WEIGHT RESULTS"), IndexOf("Sep 15:"));
    ExpectEachChildWasDrawn();
    EXPECT_EQ(Name(hsb), "Sep 15, 1996: 157.0 lb");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(hsb)->role(), QAccessible::ListItem);
    EXPECT_EQ(CanvasInterface()->text(QAccessible::Name), "Weight plot");
    EXPECT_EQ(Focused(), std::vector<std::string>{"Sep 15, 1996: 157.0 lb"});

    // Each move is a focus event on a new object named for the new day.
    events.clear();
    const QAccessible::Id before = IdOf(hsb);
    QTest::keyClick(hsb, Qt::Key_Left);  // to the recorded day before
    Settle();
    EXPECT_EQ(Name(hsb), "Sep 8, 1996: 158.5 lb");
    EXPECT_EQ(Count(QAccessible::Focus, hsb), 1);
    EXPECT_NE(IdOf(hsb), before);
    EXPECT_EQ(Focused(), std::vector<std::string>{"Sep 8, 1996: 158.5 lb"});
    EXPECT_TRUE(Has("Sep 8, 1996"));  // the date tag
    EXPECT_FALSE(Has("Sep 15, 1996"));
    EXPECT_EQ(IndexOf("Sep 8:") + 1, IndexOf("158.5 lb"));
    EXPECT_FALSE(Has("Sep 15:"));
    EXPECT_GE(Count(QAccessible::ObjectCreated), 3);  // readout date, value, tag
    EXPECT_GE(Count(QAccessible::ObjectDestroyed), 3);
}

TEST_F(AccessibilityTest, GoalPlotReadsItsSentences) {
    LoadPlan();
    Run(CmdGoalPlot);
    EXPECT_EQ(Headings(), std::vector<std::string>{"GOAL RESULTS"});
    EXPECT_TRUE(Has("Difference from goal line:"));
    EXPECT_TRUE(
        Has("At current rate, your weight will be 28.8 pounds below the goal line on your chosen "
            "goal date of Mar 1, 1997."));
    EXPECT_EQ(IndexOf("Sep 15:") + 1, IndexOf("-2.2 lb"));
    for (const char* label : {"3", "2", "1", "0", "-1", "-2", "-3"}) EXPECT_TRUE(Has(label)) << label;
    EXPECT_LT(IndexOf("3"), IndexOf("-3"));
    ExpectEachChildWasDrawn();
    EXPECT_EQ(Name(Find("hsbDate")), "Sep 15, 1996: -2.2 lb");
}

TEST_F(AccessibilityTest, EditorTellsTheSelectionMove) {
    LoadPlan();
    Run(CmdEdit);  // today, Sep 20, is plan day 20: days 2 to 20 are listed
    auto* wtext = Find<QLineEdit>("wtext");
    EXPECT_EQ(Headings(), std::vector<std::string>{"EDIT WEIGHTS"});
    const std::vector<std::string> texts = DrawnTexts();
    ASSERT_GE(texts.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 6),
              (std::vector<std::string>{"Date", "Weight", "Goal", "Sep 2, 1996", "160", "Sep 3, 1996"}));
    EXPECT_GT(IndexOf("EDIT WEIGHTS"), IndexOf("Sep 18, 1996"));  // the title's box after the list's
    EXPECT_EQ(IndexOf("Sep 8, 1996") + 1, IndexOf("158.5"));      // the day's weight, then its goal
    EXPECT_TRUE(Has("Sep 1996"));
    for (const char* day : {"1", "15", "30", "S", "M"}) EXPECT_TRUE(Has(day)) << day;
    ExpectEachChildWasDrawn();
    EXPECT_EQ(Name(wtext), "Sep 20, 1996");  // no weight that day
    EXPECT_EQ(QAccessible::queryAccessibleInterface(wtext)->role(), QAccessible::EditableText);
    EXPECT_EQ(Name(Find("wscroll")), "Plan day");
    EXPECT_EQ(CanvasInterface()->text(QAccessible::Name), "Weight editor");
    EXPECT_EQ(Focused(), std::vector<std::string>{"Sep 20, 1996"});

    wtext->clear();
    QTest::keyClicks(wtext, "155");
    events.clear();
    QTest::keyClick(wtext, Qt::Key_Up);
    Settle();
    EXPECT_EQ(Name(wtext), "Sep 19, 1996");
    EXPECT_EQ(Count(QAccessible::Focus, wtext), 1);
    // The row left behind shows its new weight; the calendar moved its mark.
    EXPECT_EQ(IndexOf("Sep 20, 1996") + 1, IndexOf("155"));
    EXPECT_GE(Count(QAccessible::ObjectCreated), 3);
    EXPECT_GE(Count(QAccessible::ObjectDestroyed), 2);
}

TEST_F(AccessibilityTest, FileInfoLabelsCarryTheirFields) {
    LoadPlan();
    Run(CmdChangeInfo);
    auto* nscroll = Find<QScrollBar>("nscroll");
    std::vector<std::string> heard;
    for (const Heard& h : Children()) heard.push_back(h.drawn ? h.name : h.name + " = " + h.value);
    ASSERT_GE(heard.size(), 12u);
    EXPECT_EQ(std::vector<std::string>(heard.begin(), heard.begin() + 12),
              (std::vector<std::string>{"CHANGE FILE INFO", "Start:", "Date", "Start month = Sep", "Start day = 1",
                                        "Start year = 1996", "Weight", "Start weight = 160", "Goal:", "Date",
                                        "Goal month = Mar", "Goal day = 1"}));
    for (const char* h : {"Sex = Female", "Age = 30", "Height feet = 5", "Height inches = 6", "Build = Medium",
                          "Goal weight: 150 = 150", "OK = "})
        EXPECT_NE(std::find(heard.begin(), heard.end(), h), heard.end()) << h;
    ExpectEachChildWasDrawn();

    auto label = [&](int i) {
        return QAccessible::queryAccessibleInterface(Find(QString("nlabel_%1").arg(i).toLatin1().constData()));
    };
    // The box being changed is selected; the one focused object is the
    // scroll bar, heard as the field it changes.
    auto selectedLabels = [&] {
        std::vector<int> out;
        for (int i = 0; i < 13; ++i)
            if (label(i)->state().selected) out.push_back(i);
        return out;
    };
    EXPECT_EQ(selectedLabels(), std::vector<int>{7});
    EXPECT_EQ(Focused(), std::vector<std::string>{"Goal weight: 150"});

    events.clear();
    QTest::keyClick(nscroll, Qt::Key_Tab);
    EXPECT_EQ(selectedLabels(), std::vector<int>{8});
    EXPECT_EQ(Name(nscroll), "Sex: Female");
    EXPECT_EQ(Count(QAccessible::Focus, nscroll), 1);
    EXPECT_EQ(Focused(), std::vector<std::string>{"Sex: Female"});
    EXPECT_EQ(Count(QAccessible::StateChanged, Find("nlabel_7")), 1);
    EXPECT_EQ(Count(QAccessible::StateChanged, Find("nlabel_8")), 1);

    QTest::keyClick(nscroll, Qt::Key_Right);
    EXPECT_EQ(Name(nscroll), "Sex: Male");
    EXPECT_EQ(Count(QAccessible::Focus, nscroll), 2);
    EXPECT_EQ(label(8)->textInterface()->text(0, -1), "Male");
    EXPECT_EQ(Count(QAccessible::TextUpdated, Find("nlabel_8")), 1);

    QTest::keyClick(nscroll, Qt::Key_Tab);
    QTest::keyClick(nscroll, Qt::Key_Tab);
    EXPECT_EQ(Name(nscroll), "Height: 5 ft 6 in");
    EXPECT_EQ(selectedLabels(), (std::vector<int>{10, 11}));
    EXPECT_EQ(QApplication::focusWidget(), nscroll);  // the keyboard stays where it was
}

TEST_F(AccessibilityTest, CheckMessageIsReadAsOneText) {
    LoadPlan();
    w->State().log.GoalWeight = 100;  // 60 pounds in 26 weeks
    Run(CmdChangeInfo);
    QTest::mouseClick(Find("new_done"), Qt::LeftButton);
    Settle();
    EXPECT_TRUE(Has("Weight should not change by more than two pounds per week. Please adjust - suggestion shown."));
    ExpectEachChildWasDrawn();
    // Its OK button has the keyboard and is heard as an alert with the message.
    QWidget* ok = Find("crate_ok");
    EXPECT_EQ(QApplication::focusWidget(), ok);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(ok)->role(), QAccessible::AlertMessage);
    EXPECT_EQ(Focused(),
              std::vector<std::string>{
                  "Weight should not change by more than two pounds per week. Please adjust - suggestion shown."});
    QTest::keyClick(ok, Qt::Key_Return);
    Settle();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(ok)->role(), QAccessible::Button);
}

// Tab in a plot goes as the screen reads: the day, OK below it, Print beside OK.
TEST_F(AccessibilityTest, PlotTabOrderIsTheScreens) {
    LoadPlan();
    Run(CmdWeightPlot);
    ASSERT_EQ(QApplication::focusWidget(), Find("hsbDate"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Find("plot_done_1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Find("plot_done_0"));
    EXPECT_EQ(Focused(), std::vector<std::string>{"Print"});
}

// With no assistive client the canvas keeps no texts (they cost a tenth of
// a list move), and its pictures are the same; when one comes, the canvas
// is painted again and has them all.
TEST_F(AccessibilityTest, TextsAreKeptOnlyWhileAClientListens) {
    LoadPlan();
    KeepCanvasTexts(false);
    ASSERT_FALSE(QAccessible::isActive());  // a headless platform has no client
    Run(CmdEdit);
    EXPECT_TRUE(w->Canvas().DrawnTexts().Entries().empty());
    auto* wtext = Find<QLineEdit>("wtext");
    for (int i = 0; i < 22; ++i) QTest::keyClick(wtext, Qt::Key_Down);  // past the bottom: the list scrolls
    Settle();
    EXPECT_TRUE(w->Canvas().DrawnTexts().Entries().empty());
    const QImage moved = w->Canvas().Image().copy();
    w->Canvas().PaintNow();
    EXPECT_TRUE(w->Canvas().Image() == moved);

    KeepCanvasTexts(true);
    Settle();
    EXPECT_TRUE(Has("EDIT WEIGHTS"));
    EXPECT_TRUE(Has("Sep 2, 1996") || Has("Oct 12, 1996"));
}

}  // namespace
}  // namespace pondrel
