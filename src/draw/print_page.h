#pragma once
#include <string>

namespace pondrel {

// The printer page. Graphics positions are in printer units; the printouts
// work on a grid of 85 columns by 60 rows of the reported page size.
// Text is printed in whole lines: line k (from 0) of a page sits on grid
// row k, and character n (from 1) of a line on grid column n.
class PrintPage {
public:
    virtual ~PrintPage() = default;

    virtual double Width() const = 0;
    virtual double Height() const = 0;

    virtual void SetDrawWidth(int dots) = 0;
    virtual void SetDrawStyle(int style) = 0;  // 0 solid, 1 dash, 2 dot, 3 dash-dot

    virtual void Line(double x1, double y1, double x2, double y2) = 0;
    // From the current position; the end becomes the current position.
    virtual void LineTo(double x2, double y2) = 0;
    virtual void Box(double x1, double y1, double x2, double y2) = 0;
    virtual void PSet(double x, double y) = 0;  // becomes the current position

    // Prints one text line (tabs already resolved) on the next text line.
    virtual void PrintLine(const std::string& text) = 0;
    // Sets the text line the next PrintLine uses (0 = top of the page).
    virtual void SetTextLine(int line) = 0;

    // Marks a page break: the next output starts a new page. A break that
    // is followed by nothing adds no page.
    virtual void NewPage() = 0;
    // Ends the job. Returns false with a description when the printer or
    // the file failed.
    virtual bool EndDoc(std::string& error) = 0;
};

// Opens print jobs: the printer on a real machine, a recording page in tests.
class PrintTarget {
public:
    virtual ~PrintTarget() = default;
    // nullptr with `error` set when no job can be started; an empty error
    // means the user cancelled (e.g. in the file dialog).
    virtual PrintPage* BeginJob(const std::string& documentName, std::string& error) = 0;
    // Releases the job begun last (after EndDoc or on abandon).
    virtual void FinishJob() = 0;
};

}  // namespace pondrel
