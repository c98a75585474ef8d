#pragma once
// Which file a name stands for, so that a save can tell whether the file is
// still the one that was read.
#include <cstdint>
#include <string>

struct stat;

namespace pondrel {

// Which file a name stood for when it was read or written: the same file,
// unchanged, has the same four (device and inode, size, modification time
// to the nanosecond). Unknown when there was no file.
struct FileIdentity {
    bool known = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file `path` names now, links followed.
FileIdentity IdentityOf(const std::string& path);

// The identity of the file described by `st` (from stat or fstat).
FileIdentity IdentityFrom(const struct stat& st);

}  // namespace pondrel
