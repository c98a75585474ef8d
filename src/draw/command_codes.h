#pragma once
#include <cstdint>

namespace pondrel {

// Command codes of the window's router: the menus and toolbar give them, a
// panel is opened with one and keeps it as the current view. Shared by the
// window and the panels through the panel contract (panel.h); the data
// layer does not know them.
enum Command : std::int16_t {
    CmdNew = 1,
    CmdChangeInfo = 2,
    CmdOpen = 3,
    CmdSaveAs = 4,
    CmdEdit = 5,
    CmdWeightPlot = 6,
    CmdGoalPlot = 7,
    CmdAnalysis = 8,
    CmdExit = 9,
};

}  // namespace pondrel
