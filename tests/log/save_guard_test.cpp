// Saving where other users and other programs meet the file: links planted
// in a shared folder, ACLs and groups, hard links, a change made since the
// file was read, temporaries left by a killed save, the superuser and a
// write-protected file, a folder that cannot be flushed.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <fcntl.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>

#include "log/atomic_file.h"
#include "temp_folder.h"
#include "log/weight_file.h"

using namespace pondrel;
namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;

class SaveGuard : public pondrel::testing::TempFolder {
protected:
    // Runs `body` in a child process as the user "nobody"; false (and the
    // test skipped, saying why) where this process cannot become another
    // user.
    bool AsNobody(const std::function<void()>& body, const char* why) {
        const int status = ExitAsNobody(body, why);
        if (status < 0) return false;
        EXPECT_EQ(status, 0) << "the run as nobody failed";
        return true;
    }
    // The exit status of `body` run as nobody; -1 (with skipped_ saying why)
    // where that cannot be done.
    int ExitAsNobody(const std::function<void()>& body, const char* why) {
        if (geteuid() != 0) {
            skipped_ = std::string("not run as root, so no second user to ") + why;
            return -1;
        }
        const pid_t child = fork();
        if (child < 0) return -1;
        if (child == 0) {
            if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(77);
            body();
            _exit(::testing::Test::HasFailure() ? 1 : 0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status)) return 128;
        if (WEXITSTATUS(status) == 77) {
            skipped_ = std::string("the user nobody cannot be taken on, so no second user to ") + why;
            return -1;
        }
        return WEXITSTATUS(status);
    }
    // A sticky folder anyone may write, as /tmp is.
    std::string SharedFolder() {
        std::string shared = Path("shared");
        fs::create_directory(shared);
        chmod(shared.c_str(), 01777);
        return shared;
    }
    static void Age(const std::string& path, int seconds) {
        struct stat st {};
        ASSERT_EQ(lstat(path.c_str(), &st), 0);
        timespec times[2] = {{st.st_atim.tv_sec - seconds, 0}, {st.st_mtim.tv_sec - seconds, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
    }
    std::string skipped_;
};

#define SKIP_UNLESS(ran)                      \
    do {                                      \
        if (!(ran)) GTEST_SKIP() << skipped_; \
    } while (0)

// Links.

TEST_F(SaveGuard, AnotherUsersLinkInASharedFolderIsNotFollowed) {
    const std::string shared = SharedFolder();
    const std::string diary = Path("diary.txt");
    Put(diary, "dear diary");
    const std::string plan = shared + "/plan.wyw";
    const std::string dangling = shared + "/new.wyw";
    const std::string folderLink = shared + "/plans";
    fs::create_directory(Path("mine"));
    SKIP_UNLESS(AsNobody(
        [&] {
            ASSERT_EQ(symlink(diary.c_str(), plan.c_str()), 0);
            ASSERT_EQ(symlink(Path("made.txt").c_str(), dangling.c_str()), 0);
            ASSERT_EQ(symlink(Path("mine").c_str(), folderLink.c_str()), 0);
        },
        "plant a link as"));

    for (const std::string& name : {plan, dangling, folderLink + "/plan.wyw"}) {
        SCOPED_TRACE(name);
        const FileResult r = ReplaceFileAtomically(name, "a plan");
        ASSERT_FALSE(r);
        EXPECT_NE(r.error.find("which belongs to the user nobody in the shared folder " + shared), std::string::npos)
            << r.error;
        EXPECT_NE(r.error.find("a link there is followed only when it belongs to you or to the folder's owner"),
                  std::string::npos)
            << r.error;
    }
    EXPECT_EQ(Bytes(diary), "dear diary");
    EXPECT_FALSE(fs::exists(Path("made.txt")));
    EXPECT_TRUE(fs::is_empty(Path("mine")));
    EXPECT_TRUE(fs::is_symlink(plan));

    // The same through the weight file writer that pondrel-cli new uses.
    WeightLog log = NewWeightLog(3, 15, 1996);
    EXPECT_FALSE(WriteWeightFile(plan, log));
    EXPECT_EQ(Bytes(diary), "dear diary");
}

TEST_F(SaveGuard, LinksOfTheUserOrOfTheFoldersOwnerAreFollowed) {
    const std::string shared = SharedFolder();
    Put(Path("mine.wyw"), "old");
    fs::create_symlink(Path("mine.wyw"), shared + "/own.wyw");
    ASSERT_TRUE(ReplaceFileAtomically(shared + "/own.wyw", "new"));
    EXPECT_EQ(Bytes(Path("mine.wyw")), "new");

    // A link in a folder that belongs to its owner, though others may write there.
    const std::string theirs = Path("theirs");
    fs::create_directory(theirs);
    chmod(theirs.c_str(), 01777);
    SKIP_UNLESS(AsNobody([&] { ASSERT_EQ(symlink(Path("mine.wyw").c_str(), (theirs + "/l.wyw").c_str()), 0); },
                         "own a folder and a link as"));
    ASSERT_EQ(chown(theirs.c_str(), kNobody, kNobody), 0);
    ASSERT_TRUE(ReplaceFileAtomically(theirs + "/l.wyw", "newer"));
    EXPECT_EQ(Bytes(Path("mine.wyw")), "newer");
}

// ACLs and groups.

// A POSIX ACL in the kernel's xattr form: version 2, then (tag, perm, id)
// entries sorted by tag.
std::string AclBytes(uid_t deniedUser) {
    std::string acl;
    auto u32 = [&acl](std::uint32_t v) { acl.append(reinterpret_cast<const char*>(&v), 4); };
    auto entry = [&](std::uint16_t tag, std::uint16_t perm, std::uint32_t id) {
        acl.append(reinterpret_cast<const char*>(&tag), 2);
        acl.append(reinterpret_cast<const char*>(&perm), 2);
        u32(id);
    };
    u32(2);
    entry(0x01, 6, ~0u);         // user::rw-
    entry(0x02, 0, deniedUser);  // user:nobody:---
    entry(0x04, 0, ~0u);         // group::---
    entry(0x10, 4, ~0u);         // mask::r-- (with none, the kernel would skip the ACL)
    entry(0x20, 4, ~0u);         // other::r--
    return acl;
}

std::string Attribute(const std::string& path, const char* name) {
    std::string value(4096, '\0');
    const ssize_t n = getxattr(path.c_str(), name, value.data(), value.size());
    return n < 0 ? std::string("(none: ") + std::strerror(errno) + ")" : value.substr(0, static_cast<std::size_t>(n));
}

TEST_F(SaveGuard, TheAclAndOtherExtendedAttributesAreKept) {
    const std::string path = Path("private.wyw");
    Put(path, "old");
    const std::string acl = AclBytes(kNobody);
    if (setxattr(path.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
        GTEST_SKIP() << "the file system here takes no ACL: " << std::strerror(errno);
    ASSERT_EQ(setxattr(path.c_str(), "user.pondrel.note", "kept", 4, 0), 0);
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);

    const FileResult r = ReplaceFileAtomically(path, "new");
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(Bytes(path), "new");
    EXPECT_EQ(Attribute(path, "system.posix_acl_access"), acl);
    EXPECT_EQ(Attribute(path, "user.pondrel.note"), "kept");
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_gid, before.st_gid);
}

TEST_F(SaveGuard, TheFoldersDefaultAclDoesNotOpenAFileThatHadNone) {
    // The folder would give new files to nobody; the file predates that.
    const std::string path = Path("private.wyw");
    Put(path, "old");
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    std::string acl;
    auto u32 = [&acl](std::uint32_t v) { acl.append(reinterpret_cast<const char*>(&v), 4); };
    auto entry = [&](std::uint16_t tag, std::uint16_t perm, std::uint32_t id) {
        acl.append(reinterpret_cast<const char*>(&tag), 2);
        acl.append(reinterpret_cast<const char*>(&perm), 2);
        u32(id);
    };
    u32(2);
    entry(0x01, 6, ~0u);
    entry(0x02, 6, kNobody);  // user:nobody:rw-
    entry(0x04, 0, ~0u);
    entry(0x10, 6, ~0u);
    entry(0x20, 0, ~0u);
    if (setxattr(dir_.c_str(), "system.posix_acl_default", acl.data(), acl.size(), 0) != 0)
        GTEST_SKIP() << "the file system here takes no ACL: " << std::strerror(errno);
    ASSERT_TRUE(ReplaceFileAtomically(path, "secret"));
    EXPECT_EQ(Attribute(path, "system.posix_acl_access").rfind("(none", 0), 0u);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u) << std::oct << st.st_mode;
}

TEST_F(SaveGuard, TheUserTheAclDeniesCannotReadTheSavedFile) {
    const std::string path = Path("private.wyw");
    Put(path, "old");
    const std::string acl = AclBytes(kNobody);
    if (setxattr(path.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
        GTEST_SKIP() << "the file system here takes no ACL: " << std::strerror(errno);
    const int before = ExitAsNobody([&] { _exit(open(path.c_str(), O_RDONLY) < 0 ? 0 : 3); }, "read the file as");
    SKIP_UNLESS(before >= 0);
    if (before == 3)
        GTEST_SKIP() << "the file system here keeps ACLs but does not enforce them (nobody reads the old file)";
    ASSERT_TRUE(ReplaceFileAtomically(path, "secret"));
    SKIP_UNLESS(AsNobody(
        [&] {
            errno = 0;
            EXPECT_LT(open(path.c_str(), O_RDONLY), 0);
            EXPECT_EQ(errno, EACCES);
        },
        "read the file as"));
}

TEST_F(SaveGuard, AGroupThatCannotBeKeptGetsNoneOfItsPermissions) {
    // The file belongs to nobody with the group root, which nobody is not
    // in: nobody's save cannot keep the group.
    const std::string path = Path("shared.wyw");
    Put(path, "old");
    if (geteuid() == 0) {
        ASSERT_EQ(chown(path.c_str(), kNobody, 0), 0);
        ASSERT_EQ(chown(dir_.c_str(), kNobody, kNobody), 0);
    }
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    SKIP_UNLESS(AsNobody(
        [&] {
            ASSERT_TRUE(ReplaceFileAtomically(path, "new"));
            struct stat st {};
            ASSERT_EQ(stat(path.c_str(), &st), 0);
            EXPECT_NE(st.st_gid, 0u);
            EXPECT_EQ(st.st_mode & 0777, 0600u) << std::oct << st.st_mode;
        },
        "save a file of a group it is not in as"));
}

TEST_F(SaveGuard, AGroupThatCannotBeKeptLosesItsAclEntryAndTheDenialsStay) {
    // As above, with an ACL that denies the user daemon (uid 1) and lets
    // the group read.
    const std::string path = Path("shared.wyw");
    Put(path, "old");
    if (geteuid() == 0) {
        ASSERT_EQ(chown(path.c_str(), kNobody, 0), 0);
        ASSERT_EQ(chown(dir_.c_str(), kNobody, kNobody), 0);
    }
    std::string acl;
    auto u32 = [&acl](std::uint32_t v) { acl.append(reinterpret_cast<const char*>(&v), 4); };
    auto entry = [&](std::uint16_t tag, std::uint16_t perm, std::uint32_t id) {
        acl.append(reinterpret_cast<const char*>(&tag), 2);
        acl.append(reinterpret_cast<const char*>(&perm), 2);
        u32(id);
    };
    auto withGroup = [&](std::uint16_t groupPerm) {
        acl.clear();
        u32(2);
        entry(0x01, 6, ~0u);
        entry(0x02, 0, 1);  // user:daemon:---
        entry(0x04, groupPerm, ~0u);
        entry(0x10, 4, ~0u);
        entry(0x20, 4, ~0u);
        return acl;
    };
    const std::string before = withGroup(4), expected = withGroup(0);
    if (setxattr(path.c_str(), "system.posix_acl_access", before.data(), before.size(), 0) != 0)
        GTEST_SKIP() << "the file system here takes no ACL: " << std::strerror(errno);
    SKIP_UNLESS(AsNobody(
        [&] {
            ASSERT_TRUE(ReplaceFileAtomically(path, "new"));
            struct stat st {};
            ASSERT_EQ(stat(path.c_str(), &st), 0);
            EXPECT_NE(st.st_gid, 0u);
            EXPECT_EQ(Attribute(path, "system.posix_acl_access"), expected);
        },
        "save a file of a group it is not in as"));
    // The user the ACL denies still cannot read it.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (setgid(1) != 0 || setuid(1) != 0) _exit(77);
        _exit(open(path.c_str(), O_RDONLY) < 0 && errno == EACCES ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "the user daemon cannot be taken on to check the denial";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the user the ACL denies can read the saved file";
}

// Hard links.

TEST_F(SaveGuard, EveryNameOfAHardLinkedFileSeesTheNewText) {
    const std::string h1 = Path("h1.wyw"), h2 = Path("h2.wyw");
    Put(h1, "old text");
    fs::create_hard_link(h1, h2);
    const FileResult r = ReplaceFileAtomically(h1, "new");
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(Bytes(h1), "new");
    EXPECT_EQ(Bytes(h2), "new");
    EXPECT_EQ(fs::hard_link_count(h1), 2u);
    EXPECT_EQ(FileCount(), 2u);  // the copy of the old text is gone
}

TEST_F(SaveGuard, AHardLinkedFileKeepsItsOldTextWhenTheSaveCannotStart) {
    // The file-size limit fails every write past 100 bytes, as a full disk
    // would: first the new text's room, then the copy of a longer old text.
    struct Case {
        std::string old, next, why;
    };
    const std::vector<Case> cases = {
        {"old text", std::string(1000, 'x'), "there is no room for the new text: File too large"},
        {std::string(200, 'o'), "new", "no copy of its old text could be made beside it: File too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        fs::remove_all(Path("h1.wyw"));
        fs::remove_all(Path("h2.wyw"));
        const std::string h1 = Path("h1.wyw");
        Put(h1, c.old);
        fs::create_hard_link(h1, Path("h2.wyw"));
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit small = saved;
        small.rlim_cur = 100;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        const FileResult r = ReplaceFileAtomically(h1, c.next);
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, SIG_DFL);
        ASSERT_FALSE(r);
        EXPECT_FALSE(r.partlyWritten);
        EXPECT_EQ(r.error, "Could not write " + h1 +
                               ": it has more than one name (hard links), so it is written "
                               "in place, and " +
                               c.why + ".");
        EXPECT_EQ(Bytes(Path("h2.wyw")), c.old);
        EXPECT_EQ(FileCount(), 2u);
    }
}

// Changes made by another program.

TEST_F(SaveGuard, AFileChangedSinceItWasReadIsNotOverwritten) {
    const std::string path = Path("plan.wyw");
    WeightLog log = NewWeightLog(3, 15, 1996);
    ASSERT_TRUE(WriteWeightFile(path, log));
    WeightLog read;
    FileIdentity identity;
    ASSERT_TRUE(ReadWeightFile(path, read, &identity));
    EXPECT_EQ(identity, IdentityOf(path));

    // Unchanged: the save goes ahead and gives the new identity.
    FileIdentity saved;
    SaveOptions options;
    options.expected = identity;
    options.saved = &saved;
    ASSERT_TRUE(WriteWeightFile(path, read, options));
    EXPECT_TRUE(saved.known);
    EXPECT_EQ(saved, IdentityOf(path));

    // Another program rewrites it in place, keeping inode and size: only
    // the modification time tells, to the nanosecond.
    const std::string theirs = Bytes(path);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    Put(path, theirs);
    timespec times[2] = {st.st_atim, st.st_mtim};
    times[1].tv_nsec = (times[1].tv_nsec + 1) % 1000000000;
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    options.expected = saved;
    read.Weights[2] = 149;
    const FileResult r = WriteWeightFile(path, read, options);
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.changedOnDisk);
    EXPECT_EQ(r.error, "Could not write " + path + ": it was changed on disk since it was read.");
    EXPECT_EQ(Bytes(path), theirs);

    // Replaced by another file under the same name.
    ASSERT_TRUE(ReplaceFileAtomically(path, theirs));
    options.expected = IdentityOf(Path("nothing"));
    EXPECT_FALSE(options.expected.known);
    options.expected = saved;
    EXPECT_TRUE(WriteWeightFile(path, read, options).changedOnDisk);

    // Gone: nothing to overwrite, so the save makes it again.
    fs::remove(path);
    ASSERT_TRUE(WriteWeightFile(path, read, options));
}

// What a killed save left, the superuser, the folder flush.

TEST_F(SaveGuard, TemporariesLeftByAKilledSaveGoWithTheNextSave) {
    const std::string stale = Path(".diet.wyw.k1lled00.tmp");
    const std::string running = Path(".diet.wyw.running.tmp");
    const std::string otherName = Path(".other.wyw.k1lled00.tmp");
    const std::string lookalike = Path(".diet.wyw.k1lled00.old");
    for (const std::string& p : {stale, running, otherName, lookalike}) Put(p, "part");
    Put(Path(".diet.wyw.running1.tmp"), "part");
    for (const std::string& p : {stale, otherName, lookalike}) Age(p, 2 * 60 * 60);
    ASSERT_TRUE(ReplaceFileAtomically(Path("diet.wyw"), "weights"));
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(Path(".diet.wyw.running1.tmp")));  // may belong to a save still running
    EXPECT_TRUE(fs::exists(otherName));
    EXPECT_TRUE(fs::exists(lookalike));
    EXPECT_TRUE(fs::exists(running));

    // Another user's are left to them.
    const std::string theirs = Path(".diet.wyw.theirs00.tmp");
    Put(theirs, "part");
    Age(theirs, 2 * 60 * 60);
    if (geteuid() != 0) GTEST_SKIP() << "not run as root, so no other user's temporary to leave";
    ASSERT_EQ(chown(theirs.c_str(), kNobody, kNobody), 0);
    ASSERT_TRUE(ReplaceFileAtomically(Path("diet.wyw"), "weights"));
    EXPECT_TRUE(fs::exists(theirs));
}

TEST_F(SaveGuard, AWriteProtectedFileIsNotReplacedEvenByTheSuperuser) {
    const std::string path = Path("locked.wyw");
    Put(path, "old");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    const FileResult r = ReplaceFileAtomically(path, "new");
    ASSERT_FALSE(r);
    if (geteuid() == 0)
        EXPECT_EQ(r.error,
                  "Could not write " + path + ": it is write-protected (its permissions let no one write it).");
    else EXPECT_EQ(r.error, "Could not write " + path + ": Permission denied.");
    EXPECT_EQ(Bytes(path), "old");
}

TEST_F(SaveGuard, AFolderThatCannotBeFlushedIsSaid) {
    // Nobody may make files in the folder but not list it, so it cannot be
    // opened for the flush.
    if (geteuid() == 0) {
        ASSERT_EQ(chown(dir_.c_str(), kNobody, kNobody), 0);
    }
    const std::string path = Path("plan.wyw");
    const std::string folder = dir_.string();
    auto body = [&] {
        ASSERT_EQ(chmod(folder.c_str(), 0300), 0);
        const FileResult r = ReplaceFileAtomically(path, "weights");
        chmod(folder.c_str(), 0700);
        ASSERT_TRUE(r) << r.error;
        EXPECT_EQ(r.warning, "The file " + path + " was saved, but may not be on disk yet: the folder " + folder +
                                 " could not be opened to flush it (Permission denied).");
        EXPECT_EQ(Bytes(path), "weights");
    };
    if (geteuid() != 0) return body();
    SKIP_UNLESS(AsNobody(body, "be refused the folder's listing as"));
}

}  // namespace
