// `pondrel [FILE]`: the command line's answers and the file it opens at start.
#include <QDir>

#include "app_window_fixture.h"
#include "app/command_line.h"
#include "log/weight_file.h"

namespace pondrel {
namespace {

// `pondrel FILE`: the file named on the command line is opened once the
// window is up, as Open does; a bad path gives the File Open Error.
TEST_F(AppTest, CommandLineFileOpensAtStart) {
    // The start weight 201 is what the check on the window's log looks for later, so the value
    // must have travelled through the file on disk.
    WeightLog plan = NewWeightLog(6, 15, 2024);
    plan.StartWeight = 201;
    ASSERT_TRUE(WriteWeightFile(Path("May.wyw"), plan).ok);
    const CommandLine line = ParseCommandLine({"pondrel", In("May.wyw")});
    // A parse that asks to exit at once gives no file to open, so the test stops here before a
    // window is built.
    ASSERT_FALSE(line.exitNow);
    FrmWeight& f = Start(line.file.value_or(""));
    // The file is opened after Start may already have returned, so the test keeps the event loop
    // turning until the caption follows. May.wyw appears as MAY: extension dropped, letters in
    // capitals.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Caption() == "Pondrel, Current File: MAY"; })) << Caption();
    EXPECT_EQ(f.State().log.StartWeight, 201);
    EXPECT_TRUE(f.State().doc.Saved);
    EXPECT_EQ(f.State().recent.RecentFile[0], Path("May.wyw"));
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(dialogs.openSpecs.empty());
    EXPECT_TRUE(MainDisplayUp());
}

TEST_F(AppTest, CommandLineBadPathGivesFileOpenErrorAndStartsAsNew) {
    const CommandLine line = ParseCommandLine({"pondrel", In("Gone.wyw")});
    // Answers are used up in order: Retry makes the window read the missing file a second time,
    // which gives a second message, and Cancel ends the attempt there.
    dialogs.answers = {IdRetry, IdCancel};
    FrmWeight& f = Start(line.file.value_or(""));
    // Asserted, not just expected, because the checks below index into the messages.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.messages.size() >= 2; }));
    LetQueuedStepsRun();  // and no third
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].title, "File Open Error");
    EXPECT_EQ(dialogs.messages[0].code, MbRetryCancelStop);
    EXPECT_NE(dialogs.messages[0].text.find("Gone.wyw"), std::string::npos);
    EXPECT_EQ(Caption(), "Pondrel, Current File: NEW");
    EXPECT_EQ(f.State().doc.FileTitle, "NEW");
    EXPECT_TRUE(f.State().doc.Saved);
    EXPECT_EQ(f.State().recent.RecentCount, 0);
    EXPECT_TRUE(MainDisplayUp());
    EXPECT_EQ(dialogs.unexpected, 0);
}

TEST_F(AppTest, CommandLineWithoutFileChangesNothing) {
    const CommandLine line = ParseCommandLine({"pondrel"});
    EXPECT_FALSE(line.exitNow);
    // No argument gives an empty optional, not an empty path; value_or turns it into the "" that
    // Start takes as no file.
    EXPECT_FALSE(line.file.has_value());
    FrmWeight& f = Start(line.file.value_or(""));
    LetQueuedStepsRun();
    EXPECT_EQ(Caption(), "Pondrel, Current File: NEW");
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(dialogs.openSpecs.empty());
    EXPECT_EQ(f.State().recent.RecentCount, 0);
}

// Needs no window: the parser hands back status and texts as values, so the answers can be
// compared without ending the process.
TEST(CommandLineTest, HelpVersionMistakesAndRelativePaths) {
    const CommandLine version = ParseCommandLine({"pondrel", "--version"});
    EXPECT_TRUE(version.exitNow);
    EXPECT_EQ(version.status, 0);
    // The literals are joined at compile time, so PONDREL_VERSION has to be a string literal
    // itself.
    EXPECT_EQ(version.out, "Pondrel " PONDREL_VERSION "\n");

    const CommandLine help = ParseCommandLine({"pondrel", "--help"});
    EXPECT_TRUE(help.exitNow);
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("[file.wyw]"), std::string::npos);
    EXPECT_NE(help.out.find("--version"), std::string::npos);

    for (const QStringList& wrong :
         {QStringList{"pondrel", "--frobnicate"}, QStringList{"pondrel", "a.wyw", "b.wyw"}}) {
        // An unknown option and a second file name get the same treatment: status 2, nothing in
        // out, and a pointer to --help in err.
        const CommandLine r = ParseCommandLine(wrong);
        EXPECT_TRUE(r.exitNow) << wrong.join(' ').toStdString();
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.out.empty());
        EXPECT_NE(r.err.find("pondrel --help"), std::string::npos) << r.err;
    }

    const CommandLine relative = ParseCommandLine({"pondrel", "plans/a.wyw"});
    // The relative path is made absolute against the current folder. An empty optional never
    // equals a string, so this also proves that a file was given.
    EXPECT_EQ(relative.file, QDir::current().absoluteFilePath("plans/a.wyw").toStdString());
}

}  // namespace
}  // namespace pondrel
