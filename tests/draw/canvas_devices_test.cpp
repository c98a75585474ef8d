// The canvas's speed devices give the pixels the plain way gives, and the
// one Qt internal the canvas leans on still holds.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <cmath>

#include "draw/canvas_widget.h"
#include "draw/glyph_cache.h"

using namespace pondrel;

namespace {

// "Hg" at a baseline a fraction of a pixel lower: from Qt's glyph cache the
// baseline is rounded to a whole pixel and the pixels stay the same; filled
// as outlines the glyphs are smoothed where they stand and the pixels change.
bool SameAtAFractionLower(const QFont& font) {
    const auto draw = [&font](double baseline) {
        QImage image(3 * font.pixelSize(), 2 * font.pixelSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QPointF(2.0, baseline), QStringLiteral("Hg"));
        p.end();
        return image;
    };
    const double at = std::floor(1.3 * font.pixelSize());
    return draw(at) == draw(at + 0.3);
}

}  // namespace

// If this fails, Qt has changed where it stops drawing from its glyph cache:
// glyph_cache.cpp must follow (and the stamps' figures be measured again).
TEST(GlyphCache, QtDrawsFromItsCacheExactlyWhereTheCanvasAssumes) {
    for (int pixels : {9, 14, 27, 48, 63, 64, 65, 66, 74, 100}) {
        QFont font("Arial");
        font.setStyleHint(QFont::SansSerif);
        font.setPixelSize(pixels);
        EXPECT_EQ(SameAtAFractionLower(font), QtDrawsFromGlyphCache(font)) << pixels << " pixels";
    }
    QFont big("Arial");
    big.setPixelSize(74);
    EXPECT_FALSE(QtDrawsFromGlyphCache(big));  // the canvas font at 3840 x 2160
}

// Texts whose glyphs are outlines (the canvas font at 3840 x 2160 is 74
// pixels) are stamped; the stamps are the drawn pixels.
TEST(TextStampsAtOutlineSizes, AreTheDrawnPixels) {
    CanvasWidget canvas;
    canvas.resize(3840, 2160);
    canvas.show();
    const auto scene = [&canvas] {
        canvas.Cls();
        canvas.FillBox(20, 20, 620, 200, QB(1));
        canvas.FillBox(20, 200, 620, 340, QB(15));
        const char* texts[] = {"Feb 24, 1996", "187.5", "Goal: -12.25", "gjpqy"};
        for (int i = 0; i < 4; ++i) {
            canvas.SetBold(i == 1);
            canvas.SetFontScale(i == 2 ? 0.8 : 1.0);
            for (double x : {24.0, 24.3, 330.77}) {
                canvas.SetCurrent(x, 30.0 + 14.0 * i + (x > 300 ? 0.4 : 0.0));
                canvas.Print(texts[i], QB(15));
                canvas.SetCurrent(x, 210.0 + 14.0 * i);
                canvas.Print(texts[i], QB(0));
            }
        }
        canvas.SetBold(false);
        canvas.SetFontScale(1.0);
    };
    canvas.SetTextStamps(false);
    scene();
    const QImage drawn = canvas.Image().copy();
    canvas.SetTextStamps(true);
    for (int pass = 0; pass < 3; ++pass) {  // seen, stamped, stamps used
        scene();
        EXPECT_TRUE(canvas.Image() == drawn) << "pass " << pass;
    }
}
