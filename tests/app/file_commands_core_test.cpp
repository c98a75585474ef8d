// The file commands driven without a window: scripted dialogs answer every
// question, a recording canvas stands for the hourglass, and a stand-in
// window records what the commands ask of it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/file_commands.h"
#include "recording_canvas.h"
#include "scripted_dialogs.h"
#include "temp_folder.h"
#include "log/weight_file.h"

namespace pondrel {
namespace {

using testing::RecordingCanvas;
using testing::ScriptedDialogs;

// Records the window's part; capitals by ASCII rules are enough here.
struct StandInWindow : FileWindow {
    // Each call is only counted, so a test can tell that a step happened, how often, and that
    // another did not happen.
    void SetCaption() override { ++captions; }
    void RefreshRecentMenu() override { ++recentMenus; }
    void ShowMainDisplay() override { ++mainDisplays; }
    void OpenFileInfo() override { ++fileInfoOpenings; }
    // Shifts the letters a to z and leaves other bytes alone: "plan.wyw" becomes "PLAN.WYW", the
    // form the changed-on-disk question is expected to show.
    std::string UpperCase(const std::string& text) override {
        std::string upper = text;
        for (char& c : upper)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return upper;
    }
    // A fixed name that no test creates; it is expected back as the folder of the first file
    // dialog.
    std::string DefaultFolder() override { return "/documents"; }

    int captions = 0, recentMenus = 0, mainDisplays = 0, fileInfoOpenings = 0;
};

class FileCommandsCore : public testing::TempFolder {
protected:
    void SetUp() override {
        // The base class goes first, because Path is used right after it.
        TempFolder::SetUp();
        state.StartDir = Path("");
        state.log = NewWeightLog(6, 15, 2000);
    }
    // The current log, with one weight, as a file just saved under `name`.
    std::string SavedPlan(const std::string& name) {
        state.log.Weights[1] = 150;
        dialogs.saveNames = {Path(name)};
        // ASSERT_TRUE cannot stand here, since it returns without a value and this function
        // returns a string. A failed save is therefore recorded and the test runs on.
        EXPECT_TRUE(files.SaveFile(true));
        return Path(name);
    }

    AppState state;
    ScriptedDialogs dialogs;
    RecordingCanvas canvas;
    StandInWindow window;
    // Built from the four members above, so it must stay below them: members are constructed in
    // the order of declaration and destroyed in reverse.
    FileCommands files{state, dialogs, canvas, window};
};

TEST_F(FileCommandsCore, SaveAsWritesTheChosenNameAndRemembersIt) {
    state.log.Weights[1] = 150;
    // Typed without an extension; the file, its path and its recent entry all get "plan.wyw",
    // while the title stays "plan".
    dialogs.saveNames = {Path("plan")};
    ASSERT_TRUE(files.SaveFile(false));  // an unnamed file asks for a name

    ASSERT_EQ(dialogs.saveSpecs.size(), 1u);
    EXPECT_EQ(dialogs.saveSpecs[0].title, "Save Weight File As");
    EXPECT_EQ(dialogs.saveSpecs[0].initialName, "NEW.wyw");
    EXPECT_EQ(dialogs.saveSpecs[0].folder, "/documents");
    EXPECT_EQ(state.doc.FilePath, Path("plan.wyw"));
    EXPECT_EQ(state.doc.FileTitle, "plan");
    EXPECT_TRUE(state.doc.Saved);
    EXPECT_EQ(state.recent.RecentCount, 1);
    EXPECT_EQ(state.recent.RecentFile[0], Path("plan.wyw"));
    // The expected folder is the path cut at its last slash: "/x/plan.wyw" would give "/x". The
    // next dialog starts there instead of in /documents.
    EXPECT_EQ(files.DialogFolder(), Path("plan.wyw").substr(0, Path("plan.wyw").rfind('/')));
    EXPECT_EQ(window.captions, 1);
    EXPECT_EQ(window.recentMenus, 1);
    // The hourglass must have been put up at least once and be gone when the command returns.
    EXPECT_FALSE(canvas.Busy());
    EXPECT_GE(canvas.hourglassCount, 1);
    EXPECT_TRUE(dialogs.messages.empty());

    // Read back into a fresh log, so the 150 can come only from the disk.
    WeightLog read;
    ASSERT_TRUE(ReadWeightFile(Path("plan.wyw"), read));
    EXPECT_EQ(read.Weights[1], 150);
}

// Each answer to "save first?" and what the command does next.
struct SaveAnswerCase {
    const char* name;
    int answer;
    bool saveNameGiven;  // the Save As dialog that a Yes leads to
    // True when New opens the file information, false when it returns to the main display.
    bool goesOn;
};
// GoogleTest finds this by the namespace of its argument, so it must stay beside the struct;
// failures then show the case's name instead of raw bytes.
void PrintTo(const SaveAnswerCase& c, std::ostream* out) { *out << c.name; }

// The fixture is already a test class, so only the parameter interface is added, not a second test
// base.
class SaveFirst : public FileCommandsCore, public ::testing::WithParamInterface<SaveAnswerCase> {};

TEST_P(SaveFirst, NewGoesOnOnlyWhenNothingIsLost) {
    const SaveAnswerCase& c = GetParam();
    state.doc.Saved = false;
    dialogs.answers = {c.answer};
    // With no name scripted, the Save As dialog counts as cancelled and not as unexpected, which
    // the Yes_SaveCancelled case relies on.
    if (c.saveNameGiven) dialogs.saveNames = {Path("kept.wyw")};
    files.NewFile();

    ASSERT_GE(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, "New Weight File");
    EXPECT_EQ(dialogs.messages[0].text, "Do you want to save the current file before you start a new file?");
    EXPECT_EQ(dialogs.messages[0].code, MbYesNoCancelQuestion);
    // Exactly one of the two ways out is taken: the file information opens, or the main display
    // comes back.
    EXPECT_EQ(window.fileInfoOpenings, c.goesOn ? 1 : 0);
    EXPECT_EQ(window.mainDisplays, c.goesOn ? 0 : 1);
    // In Yes_Saved the title is NEW again although kept.wyw has just been written: the save
    // finishes first, then the new file begins.
    EXPECT_EQ(state.doc.FileTitle, c.goesOn ? "NEW" : (c.saveNameGiven ? "kept" : "NEW"));
    EXPECT_EQ(std::filesystem::exists(Path("kept.wyw")), c.saveNameGiven);
    EXPECT_EQ(dialogs.unexpected, 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, SaveFirst,
                         ::testing::Values(SaveAnswerCase{"Yes_Saved", IdYes, true, true},
                                           SaveAnswerCase{"Yes_SaveCancelled", IdYes, false, false},
                                           SaveAnswerCase{"No", IdNo, false, true},
                                           SaveAnswerCase{"Cancel", IdCancel, false, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(FileCommandsCore, AFileChangedOnDiskIsSavedOverOnlyOnYes) {
    const std::string path = SavedPlan("plan.wyw");
    WeightLog other = NewWeightLog(6, 15, 2000);
    other.Weights[1] = 140;
    other.Weights[2] = 139;
    // Written past the file commands, as another program would do it, so the state still describes
    // the file as it was last saved.
    ASSERT_TRUE(WriteWeightFile(path, other));

    dialogs.answers = {IdNo};
    EXPECT_FALSE(files.SaveFile(false));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, "Save Weight File");
    EXPECT_EQ(dialogs.messages[0].text, "PLAN.WYW was changed on disk since it was opened. Save over it?");
    // SavedPlan left the log marked as saved; the refused save has to take that mark back, because
    // disk and log now differ.
    EXPECT_FALSE(state.doc.Saved);
    WeightLog read;
    ASSERT_TRUE(ReadWeightFile(path, read));
    EXPECT_EQ(read.Weights[1], 140);

    dialogs.answers = {IdYes};
    // The No left the other program's file in place, so the same question comes again, and Yes
    // puts 150 over its 140.
    EXPECT_TRUE(files.SaveFile(false));
    ASSERT_TRUE(ReadWeightFile(path, read));
    EXPECT_EQ(read.Weights[1], 150);
    EXPECT_TRUE(state.doc.Saved);
}

TEST_F(FileCommandsCore, ALinkToNowhereGetsTheReplaceQuestionAndNoChoosesAgain) {
    // The link's target lies in a folder that does not exist. A plain existence test follows the
    // link and reports nothing there, so the name needs a look at the link itself.
    ASSERT_EQ(symlink(Path("gone/away.wyw").c_str(), Path("link.wyw").c_str()), 0);
    state.log.Weights[1] = 150;
    // The No sends the user back to the dialog, which takes the second name; hence two save
    // dialogs but one question.
    dialogs.saveNames = {Path("link.wyw"), Path("other.wyw")};
    dialogs.answers = {IdNo};
    ASSERT_TRUE(files.SaveFile(true));

    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, "Save Weight File As");
    EXPECT_EQ(dialogs.messages[0].text,
              "link.wyw already exists: it is a link to " + Path("gone/away.wyw") + ". Do you want to replace it?");
    EXPECT_EQ(state.doc.FilePath, Path("other.wyw"));
    EXPECT_TRUE(std::filesystem::exists(Path("other.wyw")));
    EXPECT_EQ(dialogs.saveSpecs.size(), 2u);
}

TEST_F(FileCommandsCore, OpenReplacesTheLogOnlyByACompleteFileAndRetryReadsAgain) {
    const std::string path = SavedPlan("plan.wyw");
    state.log.Weights[1] = 120;  // typed since, then thrown away by No
    state.doc.Saved = false;
    // The unnamed stream is destroyed at the end of the statement, so the text is on disk before
    // the file is opened.
    std::ofstream(Path("broken.wyw")) << "not a weight file\n";

    // No answers the save question, Cancel the open error, which is why the error is message 1 and
    // not 0.
    dialogs.answers = {IdNo, IdCancel};
    dialogs.openNames = {Path("broken")};
    files.OpenFile();
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].title, "File Open Error");
    EXPECT_EQ(dialogs.messages[1].code, MbRetryCancelStop);
    // Agreeing to lose the edits is not enough to lose them: with no complete file read, the typed
    // 120 and the old path stay.
    EXPECT_EQ(state.log.Weights[1], 120);
    EXPECT_EQ(state.doc.FilePath, path);

    // The recent pick needs no dialog; a Retry after the file is mended reads it.
    ASSERT_TRUE(files.PickNamedFile(Path("broken.wyw")));
    dialogs.messages.clear();
    dialogs.answers = {IdNo, IdRetry};
    // Runs while a message is up, before its answer takes effect, so the good copy is in place
    // when Retry reads. The title test keeps the save question from mending the file too early.
    dialogs.whileShown = [&](const testing::ShownMessage& m) {
        if (m.title == "File Open Error")
            std::filesystem::copy_file(path, Path("broken.wyw"), std::filesystem::copy_options::overwrite_existing);
    };
    files.OpenFile();
    // The one dialog is from the first Open; the picked file was opened without another.
    EXPECT_EQ(dialogs.openSpecs.size(), 1u);
    EXPECT_EQ(state.log.Weights[1], 150);
    EXPECT_EQ(state.doc.FileTitle, "broken");
    EXPECT_TRUE(state.doc.Saved);
    // The pick is used up, so a later Open would ask for a name again.
    EXPECT_FALSE(state.OpenRecent);
    EXPECT_EQ(state.recent.RecentFile[0], Path("broken.wyw"));
    EXPECT_EQ(state.recent.RecentFile[1], path);
}

TEST_F(FileCommandsCore, ExitWritesTheRecentFilesOrStopsOnCancel) {
    SavedPlan("plan.wyw");
    state.doc.Saved = false;
    dialogs.answers = {IdCancel};
    // Exit gives -1 when the user cancels and has then written nothing; 0 means the program may
    // end.
    EXPECT_EQ(files.Exit(), -1);
    EXPECT_FALSE(std::filesystem::exists(Path("weight.ini")));

    dialogs.answers = {IdNo};
    EXPECT_EQ(files.Exit(), 0);
    EXPECT_EQ(LoadRecentFiles(Path("weight.ini")).RecentFile[0], Path("plan.wyw"));
    EXPECT_EQ(dialogs.messages.back().title, "Exit Pondrel");
}

TEST(FolderOf, IsTheCleanedAbsoluteFolder) {
    EXPECT_EQ(FolderOf("/a/b/plan.wyw"), "/a/b");
    EXPECT_EQ(FolderOf("/plan.wyw"), "/");
    // The "." goes, "b/.." cancels out and the double slash counts as one, which leaves /a/c.
    EXPECT_EQ(FolderOf("/a/./b/../c//plan.wyw"), "/a/c");
    // A bare name belongs to the current folder, not to an empty one.
    EXPECT_EQ(FolderOf("plan.wyw"), std::filesystem::current_path().string());
}

}  // namespace
}  // namespace pondrel
