#include "app/about_box.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include "app/tool_pictures.h"

namespace pondrel {

namespace {

// Sizes of the dialog are laid out in twips: 15 twips to a pixel at 96 dpi.
constexpr int Tw(int twips) { return (twips + 7) / 15; }
QRect TwRect(int l, int t, int w, int h) { return QRect(Tw(l), Tw(t), Tw(w), Tw(h)); }

// The scale picture, drawn at the widget's own resolution.
class ScalePicture : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        DrawToolPicture(p, 6, QRectF(rect()));
    }
};

QPlainTextEdit* NoticeBox(QWidget* parent, const char* name, const QString& text, const QFont& font,
                          const char* spokenName) {
    auto* box = new QPlainTextEdit(text, parent);
    box->setObjectName(name);
    box->setAccessibleName(spokenName);
    box->setReadOnly(true);
    box->setFont(font);
    box->setFrameShape(QFrame::NoFrame);
    box->document()->setDocumentMargin(1);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setStyleSheet("QPlainTextEdit { background: rgb(192,192,192); color: black; }");
    return box;
}

}  // namespace

FrmAbout::FrmAbout(QWidget* parent) : QDialog(parent) {
    setObjectName("frmAbout");
    setWindowTitle("About Pondrel");
    setModal(true);
    setFixedSize(Tw(5805), Tw(3960));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);

    auto* banner = new QFrame(this);
    banner->setObjectName("SSPanel1");
    banner->setFrameStyle(QFrame::Panel | QFrame::Raised);
    banner->setLineWidth(2);
    banner->setGeometry(TwRect(120, 120, 5535, 1335));
    auto* caption = new QLabel("Pondrel", banner);
    caption->setObjectName("SSPanel1_caption");
    QFont display(QStringList{"Playbill", "URW Chancery L", "Z003", "DejaVu Serif", "Liberation Serif"});
    display.setStyleHint(QFont::Decorative);
    display.setItalic(true);
    display.setPointSizeF(48);
    caption->setFont(display);
    caption->setAlignment(Qt::AlignCenter);
    caption->setGeometry(banner->rect());

    auto* shape = new QFrame(this);
    shape->setObjectName("Shape1");
    shape->setFrameStyle(QFrame::Box | QFrame::Plain);
    shape->setGeometry(TwRect(120, 1560, 1695, 2295));
    auto* picture = new ScalePicture(this);
    picture->setObjectName("Image1");
    picture->setAccessibleName("Pondrel's bathroom scale");
    picture->setGeometry(TwRect(360, 1680, 1215, 1215));

    QFont serif(QStringList{"Times New Roman", "Liberation Serif"});
    serif.setPointSizeF(12);
    serif.setBold(true);
    NoticeBox(this, "Text2",
              "Pondrel weight goal planner, version " PONDREL_VERSION
              ".\nPublished by the Pondrel developers: free software, MIT licence, "
              "no warranty.",
              serif, "Publisher's notice")
        ->setGeometry(TwRect(2040, 1560, 3615, 1575));

    QFont sans(QStringList{"Arial", "Liberation Sans"});
    sans.setPointSizeF(15.75);
    sans.setBold(true);
    QPlainTextEdit* text1 = NoticeBox(this, "Text1", "Pondrel\nHealth", sans, "Product family");
    text1->setGeometry(TwRect(240, 3000, 1455, 735));
    // Two lines of this size fill the box to its last pixel.
    text1->document()->setDocumentMargin(0);

    auto* ok = new QPushButton("&OK", this);
    ok->setObjectName("Command1");
    QFont buttonFont = ok->font();
    buttonFont.setBold(true);
    ok->setFont(buttonFont);
    ok->setDefault(true);
    ok->setGeometry(TwRect(3360, 3360, 975, 495));
    connect(ok, &QPushButton::clicked, this, &QDialog::hide);
}

namespace {
// The frame the window manager has put around a window; none before it is shown.
QMargins FrameOf(const QWidget& w) {
    const QRect outer = w.frameGeometry(), inner = w.geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}
}  // namespace

void FrmAbout::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Centre();
}

void FrmAbout::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    // The first showing learns its frame from the window manager only now.
    if (isVisible() && FrameOf(*this) != centredWith_) Centre();
}

void FrmAbout::Centre() {
    const QScreen* s = parentWidget() ? parentWidget()->screen() : screen();
    if (s == nullptr) return;
    centredWith_ = FrameOf(*this);
    QMargins frame = centredWith_;
    // Not framed yet: the main window's frame is the best guess of its own.
    if (frame.isNull() && parentWidget()) frame = FrameOf(*parentWidget()->window());
    const QSize outer = size().grownBy(frame);
    const QRect area = s->geometry();
    const QPoint client(area.x() + (area.width() - outer.width()) / 2 + frame.left(),
                        area.y() + (area.height() - outer.height()) / 2 + frame.top());
    // Placed by its client area: Qt's own idea of the frame may lag behind.
    if (geometry().topLeft() != client) setGeometry(QRect(client, size()));
}

}  // namespace pondrel
