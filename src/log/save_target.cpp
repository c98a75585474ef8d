/*
 * Resolves the name of a save by hand, one component at a time, so that each symbolic link on the
 * way is checked before it is followed. Components still to visit wait in a queue, and a link's
 * target is put in front of them, so the walk goes on through it as if it had been typed there.
 * The walk ends with the finished path or at the first refusal, whose reason travels in the
 * result.
 */
#include "log/save_target.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <deque>
#include <vector>

#include "log/message_text.h"

namespace pondrel {

namespace {

constexpr int kMaxLinkHops = 40;  // as the kernel's own limit

SaveTarget Refused(std::string why) { return SaveTarget{false, {}, false, std::move(why)}; }
SaveTarget RefusedErrno(int err) { return Refused(std::strerror(err)); }

// The parts are pushed in reverse so that they stand in reading order ahead of what is already
// waiting: "a//b/" put before "c" gives a, b, c. Empty parts vanish, a leading slash included, so
// the caller has to test for an absolute path itself.
void PushComponents(std::deque<std::string>& rest, const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string::npos ? path.size() : slash;
        if (end > start) parts.push_back(path.substr(start, end - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) rest.push_front(*it);
}

std::string UserName(uid_t uid) {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // An unknown id is reported as 0 with a null result, so both are tested.
    if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr)
        return "the user " + Escaped(found->pw_name);
    return "the user with id " + std::to_string(uid);
}

}  // namespace

// One walk over the name, a component at a time, with the link rule at
// each link; each refusal names the link, its owner and its folder.
SaveTarget FollowLinksForSave(const std::string& path) {
    std::string resolved;  // absolute, without links; "" is the root folder
    if (path.empty() || path.front() != '/') {
        std::string cwd(PATH_MAX, '\0');
        if (getcwd(cwd.data(), cwd.size()) == nullptr) return RefusedErrno(errno);
        cwd.resize(std::strlen(cwd.c_str()));
        // The root is held as "" because each component brings its own slash; "/" would give
        // "//name".
        resolved = cwd == "/" ? "" : cwd;
    }
    std::deque<std::string> rest;
    PushComponents(rest, path);
    bool viaLink = false;
    int hops = 0;
    while (!rest.empty()) {
        const std::string part = rest.front();
        rest.pop_front();
        if (part == ".") continue;
        if (part == "..") {
            // Cutting the text is enough to reach the parent, since no links are left in it:
            // "/a/b" becomes "/a", "/a" becomes "", and the root stays the root.
            resolved.erase(resolved.rfind('/') == std::string::npos ? 0 : resolved.rfind('/'));
            continue;
        }
        std::string candidate = resolved;
        candidate.append("/").append(part);
        struct stat st {};
        // lstat describes the link itself, where stat would pass through it unseen.
        if (lstat(candidate.c_str(), &st) != 0) {
            // The last name may be missing: it is the file to make.
            if (errno == ENOENT && rest.empty()) {
                // A last link that points nowhere ends here too, because its target's parts were
                // queued like typed ones.
                resolved = candidate;
                break;
            }
            return RefusedErrno(errno);
        }
        if (!S_ISLNK(st.st_mode)) {
            resolved = candidate;
            continue;
        }
        // Counted over the whole walk, so two links that point at each other end in ELOOP at the
        // 41st step.
        if (++hops > kMaxLinkHops) return RefusedErrno(ELOOP);
        const std::string folder = resolved.empty() ? "/" : resolved;
        struct stat dir {};
        if (stat(folder.c_str(), &dir) != 0) return RefusedErrno(errno);
        // Both bits are needed: mode 1777 counts as shared, 0777 and 1755 do not.
        const bool shared = (dir.st_mode & S_ISVTX) != 0 && (dir.st_mode & S_IWOTH) != 0;
        if (shared && st.st_uid != geteuid() && st.st_uid != dir.st_uid)
            return Refused("it leads through the link " + Escaped(candidate) + ", which belongs to " +
                           UserName(st.st_uid) + " in the shared folder " + Escaped(folder) +
                           "; a link there is followed only when it belongs to you or to the "
                           "folder's owner, so that no one else can steer a save onto another file");
        std::string link(static_cast<std::size_t>(PATH_MAX), '\0');
        const ssize_t n = readlink(candidate.c_str(), link.data(), link.size());
        if (n < 0) return RefusedErrno(errno);
        // readlink cuts a long target without an error, so a full buffer may hold half a name and
        // is refused.
        if (static_cast<std::size_t>(n) >= link.size()) return RefusedErrno(ENAMETOOLONG);
        if (n == 0) return RefusedErrno(ENOENT);
        link.resize(static_cast<std::size_t>(n));
        // An absolute target starts again at the root; a relative one goes on from the link's
        // folder, which is still what resolved names.
        if (link.front() == '/') resolved.clear();
        PushComponents(rest, link);
        viaLink = true;
    }
    // Without links the caller's own spelling goes back, relative or with "..", not the absolute
    // form built here.
    if (!viaLink) return SaveTarget{true, path, false, {}};
    return SaveTarget{true, resolved.empty() ? "/" : resolved, true, {}};
}

}  // namespace pondrel
