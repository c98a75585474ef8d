// Files whose every value the reader accepts, however extreme, go through
// every panel and printout without an undefined conversion (the sanitizer
// run checks float-to-integer overflow), and values beyond what a file can
// hold are refused when read.
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "app/frm_weight.h"
#include "recording_print_page.h"
#include "scripted_dialogs.h"

namespace pondrel {
namespace {

using testing::RecordingPrintTarget;
using testing::ScriptedDialogs;

// The window needs a help viewer to be built, but nothing in these tests looks at what it was
// asked to show.
struct RecordingHelp : HelpViewer {
    void ShowContents(const std::string&) override {}
};

// The parameter is the name of a weight file in the fixtures folder. SetUp must not call GetParam,
// because the TEST_F at the end shares this class and runs without a parameter.
class ExtremeValues : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The window looks for table.dat in the folder it is given, so the copy has to be there
        // before the window is built.
        ASSERT_TRUE(QFile::copy(PONDREL_DATA "/table.dat", dir.filePath("table.dat")));
        w = std::make_unique<FrmWeight>(
            AppEnvironment{dir.path().toStdString(), 6, 15, 2000, dialogs, printer, help, [](int) {}});
        w->show();
    }
    void Click(const char* name) {
        auto* button = w->findChild<QPushButton*>(name);
        // An assertion in a helper leaves only the helper: a missing button is reported, and the
        // test goes on with its next step.
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }

    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    RecordingPrintTarget printer;
    RecordingHelp help;
    // Declared last and so destroyed first, while the dialogs, the printer and the help viewer it
    // was given still exist.
    std::unique_ptr<FrmWeight> w;
};

TEST_P(ExtremeValues, EveryPanelAndPrintoutRuns) {
    dialogs.openNames = {std::string(PONDREL_FIXTURES "/") + GetParam()};
    w->RunCommand(CmdOpen);
    // The text after << is built only when the check fails, which is when messages has a first
    // element to show.
    ASSERT_TRUE(dialogs.messages.empty()) << dialogs.messages[0].text;
    ASSERT_TRUE(w->State().doc.Saved);

    // Print asks first whether the printer is ready.
    for (int i = 0; i < 8; ++i) dialogs.answers.push_back(IdOk);
    const std::vector<std::pair<int, std::vector<const char*>>> panels = {
        {CmdWeightPlot, {"plot_done_0", "plot_done_1"}},
        {CmdGoalPlot, {"plot_done_0", "plot_done_1"}},
        {CmdAnalysis, {"anal_done_0", "anal_done_1"}},
        {CmdEdit, {"edit_done_0", "edit_done_1"}},
    };
    for (const auto& [command, buttons] : panels) {
        SCOPED_TRACE(command);
        // Each panel is opened once and its buttons are clicked in the listed order; the view has
        // to be back at -1 after the last of them.
        w->RunCommand(command);
        QApplication::processEvents();
        // The plot cursor and the editor's days, to both ends.
        for (const char* name : {"hsbDate", "wscroll"})
            if (auto* bar = w->findChild<QScrollBar*>(name); bar && bar->isVisible()) {
                // findChild also finds the bars of hidden panels, hence the visibility test. A
                // scroll bar signals only real changes of value, so visiting both ends gives at
                // least one change wherever the bar starts, unless its range is a single value.
                bar->setValue(bar->maximum());
                bar->setValue(bar->minimum());
                QApplication::processEvents();
            }
        for (const char* button : buttons) Click(button);
        EXPECT_EQ(w->State().CurrentView, -1);
    }
    // The file information panel, its value scroll bar and its checks.
    for (int i = 0; i < 8; ++i) dialogs.answers.push_back(IdOk);
    w->RunCommand(CmdChangeInfo);
    QApplication::processEvents();
    if (auto* bar = w->findChild<QScrollBar*>("nscroll")) {
        bar->setValue(bar->maximum());
        bar->setValue(bar->minimum());
    }
    Click("new_done");
    w->State().doc.Saved = true;  // nothing to ask at the end
}

INSTANTIATE_TEST_SUITE_P(Files, ExtremeValues, ::testing::Values("extreme_weights.wyw", "extreme_dates.wyw"),
                         [](const ::testing::TestParamInfo<const char*>& p) {
                             // GoogleTest refuses a dot in a parameter name. "extreme_weights.wyw"
                             // is cut at the dot to "extreme_weights" and then loses its
                             // underscore: "extremeweights".
                             std::string name = p.param;
                             name = name.substr(0, name.find('.'));
                             name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
                             return name;
                         });

TEST_F(ExtremeValues, AWeightBeyondWhatAFileCanHoldIsRefusedWhenOpened) {
    const std::string path = PONDREL_FIXTURES "/weight_1e300.wyw";
    dialogs.openNames = {path};
    // Cancel ends the attempt after the first reading, so exactly one message is expected.
    dialogs.answers = {IdCancel};
    w->RunCommand(CmdOpen);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, "File Open Error");
    // Written out as a plain number, 1e300 has 301 digits, far over the 64 that the message names.
    EXPECT_EQ(dialogs.messages[0].text,
              "The weight file " + path +
                  " cannot be used. Line 3: the start weight \"1e300\" needs more than 64 digits "
                  "as a plain number.");
    EXPECT_EQ(w->State().doc.FileTitle, "NEW");
}

}  // namespace
}  // namespace pondrel
