#pragma once
#include <array>
#include <string>

#include "log/file_result.h"

namespace pondrel {

// The four most recently opened or saved weight files, most recent first.
struct RecentFiles {
    std::array<std::string, 4> RecentFile{};
    int RecentCount = 0;
};

// Reads "weight.ini" text (four lines, a path each, quoted or not). An
// entry holding a NUL or another control byte, a line longer than any path
// and one whose quote is not closed are dropped; the others are kept.
RecentFiles LoadRecentFilesText(const std::string& text);
// A missing or unreadable file, or one that is not a regular file, gives
// an empty list.
RecentFiles LoadRecentFiles(const std::string& path);

// Puts a path at the top of the list. Paths keep their letter case and are
// compared exactly (file names are case-sensitive here).
void RFile_Update(RecentFiles& recent, const std::string& NewFile);

// The settings text: four CRLF lines, each path in double quotes (a path
// that holds a double quote itself is written unquoted).
std::string RecentFilesText(const RecentFiles& recent);
// Written as every file is saved (ReplaceFileAtomically).
[[nodiscard]] FileResult SaveRecentFiles(const std::string& path, const RecentFiles& recent);

// Menu caption of entry i: "&1 " followed by the path.
std::string RecentCaption(const RecentFiles& recent, int i);

}  // namespace pondrel
