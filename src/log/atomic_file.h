#pragma once
// Saving a file so that the save either completes or leaves the old file.
#include <functional>
#include <string>

#include "log/file_identity.h"
#include "log/file_result.h"

namespace pondrel {

struct SaveOptions {
    // When known: the save goes ahead only while the file is still the one
    // read (or is gone); otherwise nothing is written and the result says
    // changedOnDisk.
    FileIdentity expected;
    // When given: the identity of the file as saved.
    FileIdentity* saved = nullptr;
};

// Saves `content` as the file `path`. Every file the program writes goes
// through here (weight files and weight.ini, from the window and from
// pondrel-cli alike), so that a save either completes or leaves the old file:
// - links are followed to the final target, which is replaced; the links
//   stay links. A link in a sticky folder that anyone may write is followed
//   only when it belongs to the user or to the folder's owner (the rule of
//   the kernel's fs.protected_symlinks, applied whatever its setting); any
//   other is refused, and the description says why;
// - the text goes first to a new temporary file beside the target, created
//   exclusively (never through an existing name or link), readable by the
//   user alone until it has the target's owner and group (where the user
//   may give them), extended attributes (its ACL among them, where the user
//   may set them) and permissions; it is flushed to disk, renamed over the
//   target, and the folder is flushed too; a folder that cannot be flushed
//   is reported in `warning` ("saved, but may not be on disk yet");
// - when the group cannot be kept, the old group's permissions are not
//   given to the user's own group instead (its ACL entry is emptied, or the
//   mode's group part cleared where there is no ACL);
// - a file with more than one name (hard links) is written in place, so
//   that every name sees the new text, after a complete copy of the old
//   text is made beside it; the copy is removed once the new text is on
//   disk, and kept (the description names it) when the save fails;
// - the temporary name fits the folder's name limit for every name the
//   folder accepts, and is found in a bounded number of tries; temporaries
//   of the same name left by a killed save (the user's own, older than an
//   hour) are removed;
// - when the folder refuses new files but the file itself may be written,
//   the complete text is written into the file in place;
// - a write-protected file, a folder or another non-regular file is never
//   replaced; for the superuser, whom the system lets write any file, a
//   file whose permissions let no one write it counts as write-protected.
// On failure the description names the path once, ends with a full stop and
// says what went wrong; the temporary file is removed, and `partlyWritten`
// says whether the old file may have been damaged (only possible in place).
[[nodiscard]] FileResult ReplaceFileAtomically(const std::string& path, const std::string& content,
                                               const SaveOptions& options = {});

// For tests: the random part of the temporary names comes from `next`
// instead (an empty function restores the random source).
void SetTemporaryNameSource(std::function<std::string()> next);

}  // namespace pondrel
