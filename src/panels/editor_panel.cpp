// The weight editor: a list of 19 plan days with the weight box over the
// selected day, the scroll bar through the plan and a month calendar. The
// rules and the drawing live in editor_rules; this file wires the controls.
#include "panels/editor_panel.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <QValidator>
#include <functional>
#include <memory>
#include <array>

#include "draw/canvas_accessible.h"
#include "draw/canvas_focus.h"
#include "draw/canvas_scroll_bar.h"
#include "panels/editor_rules.h"
#include "draw/palette.h"
#include "draw/print_job.h"
#include "draw/qt_colour.h"
#include "printouts/weight_listing.h"

namespace pondrel {

namespace {

// Qt keys as the editor's key codes (0 = not a move key).
int KeyCodeOf(const QKeyEvent& e) {
    switch (e.key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return 9;
        case Qt::Key_Return:
        case Qt::Key_Enter: return 13;
        case Qt::Key_PageUp: return 33;
        case Qt::Key_PageDown: return 34;
        case Qt::Key_Up: return 38;
        case Qt::Key_Down: return 40;
        default: return 0;
    }
}

class KeyFilter : public QObject {
public:
    KeyFilter(QObject* parent, std::function<bool(QKeyEvent&)> onKey) : QObject(parent), onKey_(std::move(onKey)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) return onKey_(static_cast<QKeyEvent&>(*event));
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(QKeyEvent&)> onKey_;
};

// The weight box. Text that comes other than by typed keys (pasted, dropped,
// the X11 selection) passes the same filter as the keys, character by
// character; the box's length limit then applies as for typing.
class WeightBox : public QLineEdit {
public:
    explicit WeightBox(QWidget* parent) : QLineEdit(parent) {
        // Input-method text would arrive as one string past the key filter.
        setAttribute(Qt::WA_InputMethodEnabled, false);
        // Whatever way text might still come in, the box refuses a character
        // the key filter would have dropped.
        setValidator(new PassingOnly(this));
    }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->matches(QKeySequence::Paste)) {
            InsertPassing(QGuiApplication::clipboard()->text());
            return;
        }
        QLineEdit::keyPressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (e->button() == Qt::MiddleButton && clipboard->supportsSelection()) {
            deselect();
            InsertPassing(clipboard->text(QClipboard::Selection));
            return;
        }
        QLineEdit::mouseReleaseEvent(e);
    }
    void dropEvent(QDropEvent* e) override {
        if (Passing(e->mimeData()->text()).isEmpty()) {
            e->ignore();
            return;
        }
        setCursorPosition(cursorPositionAt(e->position().toPoint()));
        InsertPassing(e->mimeData()->text());
        e->acceptProposedAction();
    }
    void contextMenuEvent(QContextMenuEvent* e) override {
        std::unique_ptr<QMenu> menu(createStandardContextMenu());
        // The menu's Paste is the action wired to paste() (by name or by
        // pointer, as the Qt version has it).
        for (QAction* a : menu->actions()) {
            const bool paste = QObject::disconnect(a, SIGNAL(triggered()), this, SLOT(paste())) |
                               QObject::disconnect(a, &QAction::triggered, this, &QLineEdit::paste);
            if (paste)
                QObject::connect(a, &QAction::triggered, this,
                                 [this] { InsertPassing(QGuiApplication::clipboard()->text()); });
        }
        menu->exec(e->globalPos());
    }

private:
    struct PassingOnly : QValidator {
        using QValidator::QValidator;
        State validate(QString& input, int&) const override { return Passing(input) == input ? Acceptable : Invalid; }
    };
    static QString Passing(const QString& text) { return QString::fromStdString(WeightTextPasses(text.toStdString())); }
    // Nothing that passes leaves the box as it was, the selection included.
    void InsertPassing(const QString& text) {
        const QString kept = Passing(text);
        if (!kept.isEmpty()) insert(kept);
    }
};

}  // namespace

struct EditorPanel::Impl {
    PanelContext ctx;
    QLineEdit* wtext = nullptr;
    QScrollBar* wscroll = nullptr;
    std::array<QPushButton*, 2> done{};
    QString filled;  // the box's text as it was filled from the log

    EditorWindow win;
    EditorDrawState drawn;
    bool suppressList = false;  // set while the controls are being set up
    bool moveStored = false;    // the keyboard or mouse has stored before its move

    explicit Impl(PanelContext context) : ctx(std::move(context)) {}

    WeightLog& Log() { return ctx.state.log; }
    double CellWidth() { return ctx.canvas.TextWidth(kWeightSample); }

    void Build();
    void PlaceWeightBox();
    void ShowSelected();
    void Store();
    void DrawStoredCell();
    void MoveTo(int row, int value);
    bool OnKey(QKeyEvent& e);
    void OnScroll(int value);
    void OnDone(int index);
};

void EditorPanel::Impl::Build() {
    QWidget* parent = &ctx.canvas;
    wtext = new WeightBox(parent);
    wtext->setObjectName("wtext");
    HoldSpokenFocus(*wtext);
    wtext->setMaxLength(5);
    wtext->setFrame(false);
    wtext->setTextMargins(0, 0, 0, 0);
    QPalette pal = wtext->palette();
    pal.setColor(QPalette::Base, ToQColor(QB(9)));
    pal.setColor(QPalette::Text, ToQColor(QB(15)));
    wtext->setPalette(pal);
    ctx.canvas.UseCanvasFont(wtext);
    wtext->installEventFilter(new KeyFilter(wtext, [this](QKeyEvent& e) { return OnKey(e); }));
    wtext->hide();

    wscroll = new CanvasScrollBar(Qt::Vertical, parent);
    wscroll->setObjectName("wscroll");
    wscroll->setAccessibleName("Plan day");
    wscroll->setRange(1, 1);
    wscroll->setSingleStep(1);
    wscroll->setPageStep(kEditorPageStep);
    // Typing goes on in the weight box while the bar is used with the mouse.
    wscroll->setFocusPolicy(Qt::NoFocus);
    ctx.canvas.Place(wscroll, QRectF(340, 42, 16, 266));
    QObject::connect(wscroll, &QScrollBar::valueChanged, wscroll, [this](int v) { OnScroll(v); });
    wscroll->hide();

    const char* captions[2] = {"&Print", "&OK"};
    const double tops[2] = {84, 56};
    for (int i = 0; i < 2; ++i) {
        done[i] = new QPushButton(QString::fromUtf8(captions[i]), parent);
        done[i]->setObjectName(QString("edit_done_%1").arg(i));
        ctx.canvas.Place(done[i], QRectF(416, tops[i], 64, 21));
        QObject::connect(done[i], &QPushButton::clicked, done[i], [this, i] { OnDone(i); });
        done[i]->hide();
    }
}

void EditorPanel::Impl::PlaceWeightBox() {
    // The box lies exactly over the selected row's weight cell, whatever the
    // font's width of "999.9" is on this screen.
    ctx.canvas.Place(wtext,
                     QRectF(kWeightRight - CellWidth() - 1.0, (win.r + 2) * kRowHeight, CellWidth() + 1.0, kRowHeight));
}

void EditorPanel::Impl::ShowSelected() {
    wtext->setText(QString::fromStdString(WeightBoxText(Log().Weights[static_cast<std::size_t>(win.s)])));
    filled = wtext->text();
    // Selected, so that typing replaces the day's weight (the box takes at
    // most five characters and would refuse the new digits otherwise).
    wtext->selectAll();
    wtext->setAccessibleName(QString::fromStdString(WeightBoxName(Log(), ctx.state.table, win.s)));
    // The row is heard as the item the weight box is on.
    SpeakFocus(*wtext, QString::fromStdString(EditorRowName(Log(), ctx.state.table, win.s)));
    PlaceWeightBox();
}

void EditorPanel::Impl::Store() {
    const int day = win.f + win.r - 1;
    // Only text the user changed is stored: the box shows the weight to one
    // decimal, and storing that back would rewrite the recorded value.
    const bool typed = wtext->text() != filled && day >= 1 && day <= win.D;
    if (typed) {
        double& weight = Log().Weights[static_cast<std::size_t>(day)];
        weight = ParseTypedWeight(wtext->text().toStdString());
        // Not every store moves the box (Enter on the last day, Print, a
        // close that is cancelled): from here on its text is compared with
        // what is stored now, so typing the old text back is a change too.
        filled = QString::fromStdString(WeightBoxText(weight));
    }
    drawn.previousRow = win.r;
    // Its cell shows the weight as it was: drawn again only when it changed.
    drawn.previousChanged = typed;
}

// After a store that moved nothing: the cell under the box shows what is
// stored, as a move would have drawn it.
void EditorPanel::Impl::DrawStoredCell() {
    if (!drawn.previousChanged) return;
    const int day = win.f + drawn.previousRow - 1;
    if (day >= 1 && day <= win.D)
        DrawWeightCell(ctx.canvas, drawn.previousRow, Log().Weights[static_cast<std::size_t>(day)]);
    drawn.previousChanged = false;
}

// A keyboard or mouse move: store once, then let the scroll bar carry it.
void EditorPanel::Impl::MoveTo(int row, int value) {
    Store();
    const int before = wscroll->value();
    win.r = row;
    moveStored = true;
    wscroll->setValue(value);
    moveStored = false;
    if (wscroll->value() == before) DrawStoredCell();
}

bool EditorPanel::Impl::OnKey(QKeyEvent& e) {
    if (e.matches(QKeySequence::Paste)) return false;  // the box filters what it pastes
    if (const int code = KeyCodeOf(e)) {
        const bool shift = (e.modifiers() & Qt::ShiftModifier) || e.key() == Qt::Key_Backtab;
        const EditorKey key = EditorKeyOf(code, shift);
        if (key == EditorKey::None) return code == 9;  // Tab never leaves the box
        const EditorMove m = MoveForKey(win, key);
        MoveTo(m.r, m.value);
        return true;
    }
    const QString text = e.text();
    if (!text.isEmpty()) {
        const int ch = text.at(0).unicode();
        if (ch >= 32 && ch != 127 && !WeightKeyPasses(ch)) return true;
        // A keyboard whose decimal key gives a comma: the box holds the
        // point the comma stands for, as it shows a stored weight.
        if (const char c = WeightBoxChar(ch); c != 0 && c != ch) {
            wtext->insert(QString(QChar(c)));
            return true;
        }
    }
    return false;
}

void EditorPanel::Impl::OnScroll(int value) {
    ctx.state.PaintReady = 0;
    if (suppressList) return;
    if (!moveStored) Store();
    win = WindowForScroll(win.D, value, win.r);
    DrawListChanges(ctx.canvas, Log(), ctx.state.table, win, drawn);
    ShowSelected();
    // The retained canvas gets no paint of its own from a scroll: queue the
    // one request that PaintReady = 0 is there to drop.
    ctx.canvas.RequestPaint();
}

void EditorPanel::Impl::OnDone(int index) {
    Store();
    if (index == 1) {
        EndSpeakFocus(*wtext);
        wtext->hide();
        wscroll->hide();
        for (QPushButton* b : done) b->hide();
        ctx.showMainDisplay();
        return;
    }
    DrawStoredCell();
    AppState& state = ctx.state;
    RunPrintJob(ctx.dialogs, ctx.printer, ctx.canvas, state.doc.FileTitle, [&state](PrintPage& page) {
        PrintListing(page, ListingPages(state.log, state.table, state.doc.FileTitle));
    });
    wtext->setFocus();
}

EditorPanel::EditorPanel(PanelContext context) : impl_(std::make_unique<Impl>(std::move(context))) { impl_->Build(); }

EditorPanel::~EditorPanel() = default;

void EditorPanel::Open(int) {
    Impl& m = *impl_;
    WeightLog& log = m.Log();
    log.ComputePlanSpan();
    if (!EditorHasPlanDays(log)) {
        // A file made elsewhere may hold a goal date before its start date;
        // there are no days to edit until the dates are mended.
        m.ctx.dialogs.MessageBox(
            "This file has no plan days: its goal date is before its start date. "
            "Correct the dates with Change File Info.",
            "Edit Weight File", MbOk);
        m.ctx.showMainDisplay();
        return;
    }
    m.ctx.state.doc.Saved = false;
    m.win = OpeningWindow(log);
    m.drawn = EditorDrawState{};
    m.drawn.previousRow = m.win.r;

    m.suppressList = true;
    m.wscroll->setRange(1, m.win.D);
    m.wscroll->setValue(m.win.s);
    m.ctx.state.PaintReady = 1;
    m.suppressList = false;

    m.ShowSelected();
    m.ctx.DrawOpening();
    for (QPushButton* b : m.done) b->show();
    m.wscroll->show();
    m.wtext->show();
    m.wtext->setFocus();
}

void EditorPanel::Paint() {
    Impl& m = *impl_;
    DrawEditorFrame(m.ctx.canvas);
    m.drawn.drawnFirst = 0;
    m.drawn.calendar.month = 0;
    // A repaint (a resize, an uncovered window) keeps what is being typed.
    DrawListChanges(m.ctx.canvas, m.Log(), m.ctx.state.table, m.win, m.drawn);
    m.PlaceWeightBox();
}

void EditorPanel::MousePress(double x, double y, Qt::MouseButton button) {
    Impl& m = *impl_;
    if (m.ctx.state.CurrentView != CmdEdit) return;
    m.ctx.state.PaintReady = 0;
    if (button == Qt::LeftButton) {
        if (const int row = RowUnderPointer(m.win, x, y, m.CellWidth())) m.MoveTo(row, m.win.f + row - 1);
    }
    m.ctx.canvas.RequestPaint();
}

}  // namespace pondrel

namespace pondrel {

bool EditorPanel::Commit() {
    if (impl_->wtext->isVisible()) {
        impl_->Store();
        impl_->DrawStoredCell();
    }
    return true;
}

}  // namespace pondrel
