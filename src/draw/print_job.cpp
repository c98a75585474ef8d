#include "draw/print_job.h"

namespace pondrel {

bool PrinterReady(UserDialogs& dialogs) {
    return dialogs.MessageBox("Make sure printer is on-line and ready.", "Print", MbOkCancelExclamation) == IdOk;
}

namespace {

// The pages of a begun job, the break after the last one, the end.
bool DrawAndEnd(PrintTarget& target, PrintPage& page, const std::function<void(PrintPage&)>& pages,
                std::string& error) {
    pages(page);
    page.NewPage();
    const bool printed = page.EndDoc(error);
    target.FinishJob();
    return printed;
}

}  // namespace

bool RunPrintJob(UserDialogs& dialogs, PrintTarget& target, Canvas& canvas, const std::string& documentName,
                 const std::function<void(PrintPage&)>& pages) {
    if (!PrinterReady(dialogs)) return false;
    std::string error;
    bool printed = false;
    // The target may ask for a file first: the hourglass waits for its answer.
    if (PrintPage* page = target.BeginJob(documentName, error)) {
        Hourglass wait(canvas);
        printed = DrawAndEnd(target, *page, pages, error);
    }
    if (!printed && !error.empty()) dialogs.MessageBox("The printout was not made: " + error, "Print", MbOk);
    return printed;
}

bool PrintPages(PrintTarget& target, const std::string& documentName, const std::function<void(PrintPage&)>& pages,
                std::string& error) {
    PrintPage* page = target.BeginJob(documentName, error);
    return page != nullptr && DrawAndEnd(target, *page, pages, error);
}

void PrintLines(PrintPage& page, const std::vector<std::string>& lines) {
    for (const auto& line : lines) page.PrintLine(line);
}

}  // namespace pondrel
