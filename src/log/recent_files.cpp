#include "log/recent_files.h"
#include <algorithm>

#include "log/atomic_file.h"
#include "log/input_file.h"
#include "log/field_reader.h"

namespace pondrel {

namespace {

// A path with a NUL or another control byte names some other file than it
// shows (the system stops at a NUL), so it is never offered.
bool Usable(const std::string& path) {
    for (char c : path)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    return !path.empty();
}

RecentFiles LoadRecentFields(FieldReader& reader) {
    RecentFiles recent;
    for (int i = 0; i < 4; ++i) {
        std::string path;
        // A bad line (past any real path, a quote left open) is a free
        // entry; the lines after it still count.
        const FieldReader::Status s = reader.ReadLineField(path);
        if (s == FieldReader::Status::EndOfFile) break;
        if (s != FieldReader::Status::Ok) continue;
        // Used entries are kept together at the top, in file order, so
        // that the count always covers exactly the used entries.
        if (Usable(path)) recent.RecentFile[static_cast<std::size_t>(recent.RecentCount++)] = path;
    }
    return recent;
}

}  // namespace

RecentFiles LoadRecentFilesText(const std::string& text) {
    FieldReader reader(text);
    return LoadRecentFields(reader);
}

RecentFiles LoadRecentFiles(const std::string& path) {
    InputFile file;
    if (!file.Open(path)) return {};
    FieldReader reader(file);
    return LoadRecentFields(reader);
}

void RFile_Update(RecentFiles& recent, const std::string& NewFile) {
    if (NewFile.empty()) return;
    auto& f = recent.RecentFile;
    int j = -1;
    for (int i = 0; i < recent.RecentCount; ++i) {
        if (f[static_cast<std::size_t>(i)] == NewFile) {
            j = i;
            break;
        }
    }
    if (j < 0) {
        recent.RecentCount = std::min(recent.RecentCount + 1, 4);
        for (int k = recent.RecentCount - 1; k >= 1; --k)
            f[static_cast<std::size_t>(k)] = f[static_cast<std::size_t>(k - 1)];
        f[0] = NewFile;
    } else if (j > 0) {
        for (int k = j - 1; k >= 0; --k) f[static_cast<std::size_t>(k) + 1] = f[static_cast<std::size_t>(k)];
        f[0] = NewFile;
    }
}

std::string RecentFilesText(const RecentFiles& recent) {
    std::string text;
    for (const auto& path : recent.RecentFile) {
        // A quoted field ends at the next quote, so a path holding one is
        // written as it stands (the reader takes it up to the line end).
        if (path.find('"') != std::string::npos) text += path + "\r\n";
        else text += "\"" + path + "\"\r\n";
    }
    return text;
}

FileResult SaveRecentFiles(const std::string& path, const RecentFiles& recent) {
    const std::string text = RecentFilesText(recent);
    // A file that already holds the list as it would be written is left as
    // it is: a safe replacement waits for the disk twice, on every exit.
    std::string onDisk;
    if (ReadWholeFile(path, onDisk, text.size()) && onDisk == text) return FileResult::Success();
    return ReplaceFileAtomically(path, text);
}

std::string RecentCaption(const RecentFiles& recent, int i) {
    if (i < 0 || i > 3) return {};
    return "&" + std::to_string(i + 1) + " " + recent.RecentFile[static_cast<std::size_t>(i)];
}

}  // namespace pondrel
