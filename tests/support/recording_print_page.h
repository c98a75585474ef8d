#pragma once
#include <string>
#include <vector>

#include "draw/print_page.h"

namespace pondrel::testing {

struct PrintOp {
    enum Kind { Line, LineTo, Box, PSet } kind;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // printer units
    int width = 1, style = 0;
};

// One printed page: its text lines (index = text line) and its graphics.
struct RecordedPage {
    std::vector<std::string> lines;
    std::vector<PrintOp> graphics;
};

// A print page of 8500 x 6000 units (one grid column = 100, one grid row
// = 100) that records what is printed, with the real page-break rules.
class RecordingPrintPage : public PrintPage {
public:
    double Width() const override { return 8500; }
    double Height() const override { return 6000; }
    void SetDrawWidth(int dots) override { width_ = dots; }
    void SetDrawStyle(int style) override { style_ = style; }
    void Line(double x1, double y1, double x2, double y2) override;
    void LineTo(double x2, double y2) override;
    void Box(double x1, double y1, double x2, double y2) override;
    void PSet(double x, double y) override;
    void PrintLine(const std::string& text) override;
    void SetTextLine(int line) override { line_ = line; }
    void NewPage() override { breakPending_ = true; }
    bool EndDoc(std::string& error) override;

    std::vector<RecordedPage> pages;
    bool ended = false;
    std::string failWith;  // set to make EndDoc fail with this text

private:
    RecordedPage& Current();
    double curX_ = 0, curY_ = 0;
    int width_ = 1, style_ = 0;
    int line_ = 0;
    bool breakPending_ = false;
};

// A print target that hands out one recording page per job.
class RecordingPrintTarget : public PrintTarget {
public:
    PrintPage* BeginJob(const std::string& documentName, std::string& error) override;
    void FinishJob() override {}

    std::vector<RecordingPrintPage> jobs;  // every job begun, in order
    std::vector<std::string> names;
    std::string refuseWith;  // set to make BeginJob fail
    RecordingPrintPage& Last() { return jobs.back(); }
};

}  // namespace pondrel::testing
