#include "app/toolbar.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <algorithm>

#include "draw/canvas_widget.h"

namespace pondrel {

namespace {

// Toolbar geometry in twips; 15 twips make one device-independent pixel.
constexpr int kTwipsPerPixel = 15;
constexpr int Px(int twips) { return twips / kTwipsPerPixel; }
constexpr int kToolbarWidth = 7170, kToolbarHeight = 615;
constexpr int kButtonSide = 375, kButtonTop = 120;
constexpr int ButtonLeft(int i) { return i == 7 ? 3000 : 120 + 360 * i; }

const char* const kTipText[kToolPictureCount] = {
    "New Weight File", "Open Weight File", "Save Weight File",        "Edit Weight File",
    "Weight Plot",     "Goal Plot",        "Weight/Calorie Analysis", "Help!"};

// A raised button that paints its picture itself at the screen's resolution.
class PictureButton : public QToolButton {
public:
    PictureButton(int index, QWidget* parent) : QToolButton(parent), index_(index) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        QToolButton::paintEvent(event);
        QPainter p(this);
        const qreal inset = std::max<qreal>(2.5, width() * 0.12);
        QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
        if (isDown()) box.translate(1, 1);
        DrawToolPicture(p, index_, box);
    }

private:
    int index_;
};

}  // namespace

Toolbar::Toolbar(CanvasWidget* canvas, QObject* parent, const std::function<void(int)>& clicked)
    : QObject(parent), canvas_(canvas) {
    timer1_.setObjectName("Timer1");
    timer1_.setInterval(1000);
    connect(&timer1_, &QTimer::timeout, this, &Toolbar::Timer1_Tick);
    BuildToolbar(clicked);
}

void Toolbar::BuildToolbar(const std::function<void(int)>& clicked) {
    toolbar_ = new QFrame(canvas_);
    toolbar_->setObjectName("Toolbar");
    toolbar_->setAccessibleName("Toolbar");
    toolbar_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    toolbar_->setLineWidth(1);
    toolbar_->setAutoFillBackground(true);
    QPalette pal = toolbar_->palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    pal.setColor(QPalette::Button, QColor(192, 192, 192));
    toolbar_->setPalette(pal);
    toolbar_->setGeometry(0, 0, Px(kToolbarWidth), Px(kToolbarHeight));
    toolbar_->setMouseTracking(true);
    toolbar_->installEventFilter(this);

    for (int i = 0; i < kToolPictureCount; ++i) {
        auto* b = new PictureButton(i, toolbar_);
        b->setObjectName(QString("cmdTool_%1").arg(i));
        b->setAccessibleName(kTipText[i]);
        b->setFocusPolicy(Qt::NoFocus);
        b->setGeometry(Px(ButtonLeft(i)), Px(kButtonTop), Px(kButtonSide), Px(kButtonSide));
        b->setMouseTracking(true);
        b->installEventFilter(this);
        cmdTool_[i] = b;
    }
    for (int i = 0; i < kToolPictureCount; ++i)
        connect(cmdTool_[i], &QToolButton::clicked, this, [clicked, i] { clicked(i); });

    lblTip_ = new QLabel(canvas_);
    lblTip_->setObjectName("lblTip");
    lblTip_->setAutoFillBackground(true);
    lblTip_->hide();
}

// The tip's look is given when a tip is first shown: a style sheet is parsed
// and a font of several families matched when the label is polished, which
// would otherwise happen as the window first shows.
void Toolbar::StyleTip() {
    if (tipStyled_) return;
    tipStyled_ = true;
    lblTip_->setStyleSheet(
        "QLabel { background: rgb(255,255,192); color: black; border: 1px solid black;"
        " padding: 0px 2px; }");
    QFont tipFont(QStringList{"MS Sans Serif", "Liberation Sans", "DejaVu Sans"});
    tipFont.setPointSizeF(9.75);
    lblTip_->setFont(tipFont);
}

void Toolbar::SetVisible(bool visible) { toolbar_->setVisible(visible); }

bool Toolbar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseMove) return false;
    for (int i = 0; i < kToolPictureCount; ++i)
        if (watched == cmdTool_[i]) {
            ToolMoved(i);
            return false;
        }
    // A move a button did not take reaches the toolbar too; only the
    // bare strip counts as leaving the buttons.
    if (watched == toolbar_ && !toolbar_->childAt(static_cast<QMouseEvent*>(event)->position().toPoint())) BareMoved();
    // The canvas under the toolbar must not see it as a move over itself.
    return watched == toolbar_;
}

void Toolbar::HideTip() { lblTip_->hide(); }

void Toolbar::ToolMoved(int index) {
    if (index == tipShown_) {
        // Back on the button whose tip was last shown: a tick must not show
        // the tip of the button the pointer has just left.
        tipPending_ = index;
        return;
    }
    HideTip();
    // Enabling a running timer does not restart it: the tip comes one second
    // after the pointer entered the button, however it moves there.
    if (!timer1_.isActive() || index != tipPending_) timer1_.start();
    tipPending_ = index;
}

void Toolbar::BareMoved() {
    tipShown_ = -1;
    timer1_.stop();
    HideTip();
}

void Toolbar::Timer1_Tick() {
    if (tipPending_ == tipShown_ || tipPending_ < 0 || tipPending_ >= kToolPictureCount) return;
    tipShown_ = tipPending_;
    timer1_.stop();
    StyleTip();
    lblTip_->setText(kTipText[tipShown_]);
    lblTip_->adjustSize();
    // Under the toolbar, one canvas unit below it, at the button's left edge.
    const QPoint buttonLeft = cmdTool_[tipShown_]->mapTo(canvas_, QPoint(0, 0));
    const QPointF logical = canvas_->ToLogical(QPointF(buttonLeft.x(), toolbar_->y() + toolbar_->height()));
    const QRectF device = canvas_->ToDevice(QRectF(logical.x(), logical.y() + 1, 0, 0));
    lblTip_->move(device.topLeft().toPoint());
    lblTip_->raise();
    lblTip_->show();
}

}  // namespace pondrel
