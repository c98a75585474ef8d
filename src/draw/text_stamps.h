#pragma once
// Texts drawn again and again in the same place on a plain background (a
// panel's captions, axis labels, the results box) cost the glyph blending
// and shaping on every paint. A text drawn on a plain background leaves
// pixels that depend only on the text, its font, colour, background and the
// fraction of a pixel it starts at; those pixels are kept as a stamp, and
// the next time the same text lands on the same plain background the stamp
// is copied instead.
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
        QRgb back = 0;      // the plain background under it
        double fx = 0, fy = 0;  // where it starts within its pixel
        int hints = 0;      // the painter's render hints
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
    // under it is plain. On the text's second sighting on a plain
    // background the stamp is taken from the picture once the caller has
    // drawn the text there (Learn).
    Use Stamp(QImage& image, const Key& key, const Placement& at);
    void Learn(const QImage& image, const Key& key, const Placement& at);

    void Clear();

private:
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Entry {
        int sightings = 0;
        bool kept = false;     // `pixels` hold the stamp
        bool useless = false;  // never worth a stamp (nothing drawn, too wide)
        QRect changed;         // relative to the starting pixel
        QRect check;           // must be plain for the stamp to hold
        std::vector<QRgb> pixels;  // `changed`, row by row
    };
    static QRect Room(const Placement& at);  // relative to the starting pixel

    std::unordered_map<Key, Entry, KeyHash> entries_;
    std::size_t bytes_ = 0;
};

// True when every pixel of `rect` (inside the image) is `pixel`.
bool PlainIn(const QImage& image, const QRect& rect, QRgb pixel);

}  // namespace pondrel
