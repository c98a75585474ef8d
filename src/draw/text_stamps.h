#pragma once
// Texts whose glyphs Qt fills as outlines (the canvas font above 64 pixels,
// from about 3840 x 2160 on; see glyph_cache.h) cost about 0.4 ms each to
// draw (a date at 74 pixels), and a panel draws dozens. A text drawn on a
// plain background leaves pixels that depend only on the text, its font,
// colour, background and the fraction of a pixel it starts at; those pixels
// are kept as a stamp, taken from the picture the first time the text is
// drawn on a plain background, and the next time the same text lands on the
// same plain background the stamp is copied instead.
//
// What it earns (3840 x 2160, Xvfb): the analysis paint 53 -> 16 ms; an
// editor move that scrolls the list 16.6 -> 4.3 ms in the process and
// 18.9 -> 7.5 ms from the key to the pixels. From Qt's
// glyph cache (64 pixels and less) drawing is cheap enough: no stamps
// there, which keeps their memory (up to 8 MB) out of ordinary sizes.
// The cache holds at most 6 MB; the stamps used longest ago go first.
#include <QImage>
#include <QRect>
#include <QRgb>
#include <QString>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace pondrel {

class TextStamps {
public:
    struct Key {
        QString text;
        double fontScale = 1.0;  // the canvas font at this scale and boldness
        bool bold = false;
        QRgb colour = 0;
        QRgb back = 0;          // the plain background under it
        double fx = 0, fy = 0;  // where it starts within its pixel
        int hints = 0;          // the painter's render hints
        bool operator==(const Key& o) const {
            return text == o.text && fontScale == o.fontScale && bold == o.bold && colour == o.colour &&
                   back == o.back && fx == o.fx && fy == o.fy && hints == o.hints;
        }
    };
    // The pixel the text's baseline starts in (the key holds where in it),
    // and the text's box (advance by ascent and descent) relative to it.
    struct Placement {
        int x = 0, y = 0;
        QRect layout;
    };
    enum class Use {
        Copied,        // the stamp is in the picture
        Draw,          // the caller draws the text
        DrawAndLearn,  // the caller draws the text, then calls Learn
    };
    // Copies the stamp of `key` into `image` at `at` when the background
    // under it is plain. A text not yet kept, on a plain background, has its
    // stamp taken from the picture once the caller has drawn it there (Learn).
    Use Stamp(QImage& image, const Key& key, const Placement& at);
    void Learn(const QImage& image, const Key& key, const Placement& at);

    void Clear();

private:
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Entry {
        std::uint64_t used = 0;    // when last looked up (a count of look-ups)
        bool kept = false;         // `pixels` hold the stamp
        bool useless = false;      // never worth a stamp (nothing drawn, too wide)
        QRect changed;             // relative to the starting pixel
        QRect check;               // must be plain for the stamp to hold
        std::vector<QRgb> pixels;  // `changed`, row by row
    };
    static QRect Room(const Placement& at);  // relative to the starting pixel

    std::unordered_map<Key, Entry, KeyHash> entries_;
    void MakeRoom();
    std::size_t bytes_ = 0;
    std::uint64_t lookups_ = 0;
    QImage before_;  // the room of the text being learnt, before it was drawn
    QPoint beforeAt_;
};

// True when every pixel of `rect` (inside the image) is `pixel`.
bool PlainIn(const QImage& image, const QRect& rect, QRgb pixel);

}  // namespace pondrel
