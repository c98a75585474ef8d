// The save question before New, Open and Exit, and the ways the window closes.
#include <QDir>
#include <QLineEdit>
#include <map>

#include "app_window_fixture.h"

namespace pondrel {
namespace {

// Each answer to the save question, with what the save then did.
enum class SaveOutcome { NotAsked, Written, DialogCancelled, WriteFailed };
// One row of the table below. The name becomes the test's suffix, so it must be unique and hold
// only letters, digits or underscores; goesOn says whether the command may proceed past the
// question.
struct SaveQuestionCase {
    const char* name;
    int command;
    int answer;
    SaveOutcome save;
    bool goesOn;
};

// GoogleTest finds this by argument lookup and prints the case's name in a failure instead of the
// struct's raw bytes.
void PrintTo(const SaveQuestionCase& c, std::ostream* os) { *os << c.name; }

// AppTest is already a test fixture, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class SaveQuestionTest : public AppTest, public ::testing::WithParamInterface<SaveQuestionCase> {};

// Every reply is queued before the command runs, because the dialogs are answered inside Trigger
// or close, which return only when the command is over.
TEST_P(SaveQuestionTest, CommandGoesOnOnlyWhenNothingIsLost) {
    const SaveQuestionCase& c = GetParam();
    FrmWeight& f = Start();
    MakeUnsaved();
    // Replies are used in order: this one goes to the save question, and a failed write adds IdOk
    // after it for the error box.
    dialogs.answers.push_back(c.answer);
    switch (c.save) {
        case SaveOutcome::Written: dialogs.saveNames.push_back(Path("kept.wyw")); break;
        // An empty optional stands for a file dialog that the user cancelled.
        case SaveOutcome::DialogCancelled: dialogs.saveNames.push_back(std::nullopt); break;
        case SaveOutcome::WriteFailed:
            // The folder does not exist, so the write fails whatever rights the tests run with.
            dialogs.saveNames.push_back(Path("no-such-folder/kept.wyw"));
            dialogs.answers.push_back(IdOk);
            break;
        case SaveOutcome::NotAsked: break;
    }
    dialogs.openNames.push_back(std::nullopt);  // Open goes on as far as its dialog

    switch (c.command) {
        case CmdNew: Trigger("mnuFileNew"); break;
        case CmdOpen: Trigger("mnuFileOpen"); break;
        // Exit is taken through the window's own close here; the menu's way out is covered by the
        // next test.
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
    EXPECT_EQ(dialogs.unexpected, 0);

    // In the failing case the name lies in the absent folder, so no kept.wyw may turn up in the
    // test's folder either.
    const bool written = c.save == SaveOutcome::Written;
    EXPECT_EQ(QFile::exists(In("kept.wyw")), written);
    if (c.save == SaveOutcome::WriteFailed) {
        ASSERT_EQ(dialogs.messages.size(), 2u);
        EXPECT_EQ(dialogs.messages[1].title, "File Save Error");
        EXPECT_NE(dialogs.messages[1].text.find("kept.wyw"), std::string::npos);
    }
    switch (c.command) {
        case CmdNew:
            EXPECT_EQ(f.State().CurrentView, c.goesOn ? CmdNew : -1);
            if (!c.goesOn) {
                EXPECT_TRUE(MainDisplayUp());
            }
            break;
        // The open dialog is itself cancelled, so the sign that Open went on is that it was asked
        // for once.
        case CmdOpen: EXPECT_EQ(dialogs.openSpecs.size(), c.goesOn ? 1u : 0u); break;
        case CmdExit:
            EXPECT_EQ(f.Ended(), c.goesOn);
            EXPECT_EQ(f.isVisible(), !c.goesOn);  // a stopped exit refuses the close
            EXPECT_EQ(QFile::exists(In("weight.ini")), c.goesOn);
            break;
    }
    if (!c.goesOn) {  // the unsaved data are still in the window
        EXPECT_FALSE(f.State().doc.Saved);
        EXPECT_EQ(f.State().log.StartWeight, 182);
    }
    // New is left out because the window has moved on to the new-file view, and its flag no longer
    // speaks of the file just written.
    if (written && c.command != CmdNew) {
        EXPECT_TRUE(f.State().doc.Saved);
    }
}

// Each command meets the same five paths, and goes on only after No or a completed save.
// OpenYesWriteFailed, for instance, queues IdYes and IdOk, shows two messages and never reaches
// the open dialog.
INSTANTIATE_TEST_SUITE_P(
    AllPaths, SaveQuestionTest,
    ::testing::Values(SaveQuestionCase{"NewYesSaved", CmdNew, IdYes, SaveOutcome::Written, true},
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

TEST_F(AppTest, ExitAndCloseWithCancelKeepRunningThenExitWritesTheSettings) {
    FrmWeight& f = Start();
    MakeUnsaved();
    // One answer for each attempt: Cancel for the menu, Cancel for the close, No for the second
    // menu exit.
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
    // The quit callback has run exactly once, with exit code 0.
    EXPECT_EQ(quits, std::vector<int>{0});
    EXPECT_EQ(ReadText(In("weight.ini")), "\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n");
}

TEST_F(AppTest, CancelledCloseFromAPanelLeavesThePanelUp) {
    FrmWeight& f = Start();
    f.RunCommand(CmdEdit);
    // Without the editor up, the checks after the close would prove nothing about a panel.
    ASSERT_EQ(f.State().CurrentView, CmdEdit);
    dialogs.answers = {IdCancel};  // Edit left the log unsaved
    f.close();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.State().CurrentView, CmdEdit);
    EXPECT_FALSE(Find("Toolbar")->isVisible());
    EXPECT_TRUE(Find("wscroll")->isVisible());
    EXPECT_EQ(dialogs.unexpected, 0);
}

// No Enter or change of focus follows the typing, so the close itself must take the field's text
// into the log before saving.
TEST_F(AppTest, ClosingFromTheEditorKeepsTheWeightJustTyped) {
    FrmWeight& f = Start();
    f.RunCommand(CmdEdit);  // today (15 June 2024) is plan day 1 of the new log
    auto* wtext = Find<QLineEdit>("wtext");
    // Typed keys are added to what the field holds, so it is emptied first.
    wtext->clear();
    QTest::keyClicks(wtext, "171.5");
    dialogs.answers = {IdYes};
    dialogs.saveNames = {Path("typed.wyw")};
    f.close();
    EXPECT_TRUE(f.Ended());
    // The line ends on both sides pin the whole record: day 11 or a weight of 171.55 would not
    // match.
    EXPECT_NE(ReadText(In("typed.wyw")).find("\r\n1,171.5\r\n"), std::string::npos) << ReadText(In("typed.wyw"));
}

TEST_F(AppTest, FreshStartExitsWithoutAQuestion) {
    FrmWeight& f = Start();
    f.close();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(quits, std::vector<int>{0});
    EXPECT_FALSE(f.isVisible());
}

// Nothing is unsaved, so the single message is the settings error. It does not stop the exit, but
// the exit code becomes 1.
TEST_F(AppTest, UnwritableSettingsFileIsReportedAndTheProgramEnds) {
    // A folder of that name cannot be opened for writing even by root, which a read-only file
    // would not ensure.
    ASSERT_TRUE(QDir(dir.path()).mkdir("weight.ini"));  // a folder where the file belongs
    FrmWeight& f = Start();
    dialogs.answers = {IdOk};
    Trigger("mnuFileExit");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].text.find("weight.ini"), std::string::npos);
    EXPECT_TRUE(f.Ended());
    EXPECT_EQ(quits, std::vector<int>{1});
}

}  // namespace
}  // namespace pondrel
