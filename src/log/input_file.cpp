/*
 * Streams a regular file through a descriptor that the object owns and closes. Read returns 0 both
 * at the end and after a failure, so a caller must look at ReadStatus once the data stops, as
 * ReadWholeFile does.
 */
#include "log/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "log/message_text.h"

namespace pondrel {

namespace {
constexpr std::size_t kReadChunk = std::size_t{64} * 1024;

std::string Why(int err) { return std::strerror(err); }
}  // namespace

InputFile::~InputFile() {
    if (fd_ >= 0) close(fd_);
}

FileResult InputFile::Open(const std::string& path) {
    path_ = path;
    auto fail = [&path](const std::string& why) {
        return FileResult::Failure(JoinSentences({"The file " + Escaped(path) + " could not be opened: " + why}));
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
        return FileResult::Failure(JoinSentences({"The file " + Escaped(path) + " is not a regular file"}));
    // Taken from the open descriptor, not from the name, so it describes the file being read even
    // if the name is given to another one meanwhile.
    identity_ = IdentityFrom(st);
    fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    return FileResult::Success();
}

std::size_t InputFile::Read(char* buffer, std::size_t size) {
    // A failure is final: once a read has failed, later calls return 0 without trying again, and
    // the first reason is kept.
    if (fd_ < 0 || !readStatus_) return 0;
    for (;;) {
        const ssize_t n = read(fd_, buffer, size);
        if (n >= 0) return static_cast<std::size_t>(n);
        // A signal interrupted the call before any data arrived, so the read is simply repeated.
        if (errno == EINTR) continue;
        readStatus_ = FileResult::Failure(
            JoinSentences({"The file " + Escaped(path_) + " could not be read: " + Why(errno)}));
        return 0;
    }
}

FileResult ReadWholeFile(const std::string& path, std::string& content, std::size_t maxBytes) {
    InputFile file;
    if (FileResult r = file.Open(path); !r) return r;
    std::string text;
    char chunk[kReadChunk];
    while (const std::size_t n = file.Read(chunk, sizeof chunk)) {
        // Checked before appending, so the text never grows past the limit; a file of exactly
        // `maxBytes` is accepted.
        if (text.size() + n > maxBytes)
            return FileResult::Failure(JoinSentences(
                {"The file " + Escaped(path) + " is larger than " + std::to_string(maxBytes) + " bytes"}));
        text.append(chunk, n);
    }
    if (!file.ReadStatus()) return file.ReadStatus();
    // Assigned only here, so a failed read leaves the caller's `content` as it was.
    content = std::move(text);
    return FileResult::Success();
}

}  // namespace pondrel
