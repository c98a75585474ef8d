#pragma once
#include <functional>
#include <string>
#include <vector>

#include "draw/canvas.h"
#include "draw/print_page.h"
#include "draw/user_dialogs.h"

namespace pondrel {

// The program's title line at the top of every printout.
inline constexpr const char* kPrintTitle = "PONDREL WEIGHT GOAL PLANNER 1996";

// Asks "Make sure printer is on-line and ready." (title "Print", OK and
// Cancel, exclamation icon). True for OK.
bool PrinterReady(UserDialogs& dialogs);

// The print job every printout follows: PrinterReady, the target's job
// (which may ask for a file), then with the hourglass the pages drawn by
// `pages`, NewPage and EndDoc (no empty trailing page). A
// printer or file failure ends the job with a message box naming it.
// Returns true when the job was printed.
bool RunPrintJob(UserDialogs& dialogs, PrintTarget& target, Canvas& canvas, const std::string& documentName,
                 const std::function<void(PrintPage&)>& pages);

// The job without the question and the pointer: begins it on `target`,
// draws the pages, ends the last page and the job. False with `error` set
// on a printer or file failure (empty when the job was not begun because
// the user cancelled).
bool PrintPages(PrintTarget& target, const std::string& documentName, const std::function<void(PrintPage&)>& pages,
                std::string& error);

// Prints prepared text lines from the current text line on.
void PrintLines(PrintPage& page, const std::vector<std::string>& lines);

}  // namespace pondrel
