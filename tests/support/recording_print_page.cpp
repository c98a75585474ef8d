/*
 * Records a print job as pages of text lines and graphics. All output goes through Current, which
 * opens a page only when something is put on it, while RecordingPrintTarget keeps one recorder per
 * job.
 */
#include "recording_print_page.h"

namespace pondrel::testing {

RecordedPage& RecordingPrintPage::Current() {
    // NewPage only sets a flag, so repeated breaks count once and a trailing one adds no page.
    if (pages.empty() || breakPending_) {
        pages.emplace_back();
        breakPending_ = false;
        line_ = 0;
    }
    return pages.back();
}

void RecordingPrintPage::Line(double x1, double y1, double x2, double y2) {
    Current().graphics.push_back({PrintOp::Line, x1, y1, x2, y2, width_, style_});
    curX_ = x2;
    curY_ = y2;
}

void RecordingPrintPage::LineTo(double x2, double y2) {
    Current().graphics.push_back({PrintOp::LineTo, curX_, curY_, x2, y2, width_, style_});
    curX_ = x2;
    curY_ = y2;
}

void RecordingPrintPage::Box(double x1, double y1, double x2, double y2) {
    Current().graphics.push_back({PrintOp::Box, x1, y1, x2, y2, width_, style_});
    curX_ = x2;
    curY_ = y2;
}

void RecordingPrintPage::PSet(double x, double y) {
    Current().graphics.push_back({PrintOp::PSet, x, y, x, y, width_, style_});
    curX_ = x;
    curY_ = y;
}

void RecordingPrintPage::PrintLine(const std::string& text) {
    // Must come before line_ is read, because opening a page resets it to 0.
    RecordedPage& page = Current();
    if (page.lines.size() <= static_cast<size_t>(line_)) page.lines.resize(static_cast<size_t>(line_) + 1);
    page.lines[static_cast<size_t>(line_)] = text;
    ++line_;
}

bool RecordingPrintPage::EndDoc(std::string& error) {
    ended = true;
    if (!failWith.empty()) {
        error = failWith;
        return false;
    }
    return true;
}

PrintPage* RecordingPrintTarget::BeginJob(const std::string& documentName, std::string& error) {
    if (!refuseWith.empty()) {
        error = refuseWith;
        return nullptr;
    }
    names.push_back(documentName);
    jobs.emplace_back();
    // Valid only until the next BeginJob, which may move the vector's elements.
    return &jobs.back();
}

}  // namespace pondrel::testing
