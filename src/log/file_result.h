#pragma once
#include <string>

namespace pondrel {

// Outcome of a file operation: ok, or a description a user can act on.
// Never to be dropped unread: a failure nobody looks at is reported as success.
struct [[nodiscard]] FileResult {
    bool ok = true;
    std::string error;           // empty when ok
    bool partlyWritten = false;  // a failed save had begun overwriting the file in place
    // A save refused because the file is no longer the one read (the caller
    // may ask and save again without the check).
    bool changedOnDisk = false;
    // A save that succeeded but wants the user told something ("… saved,
    // but may not be on disk yet …"); empty otherwise.
    std::string warning;

    static FileResult Success() { return {}; }
    static FileResult Failure(std::string why) {
        FileResult r;
        r.ok = false;
        r.error = std::move(why);
        return r;
    }
    explicit operator bool() const { return ok; }
};

}  // namespace pondrel
