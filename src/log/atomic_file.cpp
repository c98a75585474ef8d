#include "log/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <limits>
#include <random>
#include <vector>

#include "log/file_names.h"
#include "log/message_text.h"
#include "log/save_target.h"

// POSIX calls rather than QSaveFile: the command-line companion links only
// the core libraries, and the save must flush the folder, keep its
// temporary name within the folder's limit, follow links under the
// protected-links rule and keep ACLs and hard links, which QSaveFile does not.

namespace pondrel {

namespace {

constexpr int kTemporaryTries = 64;  // then the folder is given up on
constexpr std::size_t kRandomChars = 8;
constexpr std::size_t kReadChunk = std::size_t{64} * 1024;
// A save takes well under a second; a temporary this old was left by one
// that was killed, never by one still running.
constexpr std::time_t kStaleTemporaryAge = std::time_t{60} * 60;

std::string Why(int err) { return std::strerror(err); }

FileResult WriteFailure(const std::string& path, const std::string& why) {
    return FileResult::Failure(JoinSentences({"Could not write " + Escaped(path) + ": " + why}));
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::function<std::string()>& NameSource() {
    static std::function<std::string()> source;
    return source;
}

std::string RandomPart() {
    if (NameSource()) return NameSource()().substr(0, kRandomChars);
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937_64 random(
        std::random_device{}() ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        static_cast<std::uint64_t>(getpid()));
    std::string part;
    for (std::size_t i = 0; i < kRandomChars; ++i) part += kChars[random() % (sizeof kChars - 1)];
    return part;
}

// The part of `name` that a name beside it keeps, cut (on a character
// boundary) so that "." part "." random tail fits `nameMax`.
std::string NamePart(const std::string& name, std::size_t nameMax, std::size_t tailSize) {
    const std::size_t extra = 2 + kRandomChars + tailSize;
    std::size_t keep = nameMax > extra ? std::min(name.size(), nameMax - extra) : 0;
    while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
    return name.substr(0, keep);
}

const std::string kTemporaryTail = ".tmp";
const std::string kCopyTail = ".old";

// A fresh name for the temporary file beside `name`: a hidden name with a
// random part.
std::string TemporaryName(const std::string& name, std::size_t nameMax) {
    return "." + NamePart(name, nameMax, kTemporaryTail.size()) + "." + RandomPart() + kTemporaryTail;
}

// A fresh name for the copy of the old text kept beside a file written in
// place: not hidden, as it is left only when the user is told where.
std::string CopyName(const std::string& name, std::size_t nameMax) {
    return NamePart(name, nameMax, kCopyTail.size()) + "." + RandomPart() + kCopyTail;
}

// Creates a new file exclusively under a fresh name from `makeName`; -1
// with `err` set when none could be made.
int CreateFresh(const std::string& folder, const std::function<std::string()>& makeName, mode_t mode, std::string& made,
                int& err) {
    int fd = -1;
    for (int tries = 0; tries < kTemporaryTries && fd < 0; ++tries) {
        made = JoinPath(folder, makeName());
        fd = open(made.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0) {
            err = errno;
            if (err != EEXIST && err != EINTR) break;
        }
    }
    return fd;
}

bool WriteAll(int fd, const std::string& content, off_t offset, int& err) {
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = pwrite(fd, content.data() + done, content.size() - done, offset + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Copies the file open as `from` into `to`, a chunk at a time (a file with
// hard links may be any file); `size` gets the bytes copied.
bool CopyAll(int from, int to, off_t& size, int& err) {
    char chunk[kReadChunk];
    for (size = 0;;) {
        const ssize_t n = pread(from, chunk, sizeof chunk, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        if (n == 0) return true;
        if (!WriteAll(to, std::string(chunk, static_cast<std::size_t>(n)), size, err)) return false;
        size += n;
    }
}

// Closes `fd`; false with `err` set when the close reports a late write error.
bool CloseChecked(int fd, int& err) {
    if (close(fd) != 0 && errno != EINTR) {
        err = errno;
        return false;
    }
    return true;
}

// The rename is only durable once the folder's entry is on disk too. A
// folder that cannot be flushed still holds the new file, so the save has
// succeeded, but the user is told that a crash now could lose it.
std::string FlushFolder(const std::string& path, const std::string& folder) {
    const std::string saved = "The file " + Escaped(path) + " was saved, but may not be on disk yet: ";
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return JoinSentences(
            {saved + "the folder " + Escaped(folder) + " could not be opened to flush it (" + Why(errno) + ")"});
    const int flushed = fsync(dir) == 0 ? 0 : errno;
    close(dir);
    if (flushed == 0) return {};
    return JoinSentences({saved + "the folder " + Escaped(folder) + " could not be flushed (" + Why(flushed) + ")"});
}

// The extended attributes of `from` (its ACL among them) on the new file,
// each where the user may set it; others (such as trusted.* for a user,
// or names the file system here does not take) are left.
void CopyAttributes(const std::string& from, int to) {
    const ssize_t listSize = llistxattr(from.c_str(), nullptr, 0);
    if (listSize <= 0) return;
    std::vector<char> names(static_cast<std::size_t>(listSize));
    const ssize_t got = llistxattr(from.c_str(), names.data(), names.size());
    if (got <= 0) return;
    std::vector<char> value;
    for (std::size_t at = 0; at < static_cast<std::size_t>(got);) {
        const char* name = names.data() + at;
        at += std::strlen(name) + 1;
        const ssize_t size = lgetxattr(from.c_str(), name, nullptr, 0);
        if (size < 0) continue;
        value.resize(static_cast<std::size_t>(size));
        const ssize_t read = lgetxattr(from.c_str(), name, value.data(), value.size());
        if (read < 0) continue;
        (void)fsetxattr(to, name, value.data(), static_cast<std::size_t>(read), 0);
    }
}

constexpr const char* kAccessAcl = "system.posix_acl_access";

// The ACL of the file open as `fd` with its owning group's entry emptied:
// the group is another now. False when it has no ACL.
bool EmptyGroupEntry(int fd) {
    std::string acl(4096, '\0');
    const ssize_t n = fgetxattr(fd, kAccessAcl, acl.data(), acl.size());
    if (n < 4) return false;
    acl.resize(static_cast<std::size_t>(n));
    // The kernel's form: a 4-byte version, then 8-byte entries (tag and
    // permissions as 16-bit, the id as 32-bit little-endian numbers).
    constexpr unsigned kGroupObj = 0x04;
    for (std::size_t at = 4; at + 8 <= acl.size(); at += 8) {
        const unsigned tag = static_cast<unsigned char>(acl[at]) | (static_cast<unsigned char>(acl[at + 1]) << 8);
        if (tag == kGroupObj) acl[at + 2] = acl[at + 3] = '\0';
    }
    return fsetxattr(fd, kAccessAcl, acl.data(), acl.size(), 0) == 0;
}

// Owner, group, extended attributes and permissions of `old` on the new
// file `fd`, as far as the user may give them. The permissions come last,
// since a change of owner may clear their special bits; they match the
// ACL, which came from the same file. A group that could not be kept gets
// none of the old group's permissions, which were meant for other people:
// its ACL entry is emptied, or without an ACL the mode's group part (not
// the ACL's mask, since with no mask bits the kernel skips the ACL and its
// denials with it).
void TakeAttributes(int fd, const std::string& from, const struct stat& old) {
    if (fchown(fd, old.st_uid, old.st_gid) != 0) (void)!fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    // A file without an ACL of its own gets none from the folder's default
    // ACL either: its permissions alone say who may read it.
    if (lgetxattr(from.c_str(), kAccessAcl, nullptr, 0) < 0 && errno == ENODATA) (void)fremovexattr(fd, kAccessAcl);
    CopyAttributes(from, fd);
    mode_t mode = old.st_mode & 07777;
    struct stat now {};
    if (fstat(fd, &now) == 0 && now.st_gid != old.st_gid) {
        mode &= ~static_cast<mode_t>(S_ISGID);
        if (!EmptyGroupEntry(fd)) mode &= ~static_cast<mode_t>(S_IRWXG);
    }
    (void)!fchmod(fd, mode);
}

// The new text into the file open as `fd`, in place. Room is claimed first,
// so that a full disk stops the save before the old text is touched
// (`touched` stays false then).
bool OverwriteInPlace(int fd, const std::string& content, off_t oldSize, int& err, bool& touched) {
    touched = false;
    const auto size = static_cast<off_t>(content.size());
    if (size > oldSize) {
        const int room = posix_fallocate(fd, oldSize, size - oldSize);
        if (room != 0 && room != EOPNOTSUPP && room != EINVAL) {
            err = room;
            return false;
        }
    }
    touched = true;
    return WriteAll(fd, content, 0, err) && (ftruncate(fd, size) == 0 || ((err = errno), false)) &&
           (fsync(fd) == 0 || ((err = errno), false));
}

void Identify(int fd, FileIdentity* saved) {
    struct stat st {};
    if (saved != nullptr && fstat(fd, &st) == 0) *saved = IdentityFrom(st);
}

// For a folder that refuses new files: the file is rewritten where it is.
FileResult WriteInPlace(const std::string& path, const std::string& target, const std::string& content,
                        const std::string& folder, int refused, const struct stat& old, FileIdentity* saved) {
    const std::string because = "the folder " + Escaped(folder) + " does not allow new files (" + Why(refused) + ")";
    const int fd = open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return WriteFailure(path, because + ", and the file cannot be written: " + Why(errno));
    int err = 0;
    bool touched = false;
    const bool written = OverwriteInPlace(fd, content, old.st_size, err, touched);
    if (!touched) {
        close(fd);
        return WriteFailure(path, because + ", and there is no room for the file: " + Why(err));
    }
    if (written) Identify(fd, saved);
    const bool closed = CloseChecked(fd, err);
    if (written && closed) return FileResult::Success();
    FileResult r = WriteFailure(path, Why(err) + " while the file was written in place, because " + because);
    r.partlyWritten = true;
    return r;
}

// Temporaries of this name left in `folder` by a save that was killed:
// the user's own regular files, older than any save could still be running.
void RemoveStaleTemporaries(const std::string& folder, const std::string& name, std::size_t nameMax) {
    const std::string prefix = "." + NamePart(name, nameMax, kTemporaryTail.size()) + ".";
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return;
    const std::time_t before = std::time(nullptr) - kStaleTemporaryAge;
    while (const dirent* entry = readdir(dir)) {
        const std::string entryName = entry->d_name;
        if (entryName.size() != prefix.size() + kRandomChars + kTemporaryTail.size() ||
            entryName.compare(0, prefix.size(), prefix) != 0 ||
            entryName.compare(entryName.size() - kTemporaryTail.size(), kTemporaryTail.size(), kTemporaryTail) != 0)
            continue;
        struct stat st {};
        if (fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISREG(st.st_mode) && st.st_uid == geteuid() && st.st_mtim.tv_sec < before)
            (void)unlinkat(dirfd(dir), entry->d_name, 0);
    }
    closedir(dir);
}

// A file with more than one name: written in place, so that every name
// sees the new text, after a complete copy of the old text beside it.
FileResult WriteLinkedInPlace(const std::string& path, const std::string& target, const std::string& content,
                              const std::string& folder, std::size_t nameMax, const struct stat& old,
                              FileIdentity* saved) {
    const std::string linked = "it has more than one name (hard links), so it is written in place";
    const int fd = open(target.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return WriteFailure(path, linked + ", and it cannot be read for a copy of its old text: " + Why(errno));
    // (a read that fails part-way is said as a copy that could not be made)
    int err = 0;
    std::string copy;
    const int copyFd = CreateFresh(
        folder, [&] { return CopyName(NameOf(target), nameMax); }, 0600, copy, err);
    if (copyFd < 0) {
        close(fd);
        // A folder that takes no new file at all is written in place as
        // every save into it is.
        if (err == EACCES || err == EPERM) return WriteInPlace(path, target, content, folder, err, old, saved);
        return WriteFailure(path, linked + ", and no copy of its old text could be made beside it: " + Why(err));
    }
    off_t oldSize = 0;
    const bool copied = CopyAll(fd, copyFd, oldSize, err) && (fsync(copyFd) == 0 || ((err = errno), false));
    if (!CloseChecked(copyFd, err) || !copied) {
        close(fd);
        unlink(copy.c_str());
        return WriteFailure(path, linked + ", and no copy of its old text could be made beside it: " + Why(err));
    }
    (void)FlushFolder(path, folder);  // the copy is findable after a crash
    bool touched = false;
    const bool written = OverwriteInPlace(fd, content, oldSize, err, touched);
    if (written) Identify(fd, saved);
    const bool closed = CloseChecked(fd, err);
    if (!touched) {
        unlink(copy.c_str());
        return WriteFailure(path, linked + ", and there is no room for the new text: " + Why(err));
    }
    if (!written || !closed) {
        FileResult r = WriteFailure(
            path, Why(err) + " while " + linked + ". A copy of its old text is kept as " + Escaped(copy));
        r.partlyWritten = true;
        return r;
    }
    unlink(copy.c_str());
    RemoveStaleTemporaries(folder, NameOf(target), nameMax);
    FileResult done = FileResult::Success();
    done.warning = FlushFolder(path, folder);
    return done;
}

}  // namespace

void SetTemporaryNameSource(std::function<std::string()> next) { NameSource() = std::move(next); }

// Long and branching on purpose: one straight sequence of system calls
// (follow, check the identity, create, copy the attributes, write, flush,
// check again, rename, flush the folder), each failure ending the save at
// its own step with its own message and its own clean-up. Split, the
// clean-up of each step would be spread over several functions.
FileResult ReplaceFileAtomically(const std::string& path, const std::string& content, const SaveOptions& options) {
    if (path.empty() || path.find('\0') != std::string::npos)
        return WriteFailure("\"" + path + "\"", "the name is not a valid file name");
    const SaveTarget followed = FollowLinksForSave(path);
    if (!followed.ok) return WriteFailure(path, followed.why);
    const std::string& target = followed.path;

    struct stat old {};
    const bool exists = stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return WriteFailure(path, Why(errno));
    if (exists) {
        if (S_ISDIR(old.st_mode)) return WriteFailure(path, Why(EISDIR));
        if (!S_ISREG(old.st_mode)) return WriteFailure(path, "it is not a regular file");
        // A write-protected file stays protected, although a rename could
        // replace it; the superuser, whom the system lets write anything,
        // is held to the file's permissions.
        if (geteuid() == 0 && (old.st_mode & 0222) == 0)
            return WriteFailure(path, "it is write-protected (its permissions let no one write it)");
        const int probe = open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (probe < 0) return WriteFailure(path, Why(errno));
        close(probe);
    }
    // Another program's change since the file was read is not overwritten
    // unseen.
    auto changed = [&options, &target] {
        if (!options.expected.known) return false;
        const FileIdentity now = IdentityOf(target);
        return now.known && now != options.expected;
    };
    if (changed()) {
        FileResult r = WriteFailure(path, "it was changed on disk since it was read");
        r.changedOnDisk = true;
        return r;
    }

    const std::string folder = FolderOf(target);
    const long limit = pathconf(folder.c_str(), _PC_NAME_MAX);
    const std::size_t nameMax = limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX;
    if (exists && old.st_nlink > 1)
        return WriteLinkedInPlace(path, target, content, folder, nameMax, old, options.saved);

    // Readable by the user alone until it has the target's attributes.
    const mode_t mode = exists ? 0600 : 0666;
    std::string temp;
    int err = 0;
    const int fd = CreateFresh(
        folder, [&] { return TemporaryName(NameOf(target), nameMax); }, mode, temp, err);
    if (fd < 0) {
        if (exists && (err == EACCES || err == EPERM))
            return WriteInPlace(path, target, content, folder, err, old, options.saved);
        if (err == EEXIST)
            return WriteFailure(path, "no free name for a temporary file was found in the folder " + Escaped(folder));
        if (err == EACCES || err == EPERM)
            return WriteFailure(path, "the folder " + Escaped(folder) + " does not allow new files (" + Why(err) + ")");
        return WriteFailure(path, Why(err));
    }
    if (exists) TakeAttributes(fd, target, old);
    const bool written = WriteAll(fd, content, 0, err) && (fsync(fd) == 0 || ((err = errno), false));
    if (written) Identify(fd, options.saved);
    const bool closed = CloseChecked(fd, err);
    if (!written || !closed) {
        unlink(temp.c_str());
        return WriteFailure(path, Why(err));
    }
    if (changed()) {
        unlink(temp.c_str());
        FileResult r = WriteFailure(path, "it was changed on disk since it was read");
        r.changedOnDisk = true;
        return r;
    }
    if (rename(temp.c_str(), target.c_str()) != 0) {
        err = errno;
        unlink(temp.c_str());
        return WriteFailure(path, Why(err));
    }
    RemoveStaleTemporaries(folder, NameOf(target), nameMax);
    FileResult done = FileResult::Success();
    done.warning = FlushFolder(path, folder);
    return done;
}

}  // namespace pondrel
