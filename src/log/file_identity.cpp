/*
 * Turns what stat reports into a comparable identity; a name that cannot be looked up gives the
 * default one, with `known` false, and two such identities compare equal.
 */
#include "log/file_identity.h"

#include <sys/stat.h>

namespace pondrel {

FileIdentity IdentityFrom(const struct stat& st) {
    FileIdentity id;
    id.known = true;
    id.device = static_cast<std::uint64_t>(st.st_dev);
    id.inode = static_cast<std::uint64_t>(st.st_ino);
    id.size = static_cast<std::int64_t>(st.st_size);
    id.modifiedSeconds = static_cast<std::int64_t>(st.st_mtim.tv_sec);
    id.modifiedNanoseconds = static_cast<std::int64_t>(st.st_mtim.tv_nsec);
    return id;
}

FileIdentity IdentityOf(const std::string& path) {
    struct stat st {};
    // c_str() ends at an embedded NUL, so stat would describe a different, shorter name.
    if (path.find('\0') != std::string::npos || stat(path.c_str(), &st) != 0) return {};
    return IdentityFrom(st);
}

}  // namespace pondrel
