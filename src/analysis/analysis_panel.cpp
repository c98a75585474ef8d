#include "analysis/analysis_panel.h"

#include <QFont>
#include <QKeyEvent>
#include <QPushButton>
#include <algorithm>
#include <functional>
#include <optional>

#include "analysis/analysis_sheet.h"
#include "draw/canvas_focus.h"
#include "draw/canvas_routines.h"
#include "draw/print_job.h"

namespace pondrel {

namespace {

// The calorie table for the keyboard: it draws nothing (the canvas shows
// the table), takes the focus after Print, and Up, Down, Home and End
// move through its four rows, each heard with its column headings.
class RateTableKeys : public QWidget {
public:
    RateTableKeys(QWidget* parent, std::function<void(int)> moved) : QWidget(parent), moved_(std::move(moved)) {
        setObjectName("calorie_table");
        setFocusPolicy(Qt::TabFocus);
        setAccessibleName("Calorie table");
    }
    int row = 1;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        int next = row;
        switch (event->key()) {
            case Qt::Key_Up: next = row - 1; break;
            case Qt::Key_Down: next = row + 1; break;
            case Qt::Key_Home: next = 1; break;
            case Qt::Key_End: next = 4; break;
            default: QWidget::keyPressEvent(event); return;
        }
        row = std::clamp(next, 1, 4);
        moved_(row);
        event->accept();
    }

private:
    std::function<void(int)> moved_;
};

}  // namespace

struct AnalysisPanel::Impl {
    explicit Impl(PanelContext context) : ctx(std::move(context)) {}
    PanelContext ctx;
    QPushButton* print = nullptr;  // anal_done_0
    QPushButton* ok = nullptr;     // anal_done_1
    RateTableKeys* table = nullptr;
    double W = 0;  // found when the command runs
    // The last painted analysis; its print buffer is what Print prints.
    std::optional<AnalysisSheet> sheet;

    // The canvas is the button's parent and so owns it; Impl keeps only a plain pointer. The
    // button stays hidden until Open shows it.
    QPushButton* MakeButton(int index, const char* caption, double top) {
        auto* button = new QPushButton(QString::fromUtf8(caption), &ctx.canvas);
        button->setObjectName(QStringLiteral("anal_done_%1").arg(index));
        button->hide();
        ctx.canvas.Place(button, QRectF(144, top, 64, 21));
        return button;
    }

    void Draw(Canvas& canvas, const AnalysisSheet& s) {
        // Boxes go first, because the texts are drawn on top of their fill.
        for (const SheetBox& b : s.boxes)
            ShadowBox(canvas, b.width, b.height, b.column, b.row, QB(b.fill), QB(b.border));
        TextBlocks blocks(canvas);
        for (const SheetText& t : s.texts) {
            blocks.Enter(t.block);
            canvas.SetBold(t.bold);
            switch (t.align) {
                case TextAlign::Left: TextAt(canvas, t.text, t.column, t.row, QB(t.colour)); break;
                case TextAlign::Centre: TextCentred(canvas, t.text, t.column, t.row, QB(t.colour)); break;
                case TextAlign::Right: TextRight(canvas, t.text, t.column, t.row, QB(t.colour)); break;
            }
            // Bold is switched off again at once, so it does not carry over to whatever is drawn
            // after the last text.
            if (t.bold) canvas.SetBold(false);
        }
    }

    void Print() {
        if (!sheet) return;  // nothing painted yet: nothing to print
        const std::vector<std::string> lines = AnalysisPrintout(*sheet);
        RunPrintJob(ctx.dialogs, ctx.printer, ctx.canvas, ctx.state.doc.FileTitle + " analysis",
                    [&](PrintPage& page) { PrintLines(page, lines); });
    }

    void SpeakRow(int k) {
        if (sheet && sheet->tablePresent) SpeakFocus(*table, QString::fromStdString(SpokenRateRow(*sheet, k)));
    }

    void Close() {
        EndSpeakFocus(*table);
        table->hide();
        print->hide();
        ok->hide();
        ctx.showMainDisplay();
    }
};

AnalysisPanel::AnalysisPanel(PanelContext context) : impl_(std::make_unique<Impl>(std::move(context))) {
    Impl& p = *impl_;
    p.ok = p.MakeButton(1, "&OK", 280);
    p.print = p.MakeButton(0, "&Print", 308);
    QObject::connect(p.ok, &QPushButton::clicked, p.ok, [&p] { p.Close(); });
    QObject::connect(p.print, &QPushButton::clicked, p.print, [&p] { p.Print(); });
    p.table = new RateTableKeys(&p.ctx.canvas, [&p](int k) { p.SpeakRow(k); });
    HoldSpokenFocus(*p.table);
    p.table->hide();
    // A thin strip at the left end of the four rate rows (text rows 16 to
    // 19): where the table is, without standing over the texts it shows.
    p.ctx.canvas.Place(p.table, QRectF(270, 210, 1, 56));
    QWidget::setTabOrder(p.ok, p.print);
    QWidget::setTabOrder(p.print, p.table);
}

// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
AnalysisPanel::~AnalysisPanel() = default;

void AnalysisPanel::Open(int) {
    Impl& p = *impl_;
    const std::optional<double> last = LastRecordedWeight(p.ctx.state.log);
    if (!last) {
        p.ctx.dialogs.MessageBox("No weight values found.", "No Analysis Generated", MbOk);
        p.ctx.showMainDisplay();
        return;
    }
    p.W = WholePounds(*last);
    p.sheet.reset();
    p.ctx.DrawOpening();
    p.ok->show();
    p.print->show();
    p.table->row = 1;
    p.table->setVisible(p.sheet && p.sheet->tablePresent);
    p.SpeakRow(1);
    p.ok->setFocus();
}

void AnalysisPanel::Paint() {
    Impl& p = *impl_;
    const AppState& st = p.ctx.state;
    p.sheet = ComputeAnalysisSheet(st.log, st.table, p.W, st.doc.FileTitle);
    p.Draw(p.ctx.canvas, *p.sheet);
    // The table comes and goes with the goal weight's distance.
    if (p.ok->isVisible()) {
        p.table->setVisible(p.sheet->tablePresent);
        p.SpeakRow(p.table->row);
    }
}

}  // namespace pondrel
