// Feeds arbitrary bytes to the settings loader and updates the list.
#include <cstddef>
#include <cstdint>
#include <string>

#include "recent_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    pondrel::RecentFiles recent = pondrel::LoadRecentFilesText(text);
    pondrel::RFile_Update(recent, "/tmp/a.wyw");
    (void)pondrel::RecentFilesText(recent);
    for (int i = 0; i < recent.RecentCount; ++i) (void)pondrel::RecentCaption(recent, i);
    return 0;
}
