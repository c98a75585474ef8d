#pragma once
// Which file a save writes: the name followed through its links, under the
// same rule the kernel applies when fs.protected_symlinks is on, whatever
// that setting is on the machine at hand.
#include <string>

namespace pondrel {

struct SaveTarget {
    bool ok = true;
    std::string path;  // the file to replace or to make
    bool viaLink = false;
    // When !ok: why, as the end of a sentence ("Permission denied", "it is
    // a link in the shared folder …").
    std::string why;
};

// Follows every link of `path`, each folder's as well as the last name's.
// A link inside a sticky folder that anyone may write (/tmp) is followed
// only when it belongs to the user saving or to the folder's owner, so that
// no other user of the folder can steer the save onto another file. A last
// link that points nowhere names the file to make. Without links the path
// is returned as given.
SaveTarget FollowLinksForSave(const std::string& path);

}  // namespace pondrel
