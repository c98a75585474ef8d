#include "atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <limits>
#include <cstring>
#include <random>

#include "message_text.h"

// POSIX calls rather than QSaveFile: the command-line companion links only
// the core libraries, and the save must flush the folder and keep its
// temporary name within the folder's limit, which QSaveFile does not.

namespace pondrel {

namespace {

constexpr int kMaxLinkHops = 40;        // as the kernel's own limit
constexpr int kTemporaryTries = 64;     // then the folder is given up on
constexpr std::size_t kRandomChars = 8;
constexpr std::size_t kReadChunk = 64 * 1024;

std::string Why(int err) { return std::strerror(err); }

FileResult WriteFailure(const std::string& path, const std::string& why) {
    return FileResult::Failure(JoinSentences({"Could not write " + path + ": " + why}));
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

// The file a save replaces: the final target of a chain of links (a link
// that points nowhere names the file to be made). False with `err` set when
// the chain cannot be followed.
bool FinalTarget(const std::string& path, std::string& target, int& err) {
    target = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat st {};
        if (lstat(target.c_str(), &st) != 0) {
            if (errno == ENOENT) return true;
            err = errno;
            return false;
        }
        if (!S_ISLNK(st.st_mode)) return true;
        std::string link(static_cast<std::size_t>(PATH_MAX), '\0');
        const ssize_t n = readlink(target.c_str(), link.data(), link.size());
        if (n < 0 || static_cast<std::size_t>(n) >= link.size()) {
            err = n < 0 ? errno : ENAMETOOLONG;
            return false;
        }
        link.resize(static_cast<std::size_t>(n));
        target = link.front() == '/' ? link : JoinPath(FolderOf(target), link);
    }
    err = ELOOP;
    return false;
}

std::function<std::string()>& NameSource() {
    static std::function<std::string()> source;
    return source;
}

std::string RandomPart() {
    if (NameSource()) return NameSource()().substr(0, kRandomChars);
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937_64 random(std::random_device{}() ^
                                  static_cast<std::uint64_t>(
                                      std::chrono::steady_clock::now().time_since_epoch().count()) ^
                                  static_cast<std::uint64_t>(getpid()));
    std::string part;
    for (std::size_t i = 0; i < kRandomChars; ++i) part += kChars[random() % (sizeof kChars - 1)];
    return part;
}

// A fresh name for the temporary file beside `name`: a hidden name with a
// random part, cut (on a character boundary) so that it fits `nameMax`.
std::string TemporaryName(const std::string& name, std::size_t nameMax) {
    const std::string tail = ".tmp";
    const std::size_t extra = 2 + kRandomChars + tail.size();  // "." name "." random ".tmp"
    std::size_t keep = nameMax > extra ? std::min(name.size(), nameMax - extra) : 0;
    while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
        --keep;
    return "." + name.substr(0, keep) + "." + RandomPart() + tail;
}

bool WriteAll(int fd, const std::string& content, off_t offset, int& err) {
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = pwrite(fd, content.data() + done, content.size() - done,
                                 offset + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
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
// folder that cannot be flushed (some file systems refuse) still holds the
// new file, so nothing is reported.
void FlushFolder(const std::string& folder) {
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    fsync(dir);
    close(dir);
}

// For a folder that refuses new files: the file is rewritten where it is.
// Room is claimed first, so that a full disk stops the save before the old
// text is touched.
FileResult WriteInPlace(const std::string& path, const std::string& target,
                        const std::string& content, const std::string& folder, int refused,
                        const struct stat& old) {
    const std::string because =
        "the folder " + folder + " does not allow new files (" + Why(refused) + ")";
    const int fd = open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return WriteFailure(path, because + ", and the file cannot be written: " + Why(errno));
    int err = 0;
    const auto size = static_cast<off_t>(content.size());
    if (size > old.st_size) {
        const int room = posix_fallocate(fd, old.st_size, size - old.st_size);
        if (room != 0 && room != EOPNOTSUPP && room != EINVAL) {
            close(fd);
            return WriteFailure(path, because + ", and there is no room for the file: " + Why(room));
        }
    }
    const bool written = WriteAll(fd, content, 0, err) &&
                         (ftruncate(fd, size) == 0 || ((err = errno), false)) &&
                         (fsync(fd) == 0 || ((err = errno), false));
    const bool closed = CloseChecked(fd, err);
    if (written && closed) return FileResult::Success();
    FileResult r = WriteFailure(
        path, Why(err) + " while the file was written in place, because " + because);
    r.partlyWritten = true;
    return r;
}

}  // namespace

void SetTemporaryNameSource(std::function<std::string()> next) { NameSource() = std::move(next); }

FileResult ReplaceFileAtomically(const std::string& path, const std::string& content) {
    if (path.empty() || path.find('\0') != std::string::npos)
        return WriteFailure("\"" + Escaped(path) + "\"", "the name is not a valid file name");
    std::string target;
    int err = 0;
    if (!FinalTarget(path, target, err)) return WriteFailure(path, Why(err));

    struct stat old {};
    const bool exists = stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return WriteFailure(path, Why(errno));
    if (exists) {
        if (S_ISDIR(old.st_mode)) return WriteFailure(path, Why(EISDIR));
        if (!S_ISREG(old.st_mode)) return WriteFailure(path, "it is not a regular file");
        // A write-protected file stays protected, although a rename could replace it.
        const int probe = open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (probe < 0) return WriteFailure(path, Why(errno));
        close(probe);
    }

    const std::string folder = FolderOf(target);
    const long limit = pathconf(folder.c_str(), _PC_NAME_MAX);
    const std::size_t nameMax = limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX;
    // Never more open than the target itself, even for a moment.
    const mode_t mode = exists ? (old.st_mode & 0777) : 0666;
    std::string temp;
    int fd = -1;
    for (int tries = 0; tries < kTemporaryTries && fd < 0; ++tries) {
        temp = JoinPath(folder, TemporaryName(NameOf(target), nameMax));
        fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0) {
            err = errno;
            if (err != EEXIST && err != EINTR) break;
        }
    }
    if (fd < 0) {
        if (exists && (err == EACCES || err == EPERM)) return WriteInPlace(path, target, content, folder, err, old);
        if (err == EEXIST)
            return WriteFailure(path, "no free name for a temporary file was found in the folder " + folder);
        if (err == EACCES || err == EPERM)
            return WriteFailure(path, "the folder " + folder + " does not allow new files (" + Why(err) + ")");
        return WriteFailure(path, Why(err));
    }
    if (exists) {
        // Owner and group as before where allowed; the mode after them,
        // since a change of owner may clear its special bits.
        if (fchown(fd, old.st_uid, old.st_gid) != 0) (void)!fchown(fd, static_cast<uid_t>(-1), old.st_gid);
        (void)!fchmod(fd, old.st_mode & 07777);
    }
    const bool written = WriteAll(fd, content, 0, err) && (fsync(fd) == 0 || ((err = errno), false));
    const bool closed = CloseChecked(fd, err);
    if (!written || !closed) {
        unlink(temp.c_str());
        return WriteFailure(path, Why(err));
    }
    if (rename(temp.c_str(), target.c_str()) != 0) {
        err = errno;
        unlink(temp.c_str());
        return WriteFailure(path, Why(err));
    }
    FlushFolder(folder);
    return FileResult::Success();
}

InputFile::~InputFile() {
    if (fd_ >= 0) close(fd_);
}

FileResult InputFile::Open(const std::string& path) {
    path_ = path;
    auto fail = [&path](const std::string& why) {
        return FileResult::Failure(JoinSentences({"The file " + path + " could not be opened: " + why}));
    };
    if (path.find('\0') != std::string::npos)
        return FileResult::Failure("The file \"" + Escaped(path) +
                                   "\" could not be opened: the name is not a valid file name.");
    // Non-blocking, so that a FIFO is refused below instead of waited for.
    fd_ = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) return fail(Why(errno));
    struct stat st {};
    if (fstat(fd_, &st) != 0) return fail(Why(errno));
    if (S_ISDIR(st.st_mode)) return fail(Why(EISDIR));
    if (!S_ISREG(st.st_mode))
        return FileResult::Failure(JoinSentences({"The file " + path + " is not a regular file"}));
    fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    return FileResult::Success();
}

std::size_t InputFile::Read(char* buffer, std::size_t size) {
    if (fd_ < 0 || !readError_) return 0;
    for (;;) {
        const ssize_t n = read(fd_, buffer, size);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno == EINTR) continue;
        readError_ = FileResult::Failure(
            JoinSentences({"The file " + path_ + " could not be read: " + Why(errno)}));
        return 0;
    }
}

FileResult ReadWholeFile(const std::string& path, std::string& content, std::size_t maxBytes) {
    InputFile file;
    if (FileResult r = file.Open(path); !r) return r;
    std::string text;
    char chunk[kReadChunk];
    while (const std::size_t n = file.Read(chunk, sizeof chunk)) {
        if (text.size() + n > maxBytes)
            return FileResult::Failure(JoinSentences(
                {"The file " + path + " is larger than " + std::to_string(maxBytes) + " bytes"}));
        text.append(chunk, n);
    }
    if (!file.ReadError()) return file.ReadError();
    content = std::move(text);
    return FileResult::Success();
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    std::string tail = name;
    while (!tail.empty() && tail.front() == '/') tail.erase(0, 1);
    if (folder.back() == '/') return folder + tail;
    return folder + "/" + tail;
}

}  // namespace pondrel
