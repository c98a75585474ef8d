#pragma once
// Reading files: a regular file streamed to the field reader, or read whole.
#include <cstddef>
#include <string>

#include "log/byte_source.h"
#include "log/file_identity.h"
#include "log/file_result.h"

namespace pondrel {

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
    // The file as it was opened.
    const FileIdentity& Identity() const { return identity_; }
    // Whether every read so far succeeded: ok, or failed part-way with "The
    // file P could not be read: <reason>."
    const FileResult& ReadStatus() const { return readStatus_; }

private:
    int fd_ = -1;
    std::string path_;
    FileResult readStatus_;
    FileIdentity identity_;
};

// The most a whole-file read takes in, far above any valid plan or export.
inline constexpr std::size_t kWholeFileLimit = 16u << 20;

// Reads a whole regular file of at most `maxBytes` bytes; failure
// descriptions say what went wrong.
FileResult ReadWholeFile(const std::string& path, std::string& content, std::size_t maxBytes = kWholeFileLimit);

}  // namespace pondrel
