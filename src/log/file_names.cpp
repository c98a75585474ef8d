/*
 * Derives paths and titles from file names purely as text; nothing here looks at the disk.
 */
#include "log/file_names.h"

namespace pondrel {

namespace {
constexpr char kSeparator = '/';

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
}  // namespace

std::string WithoutFolder(const std::string& path) {
    const auto slash = path.rfind(kSeparator);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

OpenTarget OpenNameHandling(const std::string& chosen) {
    OpenTarget t;
    // Both endings are four characters, which the title drops. "/diet/plan.txt" has neither, so it
    // opens "/diet/plan.txt.wyw" under the title "plan.txt".
    if (EndsWith(chosen, ".wyw") || EndsWith(chosen, ".WYW")) {
        t.path = chosen;
        t.title = chosen.substr(0, chosen.size() - 4);
    } else {
        t.path = chosen + ".wyw";
        t.title = chosen;
    }
    t.title = WithoutFolder(t.title);
    return t;
}

std::string SavedTitle(const std::string& path) {
    std::string name = WithoutFolder(path);
    const auto dot = name.rfind('.');
    // Only the last ending goes ("a.b.txt" gives "a.b"), and a leading dot starts no ending, so
    // ".plan" stays whole.
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

std::string WithDefaultExtension(const std::string& path) {
    const std::string name = WithoutFolder(path);
    const auto dot = name.rfind('.');
    // The dot is sought in the bare name, so the folder in "/my.diet/plan" does not count as an
    // extension.
    if (name.empty() || dot == std::string::npos || dot == 0) return path + ".wyw";
    return path;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    std::string tail = name;
    while (!tail.empty() && tail.front() == '/') tail.erase(0, 1);
    if (folder.back() == '/') return folder + tail;
    return folder + "/" + tail;
}

}  // namespace pondrel
