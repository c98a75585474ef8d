/*
 * Edits a plan's start, goal and profile on the drawing canvas, with one scroll bar serving
 * whichever field is selected. Open prepares the log and the controls. Clicks on the value labels
 * and Tab or Enter on the scroll bar lead to SelectField, which stores the old field and loads the
 * next. Scroll changes go into the log at once, and the rules functions answer with the labels to
 * refresh. The panel's OK runs the goal date check and then the weekly change check; a failed one
 * locks the panel behind a message. Once both pass, the weights move to the new dates and the main
 * display returns.
 */
#include "panels/file_info_panel.h"

#include <QColor>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <array>
#include <string>

#include "log/calendar.h"
#include "draw/canvas_accessible.h"
#include "draw/canvas_focus.h"
#include "draw/canvas_texts.h"
#include "draw/canvas_routines.h"
#include "panels/file_info_rules.h"
#include "draw/qt_colour.h"
#include "panels/value_label.h"

namespace pondrel {

namespace {

// Palette indexes, turned into colours through QB: label background, background of the selected
// field's labels, label text.
constexpr int kLabelBack = 1;
constexpr int kLabelBackSelected = 9;
constexpr int kLabelText = 15;

}  // namespace

// Being a QObject lets Impl filter the events of its controls and serve as the context of their
// connections, which Qt drops when Impl is destroyed. The controls are children of the canvas,
// which owns them, so the pointers here must not be deleted.
struct FileInfoPanel::Impl : QObject {
    explicit Impl(PanelContext context) : ctx(std::move(context)) {}

    PanelContext ctx;
    std::array<ValueLabel*, kFileInfoLabelCount> labels{};
    QScrollBar* scroll = nullptr;
    QPushButton* done = nullptr;
    QPushButton* dateOk = nullptr;
    QPushButton* rateOk = nullptr;

    int code = CmdNew;
    int field = kNewFileField;
    bool openedForChange = false;
    // The plan days as they stood when Open ran. OnDone compares them with the edited dates to
    // find how far the start moved, so they stay fixed while fields change.
    PlanDays before;
    // Stays set while a message waits for its answer, so that Paint can bring the right message
    // back.
    int pending = 0;         // 0 none, 1 goal date, 2 weekly change
    CheckMessage shown;      // the message box that is up, for repaints
    bool settingUp = false;  // scroll bar changes made by the panel itself

    WeightLog& Log() { return ctx.state.log; }
    const StdTableData& Table() { return ctx.state.table; }

    void Build();
    void PlaceControls();
    void ShowLabelText(int i) {
        labels[static_cast<std::size_t>(i)]->SetValue(QString::fromStdString(FileInfoLabelText(Log(), Table(), i)));
    }
    void ShowAllLabels() {
        for (int i = 0; i < kFileInfoLabelCount; ++i) ShowLabelText(i);
    }
    void Highlight(int f, bool on);
    void SetUpScroll();
    void NameScroll();
    void StoreScrollValue();
    void SelectField(int next);
    void OnScrollChanged(int value);
    void OnDone();
    bool RunGoalDateCheck();
    bool RunWeeklyChangeCheck();
    void DrawMessage(const CheckMessage& msg);
    void Lock(QPushButton* ok);
    void CloseMessage(QPushButton* ok);
    void CommonOpening();
    void DrawFrame();
    void HideControls();

    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Runs once and leaves every control hidden until CommonOpening shows it. The position in labels
// is the label index of the rules functions: name, text, place and field are all looked up by it.
void FileInfoPanel::Impl::Build() {
    CanvasWidget& canvas = ctx.canvas;
    for (int i = 0; i < kFileInfoLabelCount; ++i) {
        auto* label = new ValueLabel(&canvas);
        label->setObjectName(QString("nlabel_%1").arg(i));
        label->setAccessibleName(QString::fromStdString(FileInfoLabelName(i)));
        label->setAutoFillBackground(true);
        label->setMargin(0);
        label->setIndent(0);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Labels take clicks but not the keyboard, so the keys that change a value or walk the
        // fields stay with the scroll bar.
        label->setFocusPolicy(Qt::NoFocus);
        label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(this);
        canvas.UseCanvasFont(label);
        label->hide();
        labels[static_cast<std::size_t>(i)] = label;
    }
    scroll = new QScrollBar(Qt::Horizontal, &canvas);
    scroll->setObjectName("nscroll");
    HoldSpokenFocus(*scroll);
    scroll->setFocusPolicy(Qt::StrongFocus);
    // A value box counts up to the right: Right, Up and PageUp raise the
    // value (Qt's scroll bar default runs the keys the other way).
    scroll->setInvertedControls(false);
    scroll->installEventFilter(this);
    scroll->hide();
    QObject::connect(scroll, &QScrollBar::valueChanged, this, [this](int v) { OnScrollChanged(v); });

    auto makeButton = [&](const char* name) {
        auto* b = new QPushButton("&OK", &canvas);
        b->setObjectName(name);
        HoldSpokenFocus(*b);
        b->setFocusPolicy(Qt::StrongFocus);
        b->installEventFilter(this);
        b->hide();
        return b;
    };
    done = makeButton("new_done");
    dateOk = makeButton("cdate_ok");
    rateOk = makeButton("crate_ok");
    QObject::connect(done, &QPushButton::clicked, this, [this] { OnDone(); });
    QObject::connect(dateOk, &QPushButton::clicked, this, [this] { CloseMessage(dateOk); });
    QObject::connect(rateOk, &QPushButton::clicked, this, [this] { CloseMessage(rateOk); });
    for (int i = 0; i < kFileInfoLabelCount; ++i) Highlight(FieldOfLabel(i), false);
    PlaceControls();
}

void FileInfoPanel::Impl::PlaceControls() {
    CanvasWidget& canvas = ctx.canvas;
    for (int i = 0; i < kFileInfoLabelCount; ++i) {
        const LabelSpot& spot = FileInfoLabelSpot(i);
        // The box is as wide as its sample text in the canvas font.
        canvas.SetBold(false);
        canvas.SetFontScale(1.0);
        const double width = canvas.TextWidth(spot.sample);
        canvas.Place(labels[static_cast<std::size_t>(i)], QRectF(CellX(spot.column), CellY(spot.row), width, 14));
    }
    canvas.Place(scroll, QRectF(264, 245, 104, 14));
    canvas.Place(done, QRectF(288, 266, 64, 21));
    canvas.Place(dateOk, QRectF(488, 168, 48, 21));
    canvas.Place(rateOk, QRectF(488, 182, 48, 21));
}

// A field can own two labels: for the height, feet and inches are coloured together. A field
// number without labels changes nothing.
void FileInfoPanel::Impl::Highlight(int f, bool on) {
    for (int i : LabelsOfField(f)) {
        ValueLabel* label = labels[static_cast<std::size_t>(i)];
        label->SetSelected(on);
        QPalette pal = label->palette();
        pal.setColor(QPalette::Window, ToQColor(QB(on ? kLabelBackSelected : kLabelBack)));
        pal.setColor(QPalette::WindowText, ToQColor(QB(kLabelText)));
        label->setPalette(pal);
    }
}

void FileInfoPanel::Impl::SetUpScroll() {
    // Storing a new sex tests feet and inches separately, so surplus inches must be carried over
    // first: 5 ft 17 in would slip past the test for 6 ft, while as 6 ft 5 in it is caught.
    if (field == FieldSex && NormaliseHeight(Log())) {
        ShowLabelText(10);
        ShowLabelText(11);
    }
    const ScrollSetup s = FieldScroll(Log(), Table(), field);
    // Range and value set here describe the stored field; they must not
    // store anything back.
    settingUp = true;
    // setRange can itself emit valueChanged. Going from start year 1996 to start weight, the range
    // 0 to 999 first pulls the bar to 999, which without settingUp would be stored as the weight.
    scroll->setRange(s.minimum, s.maximum);
    scroll->setSingleStep(s.smallStep);
    scroll->setPageStep(s.largeStep);
    scroll->setValue(s.value);
    settingUp = false;
    NameScroll();
}

// The scroll bar tells a listener which field it changes and its value.
void FileInfoPanel::Impl::NameScroll() {
    const std::string value = FileInfoFieldValue(Log(), Table(), field);
    scroll->setAccessibleName(QString::fromStdString("Change " + FileInfoFieldName(field) + ": " + value));
    // The field is heard as the item the scroll bar is on.
    SpeakFocus(*scroll, QString::fromStdString(FileInfoFieldName(field) + ": " + value));
}

// The comparison is in whole scroll units: a start weight of 157.4 gives the bar 157, so it is
// left alone and keeps its decimal. A stored value outside the field's range does get replaced,
// because Qt clamps it in setValue: an age of 8 sits at 10 and is stored as 10 on leaving.
void FileInfoPanel::Impl::StoreScrollValue() {
    // Only a value that differs from the stored one is written back, so that
    // passing through a field changes nothing (leaving the start weight would
    // otherwise overwrite the weight recorded on day 1).
    if (scroll->value() == FieldScroll(Log(), Table(), field).value) return;
    for (int i : StoreFieldValue(Log(), Table(), field, scroll->value())) ShowLabelText(i);
}

// The order matters: the first Highlight and StoreScrollValue work on the current field, so they
// come before the switch, and SetUpScroll after it. The range test also turns away 0, the result
// of FieldOfLabel for an unknown label.
void FileInfoPanel::Impl::SelectField(int next) {
    if (next < FieldStartMonth || next > FieldBuild) return;
    Highlight(field, false);
    StoreScrollValue();
    field = next;
    SetUpScroll();
    Highlight(field, true);
}

// More than one label may need refreshing, since storing a month can also pull back the day and
// storing a sex can change the height.
void FileInfoPanel::Impl::OnScrollChanged(int value) {
    if (settingUp) return;
    for (int i : StoreFieldValue(Log(), Table(), field, value)) ShowLabelText(i);
    NameScroll();
}

void FileInfoPanel::Impl::DrawMessage(const CheckMessage& msg) {
    Canvas& c = ctx.canvas;
    ShadowBox(c, msg.box.width, msg.box.height, msg.box.column, msg.box.row, QB(msg.box.fill), QB(msg.box.border));
    c.SetBold(false);
    // The message is read as one text, not line by line.
    TextBlocks block(c);
    block.Enter(1);
    for (const CellText& line : msg.lines) TextAt(c, line.text, line.column, line.row, QB(line.colour));
}

// Expects shown to hold the message already, because the spoken text is built from its lines.
// Commit takes the disabled OK of the panel as the sign that a message is up.
void FileInfoPanel::Impl::Lock(QPushButton* ok) {
    scroll->setEnabled(false);
    done->setEnabled(false);
    ok->show();
    ok->raise();
    // The message is read out as an alert as soon as the button has the keyboard.
    std::string text;
    for (const CellText& line : shown.lines) {
        const std::string s = SpokenText(line.text);
        if (s.empty()) continue;
        text += (text.empty() ? "" : " ") + s;
    }
    SpeakFocus(*ok, QString::fromStdString(text), SpokenRole::Alert);
    ok->setFocus(Qt::OtherFocusReason);
}

bool FileInfoPanel::Impl::RunGoalDateCheck() {
    Log().ComputePlanSpan();
    const double span = PlanSpanDays(Log());
    if (GoalDatePasses(span)) return true;
    shown = GoalDateMessage(span);
    DrawMessage(shown);
    Lock(dateOk);
    return false;
}

bool FileInfoPanel::Impl::RunWeeklyChangeCheck() {
    WeightLog& log = Log();
    log.ComputePlanSpan();
    const double span = PlanSpanDays(log);
    if (WeeklyChangePasses(log.StartWeight, log.GoalWeight, span)) return true;
    shown = WeeklyChangeMessage();
    DrawMessage(shown);
    Lock(rateOk);
    // The suggestion goes into the log now, not when the message is closed. With start 200, goal
    // 150 and 30 days, floor(60 / 7) is 8, so the goal becomes 192.
    log.GoalWeight = SuggestedGoalWeight(log.StartWeight, log.GoalWeight, span);
    ShowLabelText(7);
    // The scroll bar follows the suggestion, so the next step starts from it
    // instead of silently putting the refused goal back.
    if (field == FieldGoalWeight) SetUpScroll();
    return false;
}

// Closing does not repeat the check; that happens at the next press of the panel's OK. The scroll
// bar is enabled before it is given the focus, since Qt does not focus a disabled widget.
void FileInfoPanel::Impl::CloseMessage(QPushButton* ok) {
    EndSpeakFocus(*ok);
    ok->hide();
    scroll->setEnabled(true);
    done->setEnabled(true);
    ClearCells(ctx.canvas, kCheckClearArea.width, kCheckClearArea.height, kCheckClearArea.column, kCheckClearArea.row);
    pending = 0;
    scroll->setFocus(Qt::OtherFocusReason);
}

void FileInfoPanel::Impl::HideControls() {
    EndSpeakFocus(*scroll);
    for (QLabel* label : labels) label->hide();
    scroll->hide();
    done->hide();
    dateOk->hide();
    rateOk->hide();
}

// The dates are checked first because the weekly limit needs a positive span to measure against. A
// failure of either check leaves the panel open and the weights array untouched.
void FileInfoPanel::Impl::OnDone() {
    pending = 0;
    if (!RunGoalDateCheck()) {
        pending = 1;
        return;
    }
    if (!RunWeeklyChangeCheck()) {
        pending = 2;
        return;
    }
    WeightLog& log = Log();
    log.ComputePlanSpan();
    const PlanDays after{log.StartDayNumber, log.GoalDayNumber, log.DayCount};
    // This has to wait until both checks pass: before is not renewed here, so weights shifted at a
    // refused attempt would be shifted again at the next one.
    ReindexWeights(before, after, openedForChange, log.Weights);
    Highlight(field, false);
    HideControls();
    ctx.showMainDisplay();
}

void FileInfoPanel::Impl::DrawFrame() {
    Canvas& c = ctx.canvas;
    ShadowBox(c, kFileInfoFrame.width, kFileInfoFrame.height, kFileInfoFrame.column, kFileInfoFrame.row,
              QB(kFileInfoFrame.fill), QB(kFileInfoFrame.border));
    c.SetFontScale(1.0);
    for (const CellText& t : FileInfoCaptions(code)) {
        c.SetBold(t.bold);
        if (t.align == CellText::Centred) TextCentred(c, t.text, t.column, t.row, QB(t.colour));
        else TextAt(c, t.text, t.column, t.row, QB(t.colour));
        if (t.bold) c.SetBold(false);
    }
}

// Undoes what an earlier use may have left, such as controls disabled by a message or another
// field still coloured. The document counts as unsaved from here on, even if no field is changed.
void FileInfoPanel::Impl::CommonOpening() {
    ctx.state.doc.Saved = false;
    pending = 0;
    HideControls();
    scroll->setEnabled(true);
    done->setEnabled(true);
    for (int i = 0; i < kFileInfoLabelCount; ++i) Highlight(FieldOfLabel(i), false);
    ShowAllLabels();
    PlaceControls();
    SetUpScroll();
    Highlight(field, true);
    ctx.DrawOpening();
    for (QLabel* label : labels) label->show();
    scroll->show();
    done->show();
    scroll->setFocus(Qt::OtherFocusReason);
}

bool FileInfoPanel::Impl::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (watched == scroll) {
            // Tab and Shift+Tab walk the fields here, not the focus chain.
            int keyCode = 0;
            if (enter) keyCode = kKeyEnter;
            if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) keyCode = kKeyTab;
            const bool shift = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
            const int next = keyCode ? FieldAfterKey(field, keyCode, shift) : 0;
            // Arrows, Shift+Enter and other keys that do not walk the fields go on to the scroll
            // bar. For a walk, returning true keeps Qt from moving the focus to another widget.
            if (next == 0) return false;
            SelectField(next);
            return true;
        }
        // Outside a dialog a QPushButton reacts to Space but not to Enter, so Enter is turned into
        // a click here.
        if (enter && (watched == done || watched == dateOk || watched == rateOk)) {
            auto* button = static_cast<QPushButton*>(watched);
            if (button->isEnabled() && button->isVisible()) button->click();
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        for (int i = 0; i < kFileInfoLabelCount; ++i) {
            QLabel* label = labels[static_cast<std::size_t>(i)];
            if (watched != label) continue;
            // As with a button, letting go outside the label cancels the click.
            if (mouse->button() != Qt::LeftButton || !label->rect().contains(mouse->position().toPoint())) return false;
            SelectField(FieldOfLabel(i));
            if (scroll->isEnabled()) scroll->setFocus(Qt::MouseFocusReason);
            return true;
        }
    }
    return false;
}

FileInfoPanel::FileInfoPanel(PanelContext context) : impl_(std::make_unique<Impl>(std::move(context))) {
    impl_->Build();
}

// Defined here because unique_ptr needs the complete Impl to delete it.
FileInfoPanel::~FileInfoPanel() = default;

void FileInfoPanel::Open(int code) {
    Impl& p = *impl_;
    WeightLog& log = p.Log();
    p.code = code == CmdChangeInfo ? CmdChangeInfo : CmdNew;
    if (p.code == CmdNew) {
        log.StartMonth = log.TodayMonth;
        log.StartDay = log.TodayDay;
        log.StartYear = log.TodayYear;
        log.GoalMonth = log.TodayMonth;
        log.GoalDay = log.TodayDay;
        log.GoalYear = log.TodayYear + 1;
        log.Weights[1] = log.StartWeight;
        p.openedForChange = false;
        p.field = kNewFileField;
        // The span is computed before its day numbers are copied, so that they belong to the dates
        // just set.
        log.ComputePlanSpan();
        p.before = {log.StartDayNumber, log.GoalDayNumber, log.DayCount};
    } else {
        p.openedForChange = true;
        p.field = kChangeFileField;
        // These day numbers come straight from the stored dates, while the length is taken as the
        // log holds it.
        p.before = {DayNumber(log.StartMonth, log.StartDay, log.StartYear),
                    DayNumber(log.GoalMonth, log.GoalDay, log.GoalYear), log.DayCount};
    }
    p.CommonOpening();
}

// Leaving the program with the panel up ends it as its OK does: the plan is
// checked and the weights follow the new dates before anything is saved.
bool FileInfoPanel::Commit() {
    Impl& p = *impl_;
    if (!p.done->isVisible()) return true;
    // A check's message is up and the panel's OK is locked until it is
    // answered: the exit waits as the OK does.
    if (!p.done->isEnabled()) {
        for (QPushButton* ok : {p.dateOk, p.rateOk})
            if (ok->isVisible()) ok->setFocus(Qt::OtherFocusReason);
        return false;
    }
    p.OnDone();
    // OnDone hides this button only after both checks pass, so its visibility tells whether the
    // exit may go on.
    return !p.done->isVisible();
}

void FileInfoPanel::Paint() {
    Impl& p = *impl_;
    p.PlaceControls();
    p.DrawFrame();
    p.SetUpScroll();
    p.Highlight(p.field, true);
    // If the dates still fail, the check has drawn the message and locked the panel itself. If it
    // passes, the unanswered message is drawn from shown.
    if (p.pending == 1 && p.RunGoalDateCheck()) p.DrawMessage(p.shown);
    // The suggested goal is already in the log, so this check normally passes on a repaint: 192
    // against 200 over 30 days gives 56 <= 60. The message is still unanswered and is therefore
    // redrawn from shown.
    if (p.pending == 2 && p.RunWeeklyChangeCheck()) p.DrawMessage(p.shown);
}

}  // namespace pondrel
