#pragma once
#include <iosfwd>
#include <string>

#include "log/atomic_file.h"
#include "log/file_result.h"
#include "log/weight_log.h"

namespace pondrel {

// Writes the log as weight-file text (CRLF line ends, commas). Runs
// ComputePlanSpan and recounts EntryCount, as the writer does.
std::string WeightFileText(WeightLog& log);

// Writes the weight file: the one save of a weight log, for the window and
// for pondrel-cli. It goes through ReplaceFileAtomically (atomic_file.h): a
// save completes or leaves an existing file as it was, follows links, and
// reports failures as one sentence naming the path. `options` carry the
// identity the file had when it was read (a file changed since is not
// overwritten) and take the identity of the file written.
[[nodiscard]] FileResult WriteWeightFile(const std::string& path, WeightLog& log, const SaveOptions& options = {});

// Fills `log` from weight-file text. Stops at the first failure; fields read
// before it keep their new values. The description names line and field.
FileResult ReadWeightText(const std::string& text, WeightLog& log);

// Reads the regular file at `path` into `log`, streaming, and stops after
// the records its count announces. Open failures name the path and the
// reason; a failure in the text reads "The weight file P cannot be used."
// followed by the line's description. `identity`, when given, gets the
// identity of the file as it was opened.
FileResult ReadWeightFile(const std::string& path, WeightLog& log, FileIdentity* identity = nullptr);

}  // namespace pondrel
