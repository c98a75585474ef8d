/*
 * Prints through a QPainter that is opened on a QPrinter only when something is first drawn. The
 * target picks the printer or PDF file, creates the page over it and drops both when the job
 * finishes. Drawing calls go through Painter(), which also carries out a pending page break. A
 * failure there sets a flag that makes later drawing do nothing, until EndDoc closes the painter
 * and turns the flag into an error text.
 */
#include "draw/qt_print_page.h"

#include "draw/qt_pen_style.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPrinterInfo>
#include <algorithm>

namespace pondrel {

namespace {

constexpr double kColumns = 85.0;
constexpr double kRows = 60.0;

}  // namespace

QtPrintPage::QtPrintPage(QPrinter& printer) : printer_(printer) {
    font_ = QFont("Courier New");
    font_.setStyleHint(QFont::Monospace);
    font_.setPointSizeF(12.0);
}

QtPrintPage::~QtPrintPage() {
    if (painter_ && painter_->isActive()) painter_->end();
}

// Size of the printable area in device pixels, the units the painter draws in; BeginJob turns
// full-page mode off so that the origin is that area's corner too.
double QtPrintPage::Width() const { return printer_.pageLayout().paintRectPixels(printer_.resolution()).width(); }

double QtPrintPage::Height() const { return printer_.pageLayout().paintRectPixels(printer_.resolution()).height(); }

// Callers test failed_ after this call, not before it, since begin() or newPage() may fail right
// here.
QPainter& QtPrintPage::Painter() {
    if (!painter_) {
        painter_ = std::make_unique<QPainter>();
        if (!painter_->begin(&printer_)) failed_ = true;
        // Text columns must sit on the page grid: the fixed pitch is scaled
        // so that one character is exactly one grid column on any paper size.
        // (A scale, not letter spacing: text extracted from a PDF then keeps
        // its blanks.)
        const QFontMetricsF fm(font_, &printer_);
        // With a width of 6800 and an M 100 wide, a column is 6800 / 85 = 80 units and the scale
        // 0.8.
        pitchScale_ = Width() / kColumns / fm.horizontalAdvance(QLatin1Char('M'));
        breakPending_ = false;
        line_ = 0;
    } else if (breakPending_) {
        if (!printer_.newPage()) failed_ = true;
        breakPending_ = false;
        line_ = 0;
    }
    return *painter_;
}

void QtPrintPage::ApplyPen() {
    QPen pen(Qt::black);
    // At 1200 dpi a dot is 4 units; below 300 dpi it stays at 1, so lines don't get thinner than a
    // unit.
    const double dot = std::max(1.0, printer_.resolution() / 300.0);  // one printer dot at 300 dpi
    pen.setWidthF(drawWidth_ * dot);
    // Dash and dot styles apply only at width 1; wider lines are solid whatever style is set.
    pen.setStyle(drawWidth_ > 1 ? Qt::SolidLine : ToPenStyle(drawStyle_));
    painter_->setPen(pen);
    painter_->setBrush(Qt::NoBrush);
}

void QtPrintPage::SetDrawWidth(int dots) { drawWidth_ = std::max(1, dots); }
void QtPrintPage::SetDrawStyle(int style) { drawStyle_ = style; }

void QtPrintPage::Line(double x1, double y1, double x2, double y2) {
    QPainter& p = Painter();
    if (failed_) return;
    ApplyPen();
    p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
    curX_ = x2;
    curY_ = y2;
}

void QtPrintPage::LineTo(double x2, double y2) { Line(curX_, curY_, x2, y2); }

void QtPrintPage::Box(double x1, double y1, double x2, double y2) {
    QPainter& p = Painter();
    if (failed_) return;
    ApplyPen();
    // Corners may come in any order, so they are sorted for the rectangle; the current position
    // still becomes the second corner as given.
    p.drawRect(QRectF(QPointF(std::min(x1, x2), std::min(y1, y2)), QPointF(std::max(x1, x2), std::max(y1, y2))));
    curX_ = x2;
    curY_ = y2;
}

void QtPrintPage::PSet(double x, double y) {
    QPainter& p = Painter();
    if (failed_) return;
    const double dot = std::max(1.0, printer_.resolution() / 300.0) * drawWidth_;
    p.fillRect(QRectF(x - dot / 2, y - dot / 2, dot, dot), Qt::black);
    curX_ = x;
    curY_ = y;
}

void QtPrintPage::PrintLine(const std::string& text) {
    QPainter& p = Painter();
    if (!text.empty() && !failed_) {
        p.setFont(font_);
        p.setPen(Qt::black);
        const QFontMetricsF fm(font_, &printer_);
        const double top = line_ * Height() / kRows;
        p.save();
        p.scale(pitchScale_, 1.0);
        p.drawText(QPointF(0, top + fm.ascent()), QString::fromStdString(text));
        p.restore();
    }
    // Counted for empty text too, so a blank line takes up its row.
    ++line_;
}

bool QtPrintPage::EndDoc(std::string& error) {
    if (painter_ && painter_->isActive()) {
        if (!painter_->end()) failed_ = true;
    }
    painter_.reset();
    if (failed_) {
        const QString file = printer_.outputFileName();
        error = file.isEmpty() ? std::string("the printer did not accept the job.")
                               : "the file " + file.toStdString() + " could not be written.";
        return false;
    }
    return true;
}

QtPrintTarget::QtPrintTarget(UserDialogs& dialogs, std::string defaultFolder)
    : dialogs_(dialogs), folder_(std::move(defaultFolder)) {}

QtPrintTarget::~QtPrintTarget() = default;

PrintPage* QtPrintTarget::BeginJob(const std::string& documentName, std::string& error) {
    // The page goes before the printer, as it holds a reference to it and its destructor may still
    // end a painter on it.
    page_.reset();
    printer_.reset();
    // A path set beforehand wins over both the default printer and the dialog.
    std::string pdf = pdfPath_;
    const QPrinterInfo printerInfo = QPrinterInfo::defaultPrinter();
    if (pdf.empty() && printerInfo.isNull()) {
        // No printer on this machine: offer a PDF file instead.
        FileDialogSpec spec;
        spec.title = "Print to PDF File";
        spec.filter = "PDF Files (*.pdf)";
        spec.initialName = documentName + ".pdf";
        spec.defaultSuffix = "pdf";
        spec.folder = folder_;
        spec.confirmReplace = true;
        const auto chosen = dialogs_.SaveFileName(spec);
        if (!chosen) {
            error.clear();  // cancelled: no message
            return nullptr;
        }
        pdf = *chosen;
        folder_ = QFileInfo(QString::fromStdString(pdf)).absolutePath().toStdString();
    }
    if (pdf.empty()) {
        printer_ = std::make_unique<QPrinter>(printerInfo, QPrinter::HighResolution);
    } else {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setOutputFileName(QString::fromStdString(pdf));
    }
    printer_->setDocName(QString::fromStdString(documentName));
    printer_->setFullPage(false);
    if (!printer_->isValid()) {
        error = "the printer is not available.";
        printer_.reset();
        return nullptr;
    }
    page_ = std::make_unique<QtPrintPage>(*printer_);
    return page_.get();
}

void QtPrintTarget::FinishJob() {
    page_.reset();
    printer_.reset();
}

}  // namespace pondrel
