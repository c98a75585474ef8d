// Feeds arbitrary bytes to the settings loader and updates the list; the
// list written must read back as the same list.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "recent_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    pondrel::RecentFiles recent = pondrel::LoadRecentFilesText(text);
    pondrel::RFile_Update(recent, "/tmp/a.wyw");
    for (int i = 0; i < recent.RecentCount; ++i) (void)pondrel::RecentCaption(recent, i);
    const pondrel::RecentFiles back = pondrel::LoadRecentFilesText(pondrel::RecentFilesText(recent));
    if (back.RecentCount != recent.RecentCount || back.RecentFile != recent.RecentFile) std::abort();
    return 0;
}
