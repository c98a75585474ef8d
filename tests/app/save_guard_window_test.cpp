// What the window asks before a save: a name that exists as a link the
// save dialog took for a new name, and a file that another program has
// changed since the window opened or saved it.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/frm_weight.h"
#include "recording_print_page.h"
#include "scripted_dialogs.h"
#include "log/weight_file.h"

namespace pondrel {
namespace {

namespace fs = std::filesystem;
using testing::RecordingPrintTarget;
using testing::ScriptedDialogs;

struct NoHelp : HelpViewer {
    void ShowContents(const std::string&) override {}
};

class SaveQuestions : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QFile::copy(PONDREL_DATA "/table.dat", dir.filePath("table.dat")));
        w = std::make_unique<FrmWeight>(
            AppEnvironment{dir.path().toStdString(), 6, 15, 2000, dialogs, printer, help, [](int) {}});
        w->show();
        QApplication::processEvents();
    }
    std::string Path(const std::string& name) const { return dir.filePath(QString::fromStdString(name)).toStdString(); }
    static std::string Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void CtrlS() {
        QTest::keyClick(w.get(), Qt::Key_S, Qt::ControlModifier);
        QApplication::processEvents();
    }
    static WeightLog Plan(std::initializer_list<std::pair<int, double>> days) {
        WeightLog log = NewWeightLog(3, 15, 1996);
        for (const auto& [k, weight] : days) log.Weights[static_cast<std::size_t>(k)] = weight;
        return log;
    }
    static WeightLog Read(const std::string& path) {
        WeightLog log;
        EXPECT_TRUE(ReadWeightFile(path, log));
        return log;
    }

    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    RecordingPrintTarget printer;
    NoHelp help;
    std::unique_ptr<FrmWeight> w;
};

TEST_F(SaveQuestions, AFileChangedOnDiskSinceItWasOpenedIsNotOverwrittenUnasked) {
    const std::string path = Path("plan.wyw");
    WeightLog mine = Plan({{1, 150}});
    ASSERT_TRUE(WriteWeightFile(path, mine));
    dialogs.openNames = {path};
    w->RunCommand(CmdOpen);
    ASSERT_TRUE(dialogs.messages.empty()) << dialogs.messages[0].text;

    // pondrel-cli import puts three days into it meanwhile.
    WeightLog imported = Plan({{1, 150}, {2, 149.5}, {3, 149}, {4, 148.5}});
    ASSERT_TRUE(WriteWeightFile(path, imported));
    const std::string theirs = Bytes(path);
    // A day edited in the window.
    w->State().log.Weights[5] = 148;
    w->State().doc.Saved = false;

    dialogs.answers = {IdNo};
    CtrlS();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "PLAN.WYW was changed on disk since it was opened. Save over it?");
    EXPECT_EQ(dialogs.messages[0].code, MbYesNoCancelQuestion);
    EXPECT_EQ(Bytes(path), theirs);
    EXPECT_FALSE(w->State().doc.Saved);

    dialogs.answers = {IdYes};
    CtrlS();
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].text, dialogs.messages[0].text);
    EXPECT_EQ(Read(path).Weights[5], 148);
    EXPECT_EQ(Read(path).Weights[2], 0);
    EXPECT_TRUE(w->State().doc.Saved);

    // The window knows the file it wrote: the next save asks nothing.
    w->State().log.Weights[6] = 147;
    CtrlS();
    EXPECT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(Read(path).Weights[6], 147);

    // Exit's save question answered Yes, then No to saving over a changed
    // file: the program stays, with the plan unsaved.
    ASSERT_TRUE(WriteWeightFile(path, imported));
    w->State().log.Weights[7] = 146;
    w->State().doc.Saved = false;
    dialogs.answers = {IdYes, IdNo};
    w->RunCommand(CmdExit);
    ASSERT_EQ(dialogs.messages.size(), 4u);
    EXPECT_EQ(dialogs.messages[3].text, "PLAN.WYW was changed on disk since it was opened. Save over it?");
    EXPECT_FALSE(w->Ended());
    EXPECT_FALSE(w->State().doc.Saved);
    EXPECT_EQ(Read(path).Weights[7], 0);
    EXPECT_EQ(dialogs.unexpected, 0);
}

TEST_F(SaveQuestions, ANameThatIsALinkToNowhereGetsTheReplaceQuestion) {
    fs::create_directory(Path("elsewhere"));
    const std::string link = Path("plan.wyw");
    const std::string target = Path("elsewhere/plan.wyw");
    fs::create_symlink(target, link);

    // No: the dialog comes back for another name (here cancelled).
    dialogs.saveNames = {link, std::nullopt};
    dialogs.answers = {IdNo};
    w->RunCommand(CmdSaveAs);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
              "plan.wyw already exists: it is a link to " + target + ". Do you want to replace it?");
    EXPECT_EQ(dialogs.messages[0].title, "Save Weight File As");
    EXPECT_EQ(dialogs.messages[0].code, MbYesNoCancelQuestion);
    EXPECT_EQ(dialogs.saveSpecs.size(), 2u);
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(w->windowTitle().toStdString(), "Pondrel, Current File: NEW");

    // Cancel stops the save.
    dialogs.saveNames = {link};
    dialogs.answers = {IdCancel};
    w->RunCommand(CmdSaveAs);
    EXPECT_EQ(dialogs.saveSpecs.size(), 3u);
    EXPECT_FALSE(fs::exists(target));

    // Yes: written through the user's own link.
    dialogs.saveNames = {link};
    dialogs.answers = {IdYes};
    w->RunCommand(CmdSaveAs);
    EXPECT_EQ(dialogs.messages.size(), 3u);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::exists(target));
    EXPECT_TRUE(w->State().doc.Saved);

    // A name that does not exist asks nothing beyond the dialog.
    dialogs.saveNames = {Path("fresh.wyw")};
    w->RunCommand(CmdSaveAs);
    EXPECT_EQ(dialogs.messages.size(), 3u);
    EXPECT_TRUE(fs::exists(Path("fresh.wyw")));
    EXPECT_EQ(dialogs.unexpected, 0);
}

TEST_F(SaveQuestions, ALinkPlantedByAnotherUserIsRefusedAndTheMessageSaysWhy) {
    if (geteuid() != 0) GTEST_SKIP() << "not run as root, so no link can be given to another user";
    const std::string shared = Path("shared");
    fs::create_directory(shared);
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    const std::string diary = Path("diary.txt");
    const std::string link = shared + "/plan.wyw";
    fs::create_symlink(diary, link);  // to nowhere yet: the save would make the diary
    ASSERT_EQ(lchown(link.c_str(), 65534, 65534), 0);

    dialogs.saveNames = {link};
    dialogs.answers = {IdYes};
    w->RunCommand(CmdSaveAs);
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].text,
              "plan.wyw already exists: it is a link to " + diary + ". Do you want to replace it?");
    EXPECT_EQ(dialogs.messages[1].title, "File Save Error");
    EXPECT_NE(dialogs.messages[1].text.find("which belongs to the user nobody in the shared folder " + shared),
              std::string::npos)
        << dialogs.messages[1].text;
    EXPECT_FALSE(fs::exists(diary));
    EXPECT_FALSE(w->State().doc.Saved);
}

}  // namespace
}  // namespace pondrel
