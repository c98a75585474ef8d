// The file commands over real temporary folders: Save, Save As, Open, the
// recent-file list, the file dialogs' start folder and the names they give.
#include <QDir>
#include <sys/stat.h>

#include "app_window_fixture.h"

namespace pondrel {
namespace {

TEST_F(AppTest, SaveUnderATypedNameWithoutExtension) {
    FrmWeight& f = Start();
    // The typed name has no extension: the file becomes John.wyw, the title John and the caption
    // JOHN.
    dialogs.saveNames = {Path("John")};
    Trigger("mnuFileSave");
    ASSERT_EQ(dialogs.saveSpecs.size(), 1u);
    EXPECT_EQ(dialogs.saveSpecs[0].initialName, "NEW.wyw");
    EXPECT_TRUE(QFile::exists(In("John.wyw")));
    EXPECT_EQ(f.State().doc.FilePath, Path("John.wyw"));
    EXPECT_EQ(f.State().doc.FileTitle, "John");
    EXPECT_EQ(Caption(), "Pondrel, Current File: JOHN");
    EXPECT_TRUE(f.State().doc.Saved);
    // The & makes the digit the entry's key in the open menu; entry 0 therefore carries the number
    // 1.
    EXPECT_EQ(Action("mnuFileRecent_0")->text().toStdString(), "&1 " + Path("John.wyw"));
    EXPECT_TRUE(Action("mnuFileBar3")->isVisible());

    // Saved again: no dialog, same file.
    MakeUnsaved(190);
    Trigger("mnuFileSave");
    EXPECT_EQ(dialogs.saveSpecs.size(), 1u);
    EXPECT_TRUE(f.State().doc.Saved);
    EXPECT_EQ(dialogs.unexpected, 0);
}

TEST_F(AppTest, FailedWriteKeepsTheNameUnsavedAndTheOldFile) {
    FrmWeight& f = Start();
    dialogs.saveNames = {Path("good.wyw")};
    Trigger("mnuFileSaveAs");
    // Kept to prove at the end that the failed saves did not touch the file that was open before
    // them.
    const std::string before = ReadText(In("good.wyw"));
    // A folder under the target's name: the name exists, yet no file can be written there.
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken.wyw"));

    // existed tells whether something already has the target's name, and so whether the message
    // may speak of an unchanged file.
    struct Target {
        QString name;
        bool existed;
    };
    for (const Target& t : {Target{"missing-folder/x.wyw", false}, Target{"taken.wyw", true}}) {
        SCOPED_TRACE(t.name.toStdString());
        dialogs.messages.clear();
        dialogs.saveNames = {Path(t.name)};
        dialogs.answers = {IdOk};
        MakeUnsaved();
        Trigger("mnuFileSaveAs");
        ASSERT_EQ(dialogs.messages.size(), 1u);
        const std::string& text = dialogs.messages[0].text;
        EXPECT_NE(text.find(Path(t.name)), std::string::npos);
        // Compares two truths: "unchanged" must appear for taken.wyw and must not appear for the
        // path in the missing folder.
        EXPECT_EQ(text.find("unchanged") != std::string::npos, t.existed);
        EXPECT_FALSE(f.State().doc.Saved);
        // The chosen name is kept even though nothing was written, with the log still marked
        // unsaved.
        EXPECT_EQ(f.State().doc.FilePath, Path(t.name));
        // The one entry is good.wyw; a name whose write failed does not get into the list.
        EXPECT_EQ(f.State().recent.RecentCount, 1);
    }
    EXPECT_EQ(ReadText(In("good.wyw")), before);
}

// Each failure message: the reason once, the path once, then what to do.
TEST_F(AppTest, FailureMessagesEndEachSentenceOnceAndNameThePathOnce) {
    // Takes away what SetUp put there, so this first start has to fail with a message.
    QFile::remove(In("table.dat"));
    Start();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Pondrel cannot start. The file " + Path("table.dat") +
                                            " could not be opened: No such file or directory. Start Pondrel with the "
                                            "pondrel command, which puts the file there.");

    ASSERT_TRUE(QFile::copy(PONDREL_DATA "/table.dat", In("table.dat")));
    // A folder in the place of weight.ini makes writing the recent list fail at exit.
    ASSERT_TRUE(QDir(dir.path()).mkdir("weight.ini"));
    // Clears the record in place: the object stays the same, so the window that still refers to it
    // is not left with a dead reference.
    dialogs = {};
    FrmWeight& f = Start();
    dialogs.saveNames = {Path("missing/x.wyw")};
    // In order: OK to the failed write, No to saving at exit, OK to the recent list that could not
    // be kept. The exit question is message 1.
    dialogs.answers = {IdOk, IdNo, IdOk};  // the failed save left the log unsaved
    Trigger("mnuFileSaveAs");
    Trigger("mnuFileExit");
    ASSERT_EQ(dialogs.messages.size(), 3u);
    EXPECT_EQ(dialogs.messages[0].text,
              "Could not write " + Path("missing/x.wyw") +
                  ": No such file or directory. No file was written. Your data are still here; "
                  "save them under another name or in another folder.");
    EXPECT_EQ(dialogs.messages[2].text,
              "Could not write " + Path("weight.ini") +
                  ": Is a directory. The list of recent files is not kept; to keep it next time, "
                  "make sure Pondrel may write that file.");
    // A recent list that cannot be written is reported but does not keep the program open.
    EXPECT_TRUE(f.Ended());
}

TEST_F(AppTest, CaptionUpperCasesEveryLetterOfTheTitle) {
    Start();
    // One letter outside ASCII and one sign without a capital form: the first must change, the
    // second must stay as it is.
    dialogs.saveNames = {Path("my w\u00e9ight \u2603 file.wyw")};
    Trigger("mnuFileSaveAs");
    EXPECT_EQ(w->windowTitle(), QString("Pondrel, Current File: MY W\u00c9IGHT \u2603 FILE"));
}

TEST_F(AppTest, OpeningAFifoFailsAtOnceInTheOpenErrorFlow) {
    // Opening a pipe for reading normally waits until someone writes to it. Nobody does here, so a
    // reader that did not look at the kind of file first would hang the test.
    ASSERT_EQ(mkfifo(Path("pipe.wyw").c_str(), 0600), 0);
    FrmWeight& f = Start();
    dialogs.openNames = {Path("pipe.wyw")};
    dialogs.answers = {IdCancel};
    Trigger("mnuFileOpen");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, "File Open Error");
    EXPECT_EQ(dialogs.messages[0].text, "The file " + Path("pipe.wyw") + " is not a regular file.");
    EXPECT_EQ(f.State().doc.FileTitle, "NEW");
}

TEST_F(AppTest, OpenReplacesTheLogOnlyWhenTheWholeFileWasRead) {
    FrmWeight& f = Start();
    MakeUnsaved(201);
    // An extension in capitals is accepted as it stands: the file is found under exactly this
    // name, and the title is Plan.
    dialogs.saveNames = {Path("Plan.WYW")};
    Trigger("mnuFileSaveAs");
    const std::string text = ReadText(In("Plan.WYW"));
    {
        QFile broken(In("Broken.wyw"));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        // The first third of a good file, so it starts correctly and then breaks off. The braces
        // around it close the file before the window reads it.
        broken.write(QByteArray::fromStdString(text.substr(0, text.size() / 3)));
    }
    ASSERT_TRUE(QFile::copy(In("Plan.WYW"), In("May.Wyw")));
    // The No that follows throws away this 150; finding 201 afterwards shows that the log came
    // from the file.
    MakeUnsaved(150);
    dialogs.answers = {IdNo};
    dialogs.openNames = {Path("Plan.WYW")};
    Trigger("mnuFileOpen");
    EXPECT_EQ(f.State().log.StartWeight, 201);
    EXPECT_EQ(f.State().doc.FileTitle, "Plan");
    EXPECT_EQ(Caption(), "Pondrel, Current File: PLAN");
    EXPECT_TRUE(f.State().doc.Saved);

    // A broken file, and a name whose odd extension makes it look for
    // "May.Wyw.wyw": Retry reads again, Cancel changes nothing.
    for (const QString& name : {QString("Broken.wyw"), QString("May.Wyw")}) {
        SCOPED_TRACE(name.toStdString());
        // Saved is left true on purpose, so no save question comes and both answers go to the open
        // error. The 177, which is in no file, shows whether a failed reading touched the log.
        f.State().log.StartWeight = 177;
        dialogs.messages.clear();
        dialogs.openNames = {Path(name)};
        dialogs.answers = {IdRetry, IdCancel};
        Trigger("mnuFileOpen");
        ASSERT_EQ(dialogs.messages.size(), 2u);
        EXPECT_EQ(dialogs.messages[0].title, "File Open Error");
        EXPECT_EQ(dialogs.messages[0].code, MbRetryCancelStop);
        EXPECT_FALSE(dialogs.messages[0].text.empty());
        EXPECT_EQ(f.State().log.StartWeight, 177);
        EXPECT_EQ(f.State().doc.FileTitle, "Plan");
        EXPECT_EQ(f.State().doc.FilePath, Path("Plan.WYW"));
        EXPECT_EQ(Caption(), "Pondrel, Current File: PLAN");
    }
    // Plan.WYW alone: saving and reopening it made one entry, and the two names that failed made
    // none.
    EXPECT_EQ(f.State().recent.RecentCount, 1);
}

TEST_F(AppTest, MissingRecentEntryThenCancelChangesNothing) {
    QFile ini(In("weight.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // One path on a line, the first in quotes and the second without; the menu must show both
    // bare. The empty lines after them give no entries.
    ini.write(QByteArray::fromStdString("\"" + Path("Gone.wyw") + "\"\r\n" + Path("Here.wyw") + "\r\n\r\n\r\n"));
    ini.close();
    FrmWeight& f = Start();
    EXPECT_EQ(FileMenu(), (std::vector<std::string>{"&New Weight File", "&Open Weight File", "-", "&Save Weight File",
                                                    "Save Weight File &As", "-", "&1 " + Path("Gone.wyw"),
                                                    "&2 " + Path("Here.wyw"), "-", "E&xit"}));
    MakeUnsaved(166);
    // No gives up the unsaved 166, Cancel leaves the error; as the entry already names the file,
    // no open dialog comes between them.
    dialogs.answers = {IdNo, IdCancel};
    Trigger("mnuFileRecent_0");
    EXPECT_TRUE(dialogs.openSpecs.empty());
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].title, "File Open Error");
    EXPECT_EQ(f.State().log.StartWeight, 166);
    // The No alone must not mark the log as saved, since its changes are still there.
    EXPECT_FALSE(f.State().doc.Saved);
    EXPECT_EQ(Caption(), "Pondrel, Current File: NEW");
    // An entry whose file is missing stays in the list.
    EXPECT_EQ(f.State().recent.RecentFile[0], Path("Gone.wyw"));

    // Cancel in the save question drops the recent request: the next Open asks.
    dialogs.answers = {IdCancel};
    // The names count from 0, so this is the entry shown as "&2", Here.wyw.
    Trigger("mnuFileRecent_1");
    EXPECT_FALSE(f.State().OpenRecent);
    Trigger("mnuFileOpen");  // answers Cancel (unscripted) to the question again
    dialogs.answers = {IdNo};
    dialogs.openNames = {std::nullopt};
    Trigger("mnuFileOpen");
    // Three requests were made since the recent entry was tried, but only the last got past the
    // save question to the dialog.
    EXPECT_EQ(dialogs.openSpecs.size(), 1u);
}

TEST_F(AppTest, RecentMenuKeepsTheMostRecentFirstAcrossRuns) {
    FrmWeight& f = Start();
    auto saveAs = [&](const char* name) {
        dialogs.saveNames = {Path(name)};
        Trigger("mnuFileSaveAs");
    };
    for (const char* name : {"a.wyw", "b.wyw", "c.wyw", "d.wyw", "e.wyw"}) saveAs(name);
    auto recent = [&] {
        std::vector<std::string> items;
        // Keeps the items that begin with & and a digit from 1 to 4. "&New Weight File" begins
        // with & too, but an N follows.
        for (const std::string& s : FileMenu())
            if (s.rfind('&', 0) == 0 && s[1] >= '1' && s[1] <= '4') items.push_back(s);
        return items;
    };
    auto expect = [&](std::vector<const char*> names) {
        std::vector<std::string> want;
        // Position 0 becomes "&1 " and the full path, so both the order and the numbering are
        // compared.
        for (size_t i = 0; i < names.size(); ++i) want.push_back("&" + std::to_string(i + 1) + " " + Path(names[i]));
        EXPECT_EQ(recent(), want);
    };
    expect({"e.wyw", "d.wyw", "c.wyw", "b.wyw"});  // the fifth drops the oldest
    dialogs.answers = {};
    // Counted from 0 in e, d, c, b, entry 2 is c; it moves to the front and the others keep their
    // order.
    Trigger("mnuFileRecent_2");  // c moves to the top
    EXPECT_EQ(f.State().doc.FileTitle, "c");
    expect({"c.wyw", "e.wyw", "d.wyw", "b.wyw"});
    Trigger("mnuFileSave");  // first entry saved again
    expect({"c.wyw", "e.wyw", "d.wyw", "b.wyw"});
    saveAs("C.wyw");  // another case is another file
    // The new C.wyw pushes b.wyw out of the four places, while c.wyw stays as a separate file.
    expect({"C.wyw", "c.wyw", "e.wyw", "d.wyw"});

    Trigger("mnuFileExit");
    // The first window is gone before the next one starts, so the list can reach the second run
    // only through what Exit wrote.
    w.reset();
    Start();
    expect({"C.wyw", "c.wyw", "e.wyw", "d.wyw"});
}

// The first Open or Save As of a run starts in the user's documents folder
// (the home folder when there is none), later ones in the folder of the last
// file opened or saved.
TEST_F(AppTest, FileDialogsStartInDocumentsThenWhereTheLastFileWas) {
    ASSERT_TRUE(QDir(dir.path()).mkpath("config") && QDir(dir.path()).mkpath("Docs") &&
                QDir(dir.path()).mkpath("plans"));
    // Writes the settings file from which Qt takes the documents folder on Linux. Truncate matters
    // for the second call, which must replace the first folder.
    auto documentsAre = [&](const QString& folder) {
        QFile dirs(In("config/user-dirs.dirs"));
        ASSERT_TRUE(dirs.open(QIODevice::WriteOnly | QIODevice::Truncate));
        dirs.write(("XDG_DOCUMENTS_DIR=\"" + folder + "\"\n").toUtf8());
    };
    // Puts the variable back when the test ends, also when an assertion leaves it early. The old
    // value is read by the member initialisers, which run before the constructor's body sets the
    // new one; had tells an unset variable from an empty one.
    struct ConfigHome {  // the user's folders are read from here during the test
        const bool had = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        const QByteArray old = qgetenv("XDG_CONFIG_HOME");
        explicit ConfigHome(const QString& folder) { qputenv("XDG_CONFIG_HOME", folder.toUtf8()); }
        ~ConfigHome() { had ? qputenv("XDG_CONFIG_HOME", old) : qunsetenv("XDG_CONFIG_HOME"); }
    } configHome(In("config"));
    documentsAre(In("Docs"));

    FrmWeight& f = Start();
    // Both dialogs are cancelled, and a cancelled dialog must not count as a last folder: the
    // second still starts in Docs.
    dialogs.openNames = {std::nullopt};
    Trigger("mnuFileOpen");
    dialogs.saveNames = {std::nullopt};
    Trigger("mnuFileSaveAs");
    ASSERT_EQ(dialogs.openSpecs.size(), 1u);
    ASSERT_EQ(dialogs.saveSpecs.size(), 1u);
    EXPECT_EQ(dialogs.openSpecs[0].folder, Path("Docs"));
    EXPECT_EQ(dialogs.saveSpecs[0].folder, Path("Docs"));

    dialogs.saveNames = {Path("plans/may.wyw")};
    Trigger("mnuFileSaveAs");
    dialogs.openNames = {std::nullopt};
    Trigger("mnuFileOpen");
    EXPECT_EQ(dialogs.openSpecs.back().folder, Path("plans"));

    // A file opened without the dialog (recent list, command line) counts too.
    f.OpenNamedFile(Path("plans/may.wyw"));
    ASSERT_TRUE(QFile::copy(In("plans/may.wyw"), In("june.wyw")));
    f.OpenNamedFile(Path("june.wyw"));
    dialogs.saveNames = {std::nullopt};
    Trigger("mnuFileSaveAs");
    EXPECT_EQ(dialogs.saveSpecs.back().folder, dir.path().toStdString());

    // A run with no documents folder starts in the home folder.
    documentsAre(In("no-such-folder"));
    // A new window stands for a new run and has no last folder. The settings now name a folder
    // that does not exist, so the home folder is left.
    Start();
    dialogs.openNames = {std::nullopt};
    Trigger("mnuFileOpen");
    EXPECT_EQ(dialogs.openSpecs.back().folder, QDir::homePath().toStdString());
    EXPECT_EQ(dialogs.unexpected, 0);
}

}  // namespace
}  // namespace pondrel
