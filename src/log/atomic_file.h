#pragma once
#include <functional>
#include <iosfwd>
#include <string>

#include "file_result.h"

namespace pondrel {

// Replaces `path` with `content` so that a failure never leaves a damaged
// file: the text goes to a temporary file in the same folder, which is moved
// over the target only after it is completely written and closed. On
// failure the temporary file is removed and the old file is unchanged.
FileResult ReplaceFileAtomically(const std::string& path, const std::string& content);

// For fault tests: the same, with the writing step supplied by the caller
// (it may fail part-way by setting the stream's failbit).
FileResult ReplaceFileAtomically(const std::string& path,
                                 const std::function<void(std::ostream&)>& write);

// Reads a whole file; failure descriptions say what went wrong.
FileResult ReadWholeFile(const std::string& path, std::string& content);

// Folder and file name joined with the platform's separator, exactly one
// separator between them even at the root folder.
std::string JoinPath(const std::string& folder, const std::string& name);

}  // namespace pondrel
