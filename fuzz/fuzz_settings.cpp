// Feeds arbitrary bytes to the settings loader and updates the list; the
// list written must read back as the same list, as text and through the
// real save into a file (in a temporary folder) and the real file reader.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_folder.h"
#include "log/recent_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    pondrel::RecentFiles recent = pondrel::LoadRecentFilesText(text);
    pondrel::RFile_Update(recent, "/tmp/a.wyw");
    for (int i = 0; i < recent.RecentCount; ++i) (void)pondrel::RecentCaption(recent, i);
    const pondrel::RecentFiles back = pondrel::LoadRecentFilesText(pondrel::RecentFilesText(recent));
    if (back.RecentCount != recent.RecentCount || back.RecentFile != recent.RecentFile) std::abort();
    const std::string path = pondrel::fuzz::FolderPath("weight.ini");
    if (!pondrel::SaveRecentFiles(path, recent)) std::abort();
    const pondrel::RecentFiles fromFile = pondrel::LoadRecentFiles(path);
    if (fromFile.RecentCount != recent.RecentCount || fromFile.RecentFile != recent.RecentFile) std::abort();
    return 0;
}
