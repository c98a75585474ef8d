#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QPaintEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "draw/canvas_routines.h"
#include "draw/canvas_scroll_bar.h"
#include "draw/canvas_widget.h"
#include "draw/print_job.h"
#include "draw/qt_print_page.h"
#include "recording_canvas.h"
#include "scripted_dialogs.h"

using namespace pondrel;
using namespace pondrel::testing;

TEST(CanvasWidget, TextFitsItsCellAtAnySize) {
    for (QSize size : {QSize(640, 350), QSize(1920, 1040), QSize(1280, 980), QSize(3840, 1000)}) {
        CanvasWidget canvas;
        canvas.resize(size);
        canvas.show();
        EXPECT_LE(canvas.TextHeight("Xg"), 14.0) << size.width() << "x" << size.height();
        EXPECT_GT(canvas.TextHeight("Xg"), 9.0) << size.width() << "x" << size.height();
        // Three-letter month names fit the four cells the value boxes give them.
        EXPECT_LT(canvas.TextWidth("May"), 32.0);
    }
}

TEST(CanvasWidget, ControlsFollowTheCanvasScale) {
    CanvasWidget canvas;
    canvas.resize(640, 350);
    canvas.show();
    QLabel label(&canvas);
    canvas.Place(&label, QRectF(264, 245, 104, 14));
    EXPECT_EQ(label.geometry(), QRect(264, 245, 104, 14));
    canvas.resize(1280, 700);
    EXPECT_EQ(label.geometry(), QRect(528, 490, 208, 28));
}

TEST(CanvasWidget, PaintRequestsAreCoalescedAndResizeAlwaysSignals) {
    CanvasWidget canvas;
    canvas.resize(640, 350);
    canvas.show();
    QSignalSpy painted(&canvas, &CanvasWidget::paintRequested);
    QSignalSpy resized(&canvas, &CanvasWidget::resized);
    canvas.RequestPaint();
    canvas.RequestPaint();
    canvas.SetBackColor(kPlotBackground);
    EXPECT_EQ(painted.count(), 0);  // queued, not immediate
    QCoreApplication::processEvents();
    EXPECT_EQ(painted.count(), 1);
    canvas.resize(800, 400);
    EXPECT_EQ(resized.count(), 1);
    EXPECT_EQ(canvas.Image().pixelColor(10, 10), QColor(0xFF, 0xFF, 0xE0));
}

TEST(CanvasWidget, DrawsWhereTheLogicalCoordinatesSayAndTapsRecord) {
    CanvasWidget canvas;
    canvas.resize(1280, 700);
    canvas.show();
    RecordingCanvas tap;
    canvas.SetTap(&tap);
    ShadowBox(canvas, 21, 18, 30, 4, QB(1), QB(12));
    TextAt(canvas, "NEW", 40, 5, QB(14));
    canvas.update();
    QImage image = canvas.grab().toImage();
    EXPECT_EQ(image.pixelColor(2 * 300, 2 * 150), QColor(0, 0, 128));      // inside the blue fill
    EXPECT_EQ(image.pixelColor(2 * 404, 2 * 300), QColor(128, 128, 128));  // the shadow
    ASSERT_NE(tap.FindText("NEW"), nullptr);
    EXPECT_DOUBLE_EQ(tap.FindText("NEW")->x1, 312);
    EXPECT_DOUBLE_EQ(tap.FindText("NEW")->y1, 56);
}

// Texts on plain fills and over other drawing, regular, bold and smaller,
// at fractions of a pixel, some drawn over another text or a line.
void DrawTextScene(CanvasWidget& canvas) {
    canvas.Cls();
    canvas.FillBox(20, 20, 300, 200, QB(0));
    canvas.FillBox(320, 20, 620, 200, QB(15));
    canvas.Line(330, 60, 610, 120, QB(4));
    const char* texts[] = {"Start date: January 1, 2020", "Weight 187.5 lb", "Goal: -12.25", "gjpqy ÄÖÜ Åé"};
    for (int i = 0; i < 4; ++i) {
        canvas.SetBold(i % 2 == 1);
        canvas.SetFontScale(i == 2 ? 0.8 : 1.0);
        for (double x : {24.0, 24.3, 324.0, 330.77}) {
            canvas.SetCurrent(x, 24.0 + 17.3 * i + (x > 300 ? 0.4 : 0.0));
            canvas.Print(texts[i], i == 3 ? QB(14) : QB(12));
        }
        canvas.SetCurrent(40.0, 30.0 + 17.3 * i);  // over the texts before it
        canvas.Print(texts[3 - i], QB(11));
    }
    canvas.SetBold(false);
    canvas.SetFontScale(1.0);
    canvas.SetCurrent(296, 150);  // across the edge of two fills
    canvas.Print("across", QB(10));
    canvas.SetCurrent(630, 330);  // beyond the canvas's edge
    canvas.Print("edge", QB(0));
}

TEST(CanvasWidget, StampedTextsArePixelForPixelTheDrawnOnes) {
    for (QSize size : {QSize(640, 350), QSize(1003, 611), QSize(1920, 1080)}) {
        CanvasWidget canvas;
        canvas.resize(size);
        canvas.show();
        canvas.SetTextStamps(false);
        DrawTextScene(canvas);
        const QImage drawn = canvas.Image().copy();
        canvas.SetTextStamps(true);
        for (int pass = 0; pass < 3; ++pass) {  // seen, stamped, stamps used
            DrawTextScene(canvas);
            EXPECT_TRUE(canvas.Image() == drawn) << size.width() << "x" << size.height() << " pass " << pass;
        }
    }
}

// Every text leaves its pixels, however large the canvas font (about 74
// pixels at 3840 x 2160, where Qt stops drawing from its glyph cache), drawn
// or stamped.
TEST(CanvasWidget, TextsAreDrawnAtEveryFontSize) {
    for (QSize size : {QSize(1920, 1080), QSize(3840, 2160), QSize(5120, 2880)}) {
        CanvasWidget canvas;
        canvas.resize(size);
        canvas.show();
        for (bool stamps : {false, true}) {
            canvas.SetTextStamps(stamps);
            for (int pass = 0; pass < 3; ++pass) {
                canvas.Cls();
                canvas.FillBox(20, 20, 620, 200, QB(1));
                canvas.SetCurrent(40, 40);
                canvas.Print("PROFILE Sex Age 30", QB(15));
                const QImage& image = canvas.Image();
                const QRgb back = image.pixel(image.width() / 2, image.height() / 2);
                int text = 0;  // pixels of the box that are not its colour
                for (int y = image.height() / 10; y < image.height() / 2; ++y)
                    for (int x = image.width() / 20; x < image.width() * 9 / 10; ++x) text += image.pixel(x, y) != back;
                EXPECT_GT(text, size.width() / 4)
                    << size.width() << "x" << size.height() << " stamps " << stamps << " pass " << pass;
            }
        }
    }
}

// The canvas goes back and forth between two sizes (a panel hides the menu
// bar) and keeps the stamps of both: each must stay with its own size.
TEST(CanvasWidget, StampsKeptThroughResizesAreTheDrawnOnesAtEachSize) {
    CanvasWidget canvas;
    canvas.show();
    const auto drawAt = [&](QSize size) {
        canvas.resize(size);
        QCoreApplication::processEvents();
        EXPECT_EQ(canvas.size(), size);
        DrawTextScene(canvas);
        return canvas.Image().copy();
    };
    const QSize withMenus(1920, 1050), withoutMenus(1920, 1080);
    canvas.SetTextStamps(false);
    const QImage drawnWith = drawAt(withMenus), drawnWithout = drawAt(withoutMenus);
    canvas.SetTextStamps(true);
    for (int pass = 0; pass < 3; ++pass) {  // seen, stamped, stamps used
        EXPECT_TRUE(drawAt(withMenus) == drawnWith) << "pass " << pass;
        EXPECT_TRUE(drawAt(withoutMenus) == drawnWithout) << "pass " << pass;
    }
}

namespace {

// Passes every call on to the canvas and has it draw at once: what the
// canvas gives when no drawing call waits for the next.
class DrawnAtOnce : public Canvas {
public:
    explicit DrawnAtOnce(CanvasWidget& c) : c_(c) {}
    void Line(double x1, double y1, double x2, double y2, Rgb colour) override {
        c_.Line(x1, y1, x2, y2, colour);
        Now();
    }
    void LineTo(double x2, double y2, Rgb colour) override {
        c_.LineTo(x2, y2, colour);
        Now();
    }
    void Box(double x1, double y1, double x2, double y2, Rgb colour) override {
        c_.Box(x1, y1, x2, y2, colour);
        Now();
    }
    void FillBox(double x1, double y1, double x2, double y2, Rgb colour) override {
        c_.FillBox(x1, y1, x2, y2, colour);
        Now();
    }
    void PSet(double x, double y, Rgb colour) override {
        c_.PSet(x, y, colour);
        Now();
    }
    void Circle(double x, double y, double radius, Rgb colour) override {
        c_.Circle(x, y, radius, colour);
        Now();
    }
    void SetCurrent(double x, double y) override { c_.SetCurrent(x, y); }
    double CurrentX() const override { return c_.CurrentX(); }
    double CurrentY() const override { return c_.CurrentY(); }
    void Print(const std::string& text, Rgb colour) override {
        c_.Print(text, colour);
        Now();
    }
    double TextWidth(const std::string& text) override { return c_.TextWidth(text); }
    double TextHeight(const std::string& text) override { return c_.TextHeight(text); }
    void SetBold(bool bold) override { c_.SetBold(bold); }
    void SetFontScale(double scale) override { c_.SetFontScale(scale); }
    Rgb BackColor() const override { return c_.BackColor(); }
    void SetBackColor(Rgb colour) override { c_.SetBackColor(colour); }
    void Cls() override { c_.Cls(); }
    void SetDrawWidth(int pixels) override { c_.SetDrawWidth(pixels); }
    void SetDrawStyle(int style) override { c_.SetDrawStyle(style); }
    void SetHourglass(bool busy) override { c_.SetHourglass(busy); }

private:
    void Now() { c_.Image(); }
    CanvasWidget& c_;
};

// Fills over fills as the panels draw them: framed boxes over their
// shadows at whole and fractional cells, boxes cleared, a fill within
// another, fills overlapping in part or not at all, thin ones and lines.
void DrawFillScene(Canvas& c) {
    c.Cls();
    ShadowBox(c, 16, 23, 15, 2, QB(1), QB(12));
    ShadowBox(c, 32, 21, 34, 2, QB(1), QB(12));
    ShadowBox(c, 10.5, 3.25, 50.3, 16.7, QB(0), QB(14));
    ShadowBox(c, 0.1, 0.05, 70, 1.5, QB(2), QB(12));
    ClearCells(c, 10.5, 3.25, 50.3, 16.7);
    c.FillBox(36, 7, 468, 35, QB(0));
    c.FillBox(164, 12, 211, 29, QB(15));
    c.FillBox(200.4, 20.2, 300.6, 60.8, QB(4));
    c.FillBox(610, 300, 700, 400, QB(5));
    c.FillBox(100.25, 200.5, 100.75, 260, QB(6));
    c.FillBox(90, 210, 130, 210.3, QB(7));
    c.FillBox(120, 230, 120, 300, QB(9));
    c.FillBox(60, 240, 200, 250, QB(10));
    c.FillBox(80, 232, 82, 236, QB(10));
    c.Line(50, 330, 400, 330, QB(11));
    c.FillBox(40, 320, 420, 340, QB(3));
    c.SetCurrent(45, 322);
    c.Print("over the fill", QB(15));
    c.FillBox(44, 326, 100, 334, QB(3));
}

struct FillCase {
    const char* name;
    int width, height;
    friend void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }
};

class FillsTest : public ::testing::TestWithParam<FillCase> {};

}  // namespace

// A fill waits for the next call, which may cover part of it: the picture
// must be the one of every call drawn at once.
TEST_P(FillsTest, FillsOverFillsGiveThePixelsOfEachDrawnAtOnce) {
    CanvasWidget canvas;
    canvas.resize(GetParam().width, GetParam().height);
    canvas.show();
    QCoreApplication::processEvents();
    DrawnAtOnce atOnce(canvas);
    DrawFillScene(atOnce);
    const QImage drawn = canvas.Image().copy();
    DrawFillScene(canvas);
    EXPECT_TRUE(canvas.Image() == drawn);
    DrawFillScene(canvas);  // over the same picture, texts stamped
    EXPECT_TRUE(canvas.Image() == drawn);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FillsTest,
                         ::testing::Values(FillCase{"Size640x350", 640, 350}, FillCase{"Size1003x611", 1003, 611},
                                           FillCase{"Size1000x700", 1000, 700}, FillCase{"Size1920x1080", 1920, 1080},
                                           FillCase{"Size3840x2179", 3840, 2179}, FillCase{"Size641x351", 641, 351},
                                           FillCase{"Size97x53", 97, 53}, FillCase{"Size13x7", 13, 7},
                                           FillCase{"Size1x1", 1, 1}),
                         [](const ::testing::TestParamInfo<FillCase>& p) { return std::string(p.param.name); });

// On a large picture large fills are written past the cache: the pixels
// must be the painter's fill of the same rectangle, every edge rounded alike.
TEST(LargeFills, AreThePaintersFills) {
    CanvasWidget canvas;
    canvas.resize(3840, 2179);
    canvas.show();
    QCoreApplication::processEvents();
    const struct {
        double x1, y1, x2, y2;
    } boxes[] = {{112, 14, 240, 336},
                 {0.3, 0.7, 639.6, 349.1},
                 {271.9, 27.5, 527.55, 321.2},
                 {-10, -5, 700, 400},
                 {120.0625, 28.03, 248.97, 350}};
    for (const auto& b : boxes) {
        canvas.Cls();
        canvas.FillBox(b.x1, b.y1, b.x2, b.y2, QB(1));
        const QImage& drawn = canvas.Image();
        QImage painted(drawn.size(), drawn.format());
        painted.setDevicePixelRatio(drawn.devicePixelRatio());
        painted.fill(Qt::white);
        QPainter p(&painted);
        p.fillRect(QRectF(QPointF(b.x1 * canvas.width() / 640.0, b.y1 * canvas.height() / 350.0),
                          QPointF(b.x2 * canvas.width() / 640.0, b.y2 * canvas.height() / 350.0)),
                   QColor(0, 0, 128));
        p.end();
        EXPECT_TRUE(drawn == painted) << b.x1 << ", " << b.y1 << " to " << b.x2 << ", " << b.y2;
    }
}

// What the window shows of the canvas is its picture, however it was copied
// there (past the cache on a large picture), the canvas not at the window's
// corner. (At a pixel ratio of 1 only: the window's grab is scaled at others.)
TEST_P(FillsTest, TheWindowShowsThePicture) {
    QWidget window;
    window.resize(GetParam().width + 20, GetParam().height + 30);
    CanvasWidget canvas(&window);
    canvas.setGeometry(7, 23, GetParam().width, GetParam().height);
    window.show();
    QCoreApplication::processEvents();
    canvas.Cls();
    DrawFillScene(canvas);
    canvas.FlushNow();
    QCoreApplication::processEvents();
    const QImage shown = QGuiApplication::primaryScreen()->grabWindow(window.winId()).toImage();
    const QImage& picture = canvas.Image();
    ASSERT_FALSE(shown.isNull());
    const qreal dpr = picture.devicePixelRatio();
    const QImage part = shown.copy(QRect(QPoint(7, 23) * dpr, picture.size())).convertToFormat(picture.format());
    EXPECT_TRUE(part == picture);
}

TEST(QtPrintTarget, PrintsToPdfWithoutEmptyTrailingPage) {
    QTemporaryDir dir;
    const std::string pdf = dir.filePath("out.pdf").toStdString();
    ScriptedDialogs dialogs;
    dialogs.answers = {IdOk};
    QtPrintTarget target(dialogs, dir.path().toStdString());
    target.SetPdfOutput(pdf);
    CanvasWidget canvas;
    ASSERT_TRUE(RunPrintJob(dialogs, target, canvas, "listing", [](PrintPage& page) {
        page.PrintLine("page one");
        page.Line(page.Width() / 85 * 16.5, page.Height() / 60 * 7.5, page.Width() / 85 * 76.5,
                  page.Height() / 60 * 53.5);
        page.NewPage();
        page.PrintLine("page two");
    }));
    QFile file(QString::fromStdString(pdf));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 2);
}

TEST(QtPrintTarget, UnwritablePdfIsReported) {
    ScriptedDialogs dialogs;
    dialogs.answers = {IdOk, IdOk};
    QtPrintTarget target(dialogs, "/");
    target.SetPdfOutput("/nonexistent-folder/x.pdf");
    CanvasWidget canvas;
    EXPECT_FALSE(RunPrintJob(dialogs, target, canvas, "x", [](PrintPage& page) { page.PrintLine("a"); }));
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_NE(dialogs.messages[1].text.find("/nonexistent-folder/x.pdf"), std::string::npos);
}

TEST(CanvasWidget, DestroyedWithItsPlacedControls) {
    auto* canvas = new CanvasWidget;
    auto* label = new QLabel(canvas);
    canvas->Place(label, QRectF(0, 0, 10, 10));
    canvas->UseCanvasFont(label);
    delete canvas;  // must not touch its own maps from the children's destroyed()
    SUCCEED();
}

// The panels' scroll bar leaves out a repaint only when its look is the same:
// through a long range, every value it did not repaint for looks exactly
// like the one last painted.
// What reaches the screen, the bar's look where it was painted, is its look
// after every move; most moves paint little or nothing.
TEST(CanvasScrollBar, SkipsARepaintOnlyWhenNothingWouldChange) {
    for (const Qt::Orientation orientation : {Qt::Vertical, Qt::Horizontal}) {
        QWidget window;
        window.resize(900, 900);
        CanvasScrollBar bar(orientation, &window);
        bar.setGeometry(orientation == Qt::Vertical ? QRect(10, 10, 48, 820) : QRect(10, 10, 820, 48));
        bar.setRange(1, 1850);
        bar.setPageStep(18);
        bar.setValue(1);
        window.show();
        QCoreApplication::processEvents();
        struct Paints : QObject {
            int count = 0;
            QRegion region;
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::Paint) {
                    ++count;
                    region += static_cast<QPaintEvent*>(e)->region();
                }
                return false;
            }
        } paints;
        bar.installEventFilter(&paints);
        // What the screen shows: the bar's look where it was painted.
        QImage shown = bar.grab().toImage();
        int skipped = 0, painted = 0, partly = 0;
        for (int value : {2, 3, 4, 5, 6, 40, 41, 42, 43, 900, 901, 902, 1849, 1850, 1849, 1848, 1, 2}) {
            const int before = paints.count;
            paints.region = QRegion();
            bar.setValue(value);
            QCoreApplication::processEvents();
            const bool repainted = paints.count != before;
            const QRegion region = paints.region;
            const QImage now = bar.grab().toImage();  // the look at this value
            if (!repainted) {
                ++skipped;
            } else {
                ++painted;
                if (region != QRegion(bar.rect())) ++partly;
                QPainter p(&shown);
                p.setClipRegion(region);
                p.drawImage(0, 0, now);
            }
            EXPECT_TRUE(now == shown) << "value " << value << (orientation == Qt::Vertical ? " upright" : " across");
        }
        EXPECT_GT(skipped, 0);
        EXPECT_GT(partly, 0);
        EXPECT_GT(painted, partly);  // at the ends, whole
    }
}
