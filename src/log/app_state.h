#pragma once
#include <cstdint>
#include <string>

#include "log/recent_files.h"
#include "log/std_table.h"
#include "log/weight_log.h"

namespace pondrel {

// Everything the main window owns and the panels read and write in place.
struct AppState {
    std::string StartDir;
    WeightLog log;
    DocumentState doc;
    StdTableData table;
    RecentFiles recent;

    std::int16_t CurrentView = -1;    // -1 main display, else the panel's command
    std::int16_t CurrentCommand = 0;  // last code given to RunCommand
    std::int16_t SaveAnswer = 1;      // 1 no question asked, 6 Yes, 7 No, 2 Cancel
    std::int16_t PaintReady = 1;      // 0: drop the next paint request

    bool OpenRecent = false;
    std::string RecentPick;
};

}  // namespace pondrel
