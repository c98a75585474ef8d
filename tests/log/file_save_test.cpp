// Saving under faults a user or another user of the folder can cause: links,
// planted names, long names, folders that refuse new files, a full disk.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>

#include "log/atomic_file.h"
#include "log/recent_files.h"
#include "temp_folder.h"
#include "log/weight_file.h"

using namespace pondrel;
namespace fs = std::filesystem;

namespace {

// Adds two things to the temporary folder: control over the names of temporary files, which is
// state shared by the whole process, and a way to run a body without superuser rights.
class FileSave : public pondrel::testing::TempFolder {
protected:
    void TearDown() override {
        // A test's own source may hold a reference to one of its local variables, so it must not
        // outlive the test.
        SetTemporaryNameSource({});
        TempFolder::TearDown();
    }
    void WriteInARefusingFolder();
    // Permission checks do not bind the superuser (CI may run as root):
    // there the body runs in a child process as the user "nobody".
    void Unprivileged(const std::function<void()>& body) {
        // An ordinary user needs no child process; the body then runs right here.
        if (geteuid() != 0) return body();
        constexpr uid_t kNobody = 65534;
        // The child can work in the folder, and change its permissions, only if it owns it.
        ASSERT_EQ(chown(dir_.c_str(), kNobody, kNobody), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The group has to go first: once setuid has given up the superuser, setgid to another
            // group is refused. access then finds out whether the new user can reach the folder at
            // all. 77 is the exit code by which the parent tells "could not run" from a failed
            // body.
            if (setgid(kNobody) != 0 || setuid(kNobody) != 0 || access(dir_.c_str(), W_OK | X_OK) != 0) _exit(77);
            body();
            // The child must end here, or it would go on with the remaining tests as a second copy
            // of the program. Its recorded failures exist only in its own memory, so the exit code
            // carries the result.
            _exit(HasFailure() ? 1 : 0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // A child killed by a signal has no exit code, and counts as a failure.
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no unprivileged user to run as";
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the unprivileged run failed (its output is above)";
    }
};

TEST_F(FileSave, ThroughALinkChainTheFinalTargetIsWrittenAndTheLinksStay) {
    fs::create_directory(Path("real"));
    Put(Path("real/diet.wyw"), "old");
    // The chain has two links: diet.wyw leads to middle.wyw by a full path, and that leads to
    // real/diet.wyw by a path that starts at the link's own folder.
    fs::create_symlink("real/diet.wyw", Path("middle.wyw"));  // relative to its folder
    fs::create_symlink(Path("middle.wyw"), Path("diet.wyw"));

    ASSERT_TRUE(ReplaceFileAtomically(Path("diet.wyw"), "new"));
    EXPECT_TRUE(fs::is_symlink(Path("diet.wyw")));
    EXPECT_TRUE(fs::is_symlink(Path("middle.wyw")));
    EXPECT_EQ(Bytes(Path("real/diet.wyw")), "new");

    // weight.ini goes the same way.
    Put(Path("real/weight.ini"), "old");
    fs::create_symlink("real/weight.ini", Path("weight.ini"));
    RecentFiles recent;
    RFile_Update(recent, "/a.wyw");
    ASSERT_TRUE(SaveRecentFiles(Path("weight.ini"), recent));
    EXPECT_TRUE(fs::is_symlink(Path("weight.ini")));
    EXPECT_EQ(Bytes(Path("real/weight.ini")), RecentFilesText(recent));
    // The two are diet.wyw and weight.ini. The links' target folder is looked at, since a
    // temporary could have been left beside the real file.
    EXPECT_EQ(std::distance(fs::directory_iterator(Path("real")), {}), 2);  // no temporary left
}

// The new file appears where the link points, and the link itself is not replaced by a file.
TEST_F(FileSave, ALinkToNowhereNamesTheFileToMake) {
    fs::create_directory(Path("real"));
    fs::create_symlink("real/new.wyw", Path("new.wyw"));
    ASSERT_TRUE(ReplaceFileAtomically(Path("new.wyw"), "text"));
    EXPECT_TRUE(fs::is_symlink(Path("new.wyw")));
    EXPECT_EQ(Bytes(Path("real/new.wyw")), "text");
}

TEST_F(FileSave, PlantedDanglingLinksUnderTemporaryNamesAreNeverFollowed) {
    // Another user of the folder guessed the first two temporary names.
    const std::string victim = Path("elsewhere.txt");
    fs::create_symlink(victim, Path(".diet.wyw.aaaaaaaa.tmp"));
    fs::create_symlink(victim, Path(".diet.wyw.bbbbbbbb.tmp"));
    int calls = 0;
    // The names run aaaaaaaa, bbbbbbbb, cccccccc: the first two are taken by the links, so the
    // third call gives the first free one.
    SetTemporaryNameSource([&calls] { return std::string(8, static_cast<char>('a' + calls++)); });

    ASSERT_TRUE(ReplaceFileAtomically(Path("diet.wyw"), "weights"));
    EXPECT_EQ(calls, 3);
    // Writing through either link would have created this file.
    EXPECT_FALSE(fs::exists(victim));
    EXPECT_EQ(Bytes(Path("diet.wyw")), "weights");
    EXPECT_EQ(FileCount(), 3u);  // the file and the two planted links
}

TEST_F(FileSave, WhenEveryTemporaryNameIsTakenTheSaveFailsInsteadOfSpinning) {
    fs::create_symlink(Path("nowhere"), Path(".diet.wyw.aaaaaaaa.tmp"));
    // The source repeats one taken name for ever, so the save ends only if the number of tries is
    // limited.
    SetTemporaryNameSource([] { return std::string("aaaaaaaa"); });
    Put(Path("diet.wyw"), "old");
    const FileResult r = ReplaceFileAtomically(Path("diet.wyw"), "new");
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error, "Could not write " + Path("diet.wyw") +
                           ": no free name for a temporary file was found in the folder " + dir_.string() + ".");
    EXPECT_EQ(Bytes(Path("diet.wyw")), "old");
}

TEST_F(FileSave, APathHoldingANulIsRefusedAtOnce) {
    // A system call reads a path up to its first NUL, so without the check this would write
    // spec.wyw.
    const std::string path = Path("spec.wyw") + std::string(1, '\0') + "evil";
    const FileResult r = ReplaceFileAtomically(path, "x");
    ASSERT_FALSE(r);
    EXPECT_NE(r.error.find("\\x00evil\": the name is not a valid file name."), std::string::npos) << r.error;
    EXPECT_EQ(FileCount(), 0u);
}

TEST_F(FileSave, NamesUpToTheFolderLimitSave) {
    // A temporary name in the form seen above adds 14 bytes: a dot in front, then a dot, eight
    // letters and ".tmp". 243 + 14 = 257 is past the usual limit of 255 bytes for a name, so for
    // each of these lengths the name has to be shortened.
    for (std::size_t length : {243u, 250u, 255u}) {
        SCOPED_TRACE(length);
        const std::string name = std::string(length - 4, 'n') + ".wyw";
        ASSERT_TRUE(ReplaceFileAtomically(Path(name), "first"));
        ASSERT_TRUE(ReplaceFileAtomically(Path(name), "second"));
        EXPECT_EQ(Bytes(Path(name)), "second");
    }
    // A name of several-byte characters is cut on a character boundary.
    std::string wide;
    while (wide.size() + 2 <= 251) wide += "\xC3\xA9";  // é
    // The loop ends at 250 bytes, 125 characters of two bytes; the extension makes 254.
    ASSERT_TRUE(ReplaceFileAtomically(Path(wide + ".wyw"), "x"));
    EXPECT_EQ(FileCount(), 4u);
}

TEST_F(FileSave, PermissionsAndModeOfTheTargetAreKept) {
    const std::string path = Path("private.wyw");
    Put(path, "old");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    const mode_t before = umask(0);  // the temporary must not take a wider mode
    const FileResult r = ReplaceFileAtomically(path, "new");
    // Restored before the first check, because a failed ASSERT leaves the function and the open
    // mask would stay for later tests.
    umask(before);
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(FileSave, AFolderThatRefusesNewFilesGetsTheFileWrittenInPlace) {
    Unprivileged([this] { WriteInARefusingFolder(); });
}

void FileSave::WriteInARefusingFolder() {
    const std::string path = Path("diet.wyw");
    // Longer than its replacement on purpose: written in place without cutting the file, "new"
    // would leave "newolder and longer text".
    Put(path, "an older and longer text");
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    // Without write permission on the folder no name can be added or renamed in it, but the file
    // inside can still be opened for writing.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);

    const FileResult r = ReplaceFileAtomically(path, "new");
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(Bytes(path), "new");
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    // The same inode shows that the old file was overwritten and no new one renamed over it.
    EXPECT_EQ(after.st_ino, before.st_ino);

    // A new file there cannot be made; the message names the folder.
    const FileResult fresh = ReplaceFileAtomically(Path("other.wyw"), "x");
    ASSERT_FALSE(fresh);
    EXPECT_EQ(fresh.error, "Could not write " + Path("other.wyw") + ": the folder " + dir_.string() +
                               " does not allow new files (Permission denied).");

    // Nor can a write-protected file in it: the file is the cause.
    fs::permissions(path, fs::perms::owner_read);
    // Here both ways are closed, and the message gives the file's own error instead of blaming the
    // folder.
    const FileResult locked = ReplaceFileAtomically(path, "newer");
    ASSERT_FALSE(locked);
    EXPECT_EQ(locked.error, "Could not write " + path + ": Permission denied.");
    EXPECT_EQ(Bytes(path), "new");
}

TEST_F(FileSave, AFullDiskLeavesTheOldFileAndNoTemporary) {
    const std::string path = Path("diet.wyw");
    Put(path, "old weights");
    // The file-size limit makes every write past 100 bytes fail as a full disk would.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Only the soft limit is lowered; the hard one stays, so the process may raise it again. The
    // signal is ignored first because its default action ends the process, while an ignored one
    // lets the write fail with an error.
    rlimit small = saved;
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const FileResult r = ReplaceFileAtomically(path, std::string(1000, 'x'));
    // The limit holds for every file the process writes, so it is lifted before the checks can
    // report anything.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, SIG_DFL);

    ASSERT_FALSE(r);
    EXPECT_EQ(r.error, "Could not write " + path + ": File too large.");
    EXPECT_FALSE(r.partlyWritten);
    EXPECT_EQ(Bytes(path), "old weights");
    EXPECT_EQ(FileCount(), 1u);
}

TEST_F(FileSave, SpecialFilesAndFoldersAreNeverReplaced) {
    ASSERT_EQ(mkfifo(Path("pipe.wyw").c_str(), 0600), 0);
    // The link is followed to decide: its target is a device, so nothing is written, and the link
    // stays as it was.
    fs::create_symlink("/dev/null", Path("null.wyw"));
    fs::create_directory(Path("folder.wyw"));
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"pipe.wyw", "it is not a regular file"},
        {"null.wyw", "it is not a regular file"},
        {"folder.wyw", "Is a directory"},
    };
    for (const auto& [name, why] : cases) {
        const FileResult r = ReplaceFileAtomically(Path(name), "x");
        ASSERT_FALSE(r) << name;
        EXPECT_EQ(r.error, "Could not write " + Path(name) + ": " + why + ".");
    }
    EXPECT_TRUE(fs::is_fifo(Path("pipe.wyw")));
    EXPECT_TRUE(fs::is_symlink(Path("null.wyw")));
    EXPECT_EQ(FileCount(), 3u);
}

}  // namespace
