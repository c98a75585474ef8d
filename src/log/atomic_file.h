#pragma once
#include <cstddef>
#include <functional>
#include <string>

#include "file_result.h"

namespace pondrel {

// Saves `content` as the file `path`. Every file the program writes goes
// through here (weight files and weight.ini, from the window and from
// pondrel-cli alike), so that a save either completes or leaves the old file:
// - a symbolic link is followed to its final target, which is replaced; the
//   link stays a link;
// - the text goes first to a new temporary file beside the target, created
//   exclusively (never through an existing name or link) with the target's
//   permissions and owner, flushed to disk, then renamed over the target,
//   and the folder is flushed too;
// - the temporary name fits the folder's name limit for every name the
//   folder accepts, and is found in a bounded number of tries;
// - when the folder refuses new files but the file itself may be written,
//   the complete text is written into the file in place;
// - a write-protected file, a folder or another non-regular file is never
//   replaced.
// On failure the description names the path once, ends with a full stop and
// says what went wrong; the temporary file is removed, and `partlyWritten`
// says whether the old file may have been damaged (only possible in place).
FileResult ReplaceFileAtomically(const std::string& path, const std::string& content);

// For tests: the random part of the temporary names comes from `next`
// instead (an empty function restores the random source).
void SetTemporaryNameSource(std::function<std::string()> next);

// Source of bytes for the streaming readers.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to `size` bytes into `buffer`; 0 at the end or after an error.
    virtual std::size_t Read(char* buffer, std::size_t size) = 0;
};

// A regular file opened for streamed reading. Opening never blocks (a FIFO
// or a device is refused, not waited for or read without end).
class InputFile : public ByteSource {
public:
    InputFile() = default;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile() override;

    // Failures: "The file P could not be opened: <reason>." or
    // "The file P is not a regular file."
    FileResult Open(const std::string& path);
    std::size_t Read(char* buffer, std::size_t size) override;
    // Set when a read failed part-way: "The file P could not be read: <reason>."
    const FileResult& ReadError() const { return readError_; }

private:
    int fd_ = -1;
    std::string path_;
    FileResult readError_;
};

// The most a whole-file read takes in, far above any valid plan or export.
inline constexpr std::size_t kWholeFileLimit = 16u << 20;

// Reads a whole regular file of at most `maxBytes` bytes; failure
// descriptions say what went wrong.
FileResult ReadWholeFile(const std::string& path, std::string& content,
                         std::size_t maxBytes = kWholeFileLimit);

// Folder and file name joined with the platform's separator, exactly one
// separator between them even at the root folder.
std::string JoinPath(const std::string& folder, const std::string& name);

}  // namespace pondrel
