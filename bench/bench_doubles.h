#pragma once
// Stand-ins for the window's outside world in the benchmarks.
#include "user_dialogs.h"

namespace pondrel::bench {

// Answers every question with OK and every file dialog with Cancel.
using pondrel::QuietDialogs;

}  // namespace pondrel::bench
