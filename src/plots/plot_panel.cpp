#include "plots/plot_panel.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <string>
#include <vector>

#include "draw/canvas_focus.h"
#include "draw/canvas_routines.h"
#include "draw/canvas_scroll_bar.h"
#include "log/number_format.h"
#include "plots/plot_data.h"
#include "plots/plot_printout.h"
#include "draw/print_job.h"

namespace pondrel {

namespace {

// The day scroll bar: Left and Page Up go back in time, Right and Page
// Down forward (a plain scroll bar inverts the keys of a horizontal bar).
class DayScrollBar : public CanvasScrollBar {
public:
    explicit DayScrollBar(QWidget* parent) : CanvasScrollBar(Qt::Horizontal, parent) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        SliderAction action = SliderNoAction;
        switch (event->key()) {
            case Qt::Key_Left:
            case Qt::Key_Up: action = SliderSingleStepSub; break;
            case Qt::Key_Right:
            case Qt::Key_Down: action = SliderSingleStepAdd; break;
            case Qt::Key_PageUp: action = SliderPageStepSub; break;
            case Qt::Key_PageDown: action = SliderPageStepAdd; break;
            case Qt::Key_Home: action = SliderToMinimum; break;
            case Qt::Key_End: action = SliderToMaximum; break;
            default: QScrollBar::keyPressEvent(event); return;
        }
        triggerAction(action);
        event->accept();
    }
};

// The readout's date starts at column 62 and its value ends at column 77.
// On a narrow window the widest pair (a long month, a two-digit day and a
// three-digit value with a minus sign) would leave no blank between them:
// then both are drawn a little smaller, each still on its own column.
// The font's size is whole pixels, so the scale is tried until it fits.
double ReadoutFontScale(Canvas& c, const std::string& date, const std::string& value) {
    const double room = CellX(77) - CellX(62);
    double scale = 1.0;
    for (int tries = 0; tries < 50; ++tries) {
        c.SetFontScale(scale);
        const double width = c.TextWidth(date) + c.TextWidth(value);
        if (width <= room || width <= 0) break;
        scale = std::min(scale * room / width, scale - 0.01);
    }
    c.SetFontScale(1.0);
    return scale;
}

}  // namespace

struct PlotPanel::Impl {
    PanelContext ctx;
    QScrollBar* hsbDate = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* printButton = nullptr;
    PlotData data;
    bool open = false;
    bool cursorArmed = false;
    int thumbDay = 0;  // where a drag of the scroll bar's thumb last stood

    explicit Impl(PanelContext context) : ctx(std::move(context)) {}

    WeightLog& Log() { return ctx.state.log; }
    Canvas& C() { return ctx.canvas; }
    bool IsWeight() const { return data.kind == PlotKind::Weight; }
    double N() { return Log().DayCount; }
    double X(double d) { return DayToX(d, N()); }
    double Y(double v) const { return WeightToY(v, data.axis); }
    double Value(int d) { return PlottedValue(Log(), data.kind, d); }

    void MakeControls();
    void ShowControls(bool show);
    void Open(int code);
    void Paint();
    void DrawPicture();
    void DrawPlotArea();
    void DrawReadout();
    void RestorePlot();
    QVector<QRectF> CursorStrips(int day);
    void DrawHeader();
    void DrawResults();
    void OnScroll(int value);
    void Close();
    void PrintPlot();
};

void PlotPanel::Impl::MakeControls() {
    CanvasWidget& canvas = ctx.canvas;
    hsbDate = new DayScrollBar(&canvas);
    hsbDate->setObjectName("hsbDate");
    hsbDate->setAccessibleName("Day");
    HoldSpokenFocus(*hsbDate);
    hsbDate->setFocusPolicy(Qt::StrongFocus);
    hsbDate->setSingleStep(1);
    hsbDate->setPageStep(7);
    canvas.Place(hsbDate, QRectF(484, 306, 136, 14));
    QObject::connect(hsbDate, &QScrollBar::valueChanged, hsbDate, [this](int v) { OnScroll(v); });
    QObject::connect(hsbDate, &QScrollBar::sliderPressed, hsbDate, [this] { thumbDay = hsbDate->value(); });
    // A drag leaves the bar where the thumb was let go; the bar then shows
    // the recorded day the cursor went on to.
    QObject::connect(hsbDate, &QScrollBar::sliderReleased, hsbDate, [this] {
        if (open && cursorArmed && hsbDate->value() != data.CursorDay) hsbDate->setValue(data.CursorDay);
    });

    printButton = new QPushButton("&Print", &canvas);
    printButton->setObjectName("plot_done_0");
    canvas.Place(printButton, QRectF(558, 326, 64, 21));
    QObject::connect(printButton, &QPushButton::clicked, printButton, [this] { PrintPlot(); });

    okButton = new QPushButton("&OK", &canvas);
    okButton->setObjectName("plot_done_1");
    canvas.Place(okButton, QRectF(484, 326, 64, 21));
    QObject::connect(okButton, &QPushButton::clicked, okButton, [this] { Close(); });
    // Tab goes as the screen reads: the scroll bar, then OK below it, then Print beside OK.
    QWidget::setTabOrder(hsbDate, okButton);
    QWidget::setTabOrder(okButton, printButton);
    ShowControls(false);
}

void PlotPanel::Impl::ShowControls(bool show) {
    hsbDate->setVisible(show);
    okButton->setVisible(show);
    printButton->setVisible(show);
}

void PlotPanel::Impl::Open(int code) {
    const int kind = (code == CmdWeightPlot || code == CmdGoalPlot) ? code : ctx.state.CurrentCommand;
    C().SetBackColor(kPlotBackground);
    cursorArmed = false;
    open = false;
    bool found = false;
    {
        Hourglass wait(C());
        found = RunDataPass(Log(), kind == CmdGoalPlot ? PlotKind::Goal : PlotKind::Weight, data);
    }
    if (!found) {
        ctx.dialogs.MessageBox("No weight values found.", "No Plot Generated", MbOk);
        C().SetBackColor(QB(15));
        ctx.showMainDisplay();
        return;
    }
    // Scaled now as well so the printout never sees an unscaled axis.
    ScaleAndTrend(Log(), data);
    open = true;
    ctx.DrawOpening();
    ShowControls(true);
    hsbDate->setFocus();
}

void PlotPanel::Impl::Paint() {
    if (!open) return;
    Canvas& c = C();
    c.SetBold(false);
    c.SetFontScale(1.0);
    c.SetDrawWidth(1);
    c.SetDrawStyle(0);
    cursorArmed = false;
    hsbDate->setRange(data.FirstDataDay, data.LastDataDay);
    hsbDate->setValue(data.CursorDay);
    ScaleAndTrend(Log(), data);
    // A repaint starts from the background: smoothed lines drawn over
    // themselves would grow.
    c.Cls();
    DrawPicture();
    DrawResults();
    data.PrevCursorDay = data.CursorDay;
}

// Everything of the panel but the results box, in the order a full paint
// draws it. A cursor move draws it again inside the strips it changes.
void PlotPanel::Impl::DrawPicture() {
    Canvas& c = C();
    for (const AxisLabel& label : WeightAxisLabels(data.axis)) {
        c.SetCurrent(34.0 - c.TextWidth(label.text), label.y - c.TextHeight(label.text) / 2.0);
        c.Print(label.text, QB(0));
    }

    const StdTableData& table = ctx.state.table;
    TextAt(c, "Start: ", 9, 24.75, QB(12));
    c.Print(PlotDateText(table, Log().StartDayNumber), QB(0));
    const std::string goalDate = PlotDateText(table, Log().GoalDayNumber);
    TextAt(c, "Goal: ", 38, 24.75, QB(12));
    c.Print(goalDate, QB(0));
    c.Line(RoundHalfEven(X(1)), 328, 61, 339, QB(1));
    c.Line(RoundHalfEven(X(N())), 328, 296 + c.TextWidth("Goal: " + goalDate), 339, QB(1));

    c.FillBox(37, 53, 467, 327, QB(15));
    cursorArmed = true;
    DrawPlotArea();
    DrawHeader();
}

// The frame, grid, cursor, data, lines, readout and date tag.
void PlotPanel::Impl::DrawPlotArea() {
    Canvas& c = C();
    const int cur = data.CursorDay;
    const double n = N();
    const Axis& ax = data.axis;
    const double left = X(0), right = X(n + 1), bottom = Y(ax.AxisMin);
    c.SetDrawWidth(1);
    c.SetDrawStyle(0);

    c.FillBox(36, 36, 468, 51, c.BackColor());
    c.FillBox(488, 14.0 * (data.ReadoutRow - 1), 624, 14.0 * data.ReadoutRow, QB(0));

    c.SetDrawWidth(2);
    c.Box(36, 52, 468, 328, QB(0));
    c.SetDrawWidth(1);

    c.SetDrawStyle(2);
    for (int k = 1; k < ax.AxisIntervals; ++k) {
        const double w = ax.AxisMax - k * ax.AxisStep;
        c.Line(left, Y(w), right, Y(w), QB(0));
    }
    c.Line(X(cur), 44, X(cur), bottom, QB(kCursorColour));
    c.Line(left, Y(Value(cur)), right, Y(Value(cur)), QB(kCursorColour));
    c.SetDrawStyle(0);

    const Rgb dataColour = QB(kDataColour);
    if (IsWeight()) {
        const auto& w = Log().Weights;
        c.PSet(X(data.FirstDataDay), Y(w[static_cast<std::size_t>(data.FirstDataDay)]), dataColour);
        for (int d = data.FirstDataDay; d <= data.LastDataDay; ++d)
            if (w[static_cast<std::size_t>(d)] != 0) c.LineTo(X(d), Y(w[static_cast<std::size_t>(d)]), dataColour);
        c.Circle(X(cur), Y(w[static_cast<std::size_t>(cur)]), 4, dataColour);
        c.Line(X(1), Y(Log().StartWeight), X(n), Y(Log().GoalWeight), QB(kGoalColour));
    } else {
        for (int d = data.FirstDataDay; d <= data.LastDataDay; ++d)
            if (Log().Weights[static_cast<std::size_t>(d)] != 0) c.FillBox(X(d), Y(0), X(d), Y(Value(d)), dataColour);
        c.Line(left, Y(0), right, Y(0), QB(kGoalColour));
    }

    // The trend line stops where it leaves the axis.
    const double a = data.TrendIntercept, b = data.TrendSlope;
    const double e = a + b * n;
    double endX = X(n), endY = Y(e);
    if (e > ax.AxisMax) {
        endX = X((ax.AxisMax - a) / b);
        endY = Y(ax.AxisMax);
    } else if (e < ax.AxisMin) {
        endX = X((ax.AxisMin - a) / b);
        endY = Y(ax.AxisMin);
    }
    c.Line(X(data.FirstDataDay), Y(a + b * data.FirstDataDay), endX, endY, QB(kTrendColour));

    DrawReadout();

    const StdTableData& table = ctx.state.table;
    const std::string tagText = PlotDateText(table, Log().StartDayNumber + cur - 1);
    const DateTag tag = DateTagGeometry(X(cur), c.TextWidth(tagText));
    c.FillBox(tag.xa, 37, tag.xb, 50, QB(3));
    TextAt(c, tagText, tag.column, 51.0 / 14.0, QB(15));
    c.Line(tag.x0, 44, tag.connectTo, 44, QB(0));
}

// The selected day's date and value on its black row of the results box.
void PlotPanel::Impl::DrawReadout() {
    Canvas& c = C();
    const int r0 = data.ReadoutRow;
    // A little wider than the row's black background, still inside the
    // results box: the smoothed edge of the first letter reaches past x 488,
    // and it must be cleared before the next date is written.
    c.FillBox(486, 14.0 * (r0 - 1), 626, 14.0 * r0, QB(0));
    const std::string date = ReadoutDateText(ctx.state.table, Log().StartDayNumber + data.CursorDay - 1);
    const std::string value = ReadoutValue(Value(data.CursorDay));
    c.SetFontScale(ReadoutFontScale(c, date, value));
    TextAt(c, date, 62, r0, QB(11));
    TextRight(c, value, 77, r0, QB(15));
    c.SetFontScale(1.0);
    // The day is heard as the item the scroll bar is on.
    SpeakFocus(*hsbDate, QString::fromStdString(CursorName(ctx.state.table, Log().StartDayNumber + data.CursorDay - 1,
                                                           Value(data.CursorDay))));
}

// Where the cursor on `day` draws: its two lines, its circle and the date
// tag strip above the plot.
QVector<QRectF> PlotPanel::Impl::CursorStrips(int day) {
    const double x = X(day), y = Y(Value(day));
    QVector<QRectF> strips{QRectF(QPointF(x, 44), QPointF(x, Y(data.axis.AxisMin))),
                           QRectF(QPointF(X(0), y), QPointF(X(N() + 1), y)), QRectF(QPointF(36, 36), QPointF(468, 51))};
    if (IsWeight()) {
        // The radius is in horizontal units; the circle is round on screen.
        const CanvasWidget& canvas = ctx.canvas;
        const double ry = 4.0 * 350.0 / 640.0 * canvas.width() / std::max(1, canvas.height());
        strips.append(QRectF(QPointF(x - 4, y - ry), QPointF(x + 4, y + ry)));
    }
    return strips;
}

// A cursor move: the strips of the old and the new cursor are drawn again
// from the background, so the picture is the one a full paint would give;
// the readout row then shows the new day.
void PlotPanel::Impl::RestorePlot() {
    ctx.canvas.BeginStrips(CursorStrips(data.PrevCursorDay) + CursorStrips(data.CursorDay));
    C().Cls();
    DrawPicture();
    ctx.canvas.EndStrips();
    DrawReadout();
    data.PrevCursorDay = data.CursorDay;
}

void PlotPanel::Impl::DrawHeader() {
    Canvas& c = C();
    c.FillBox(36, 7, 468, 35, QB(0));
    c.Box(36, 7, 468, 35, QB(12));
    c.Line(156, 7, 156, 35, QB(12));
    c.FillBox(164, 12, 211, 29, QB(15));
    c.FillBox(268, 12, 315, 29, QB(15));
    c.FillBox(356, 12, 403, 29, QB(15));
    c.SetDrawWidth(2);
    c.Line(166, 21, 209, 21, QB(kDataColour));
    c.Line(270, 21, 313, 21, QB(kGoalColour));
    c.Line(358, 21, 401, 21, QB(kTrendColour));
    c.SetDrawWidth(1);
    TextAt(c, "Actual", 28, 2, QB(15));
    TextAt(c, "Goal", 41, 2, QB(15));
    TextAt(c, "Current ", 52, 2, QB(15));
    TextAt(c, "File: ", 6, 2, QB(14));
    c.Print(ctx.state.doc.FileTitle, QB(15));
}

void PlotPanel::Impl::DrawResults() {
    Canvas& c = C();
    c.FillBox(476, 7, 627, 349, QB(0));
    c.Box(476, 7, 627, 349, QB(12));
    c.Line(476, 301, 627, 301, QB(12));
    constexpr double kInnerRight = 624;  // keep texts inside the box's border
    TextBlocks blocks(c);
    const std::vector<BoxText> texts = ResultsTexts(Log(), ctx.state.table, data);
    // The first row is the readout's: its date and value, sized together.
    std::string readout[2];
    for (const BoxText& t : texts)
        if (t.row == data.ReadoutRow) readout[t.align == BoxText::Left ? 0 : 1] = t.text;
    const double readoutScale = ReadoutFontScale(c, readout[0], readout[1]);
    for (const BoxText& t : texts) {
        blocks.Enter(t.block);
        c.SetBold(t.bold);
        if (t.row == data.ReadoutRow) {
            c.SetFontScale(readoutScale);
            if (t.align == BoxText::Left) TextAt(c, t.text, t.column, t.row, QB(t.colour));
            else TextRight(c, t.text, t.column, t.row, QB(t.colour));
            c.SetFontScale(1.0);
        } else if (t.align == BoxText::Left) {
            // A long month name with a large day and year would run past
            // the box: such a line is drawn a little smaller instead.
            const double width = c.TextWidth(t.text);
            const double room = kInnerRight - CellX(t.column);
            if (width > room && width > 0) c.SetFontScale(room / width);
            TextAt(c, t.text, t.column, t.row, QB(t.colour));
            c.SetFontScale(1.0);
        } else if (t.align == BoxText::Centre) {
            TextCentred(c, t.text, t.column, t.row, QB(t.colour));
        } else {
            TextRight(c, t.text, t.column, t.row, QB(t.colour));
        }
        c.SetBold(false);
    }
}

void PlotPanel::Impl::OnScroll(int value) {
    if (!cursorArmed || !open) return;
    // While the thumb is dragged the direction is the thumb's own motion,
    // and the bar is left where the thumb is until it is let go.
    const bool dragging = hsbDate->isSliderDown();
    int from = data.PrevCursorDay;
    if (dragging) {
        from = value > thumbDay ? value - 1 : value + 1;
        thumbDay = value;
    }
    const int cur = SkipToRecordedDay(Log(), value, from, data.FirstDataDay, data.LastDataDay);
    data.CursorDay = cur;
    if (!dragging && hsbDate->value() != cur) {
        hsbDate->setValue(cur);  // the notification this raises redraws
        return;
    }
    if (cur != data.PrevCursorDay) RestorePlot();
}

void PlotPanel::Impl::Close() {
    ShowControls(false);
    EndSpeakFocus(*hsbDate);
    open = false;
    cursorArmed = false;
    C().SetBackColor(QB(15));
    C().Cls();
    ctx.showMainDisplay();
}

void PlotPanel::Impl::PrintPlot() {
    if (!open) return;
    const std::string title = ctx.state.doc.FileTitle;
    RunPrintJob(ctx.dialogs, ctx.printer, C(), title,
                [this, &title](PrintPage& page) { PrintPlotPage(page, Log(), ctx.state.table, title, data); });
    hsbDate->setFocus();
}

PlotPanel::PlotPanel(PanelContext context) : impl_(std::make_unique<Impl>(std::move(context))) {
    impl_->MakeControls();
}
PlotPanel::~PlotPanel() = default;
void PlotPanel::Open(int code) { impl_->Open(code); }
void PlotPanel::Paint() { impl_->Paint(); }

}  // namespace pondrel
