#pragma once
#include <iosfwd>
#include <string>

#include "file_result.h"
#include "weight_log.h"

namespace pondrel {

// Writes the log as weight-file text (CRLF line ends, commas). Runs
// ComputePlanSpan and recounts EntryCount, as the writer does.
std::string WeightFileText(WeightLog& log);

// Writes the weight file, replacing any file of that name atomically: on
// failure an existing file is left as it was.
FileResult WriteWeightFile(const std::string& path, WeightLog& log);

// Fills `log` from weight-file text. Stops at the first failure; fields read
// before it keep their new values. The description names line and field.
FileResult ReadWeightText(const std::string& text, WeightLog& log);

// Reads the file at `path` (open failures described) into `log`.
FileResult ReadWeightFile(const std::string& path, WeightLog& log);

}  // namespace pondrel
