#pragma once
#include <QFont>
#include <QPainter>
#include <QPrinter>
#include <QWidget>
#include <memory>

#include "draw/print_page.h"
#include "draw/user_dialogs.h"

namespace pondrel {

// A print page on a QPrinter (the default printer or a PDF file). Text is
// "Courier New" 12 points (Liberation Mono), laid on the 85 x 60 page grid.
class QtPrintPage : public PrintPage {
public:
    explicit QtPrintPage(QPrinter& printer);
    ~QtPrintPage() override;

    double Width() const override;
    double Height() const override;
    void SetDrawWidth(int dots) override;
    void SetDrawStyle(int style) override;
    void Line(double x1, double y1, double x2, double y2) override;
    void LineTo(double x2, double y2) override;
    void Box(double x1, double y1, double x2, double y2) override;
    void PSet(double x, double y) override;
    void PrintLine(const std::string& text) override;
    void SetTextLine(int line) override { line_ = line; }
    void NewPage() override { breakPending_ = true; }
    bool EndDoc(std::string& error) override;

private:
    QPainter& Painter();  // begins the document or the next page on first use
    void ApplyPen();
    QPrinter& printer_;
    std::unique_ptr<QPainter> painter_;
    QFont font_;
    bool breakPending_ = false;
    bool failed_ = false;
    int line_ = 0;
    int drawWidth_ = 1, drawStyle_ = 0;
    double curX_ = 0, curY_ = 0;
    double pitchScale_ = 1.0;
};

// Print jobs for the real program: the system's default printer, or, on a
// machine without one, a PDF file chosen in a save dialog.
class QtPrintTarget : public PrintTarget {
public:
    QtPrintTarget(UserDialogs& dialogs, std::string defaultFolder);
    ~QtPrintTarget() override;
    PrintPage* BeginJob(const std::string& documentName, std::string& error) override;
    void FinishJob() override;

    // Forces PDF output to this file without asking (benchmarks, checks).
    void SetPdfOutput(const std::string& path) { pdfPath_ = path; }

private:
    UserDialogs& dialogs_;
    std::string folder_;
    std::string pdfPath_;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QtPrintPage> page_;
};

}  // namespace pondrel
