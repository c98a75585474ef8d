#pragma once
// The texts that are on the canvas right now, kept beside the picture so a
// screen reader can be told what the panels show. A text leaves the list when
// a filled area is drawn over it or the canvas is cleared; a text block (one
// sentence drawn over several lines) is one entry.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pondrel {

// A rectangle in canvas units.
struct CanvasRect {
    double x = 0, y = 0, w = 0, h = 0;
    double CentreX() const { return x + w / 2; }
    double CentreY() const { return y + h / 2; }
    bool Contains(double px, double py) const { return px >= x && px <= x + w && py >= y && py <= y + h; }
};

// A drawn text as a listener hears it: no blanks at the ends, one between words.
std::string SpokenText(const std::string& text);

class CanvasTexts {
public:
    struct Piece {
        std::string text;  // as drawn
        CanvasRect rect;
        int font = 0;  // the drawing surface's own note of the font (-1: more than one)
    };
    struct Entry {
        std::uint64_t serial = 0;  // new whenever the entry's text changes
        std::vector<Piece> pieces;
        bool heading = false;
        bool selected = false;  // shown as chosen
        // What a listener hears: the pieces with surrounding blanks dropped,
        // runs of blanks made one, lines joined by a blank.
        std::string Text() const;
        CanvasRect Bounds() const;
    };

    // A text drawn at `rect`. A text that starts where the last one ended, on
    // its line, continues it; one drawn over an earlier text replaces it.
    void Add(const std::string& text, const CanvasRect& rect, bool heading, int font = 0);

    // Whether texts are kept at all, for every canvas: only while someone
    // may ask for them (a screen reader), since keeping them costs about a
    // tenth of a list move. While off, every change returns at once and the
    // lists read empty; turned on again, a canvas holds what is drawn from
    // then on. On unless switched off.
    static void SetKept(bool kept);
    static bool Kept() { return kept_; }
    // A filled area: texts whose middle it covers are gone from the picture.
    void Cover(double x1, double y1, double x2, double y2);
    void Clear();
    // While a clip is set, only drawing inside it reaches the picture: fills
    // and clearing take away only the texts whose middle lies in it. An
    // empty clip ends it.
    void SetClip(std::vector<CanvasRect> clip) { clip_ = std::move(clip); }

    // A frame drawn round an area (a box's outline): the texts inside it are
    // read together, apart from what stands beside the box. A frame drawn
    // again in the same place is kept once; `erase` (drawn in the background
    // colour), a fill over the whole frame or a clearing takes it away.
    void AddFrame(const CanvasRect& rect, bool erase = false);
    const std::vector<CanvasRect>& Frames() const {
        Fresh();
        return frames_;
    }

    // Texts added while this is on are shown as chosen.
    void SetSelecting(bool selecting) { selecting_ = selecting; }

    // Texts added between these form one entry.
    void BeginBlock();
    void EndBlock();

    const std::vector<Entry>& Entries() const {
        Fresh();
        return entries_;
    }
    // Grows with every change.
    std::uint64_t Revision() const { return revision_; }
    // Called after every change (the canvas queues one notification).
    void SetChanged(std::function<void()> changed) { changed_ = std::move(changed); }
    bool notifyQueued = false;

private:
    void Changed();
    // Drops what was kept before texts were last switched off.
    void Fresh() const;
    bool Clipped(const CanvasRect& rect) const;
    // Removes the pieces `gone` names (outside the clip kept when
    // `withinClip`); true when any went.
    template <class Gone>
    bool Remove(Gone gone, bool withinClip);

    static inline bool kept_ = true;
    static inline std::uint64_t keptSince_ = 0;  // grows whenever keeping is switched off
    mutable std::uint64_t since_ = 0;
    mutable std::vector<Entry> entries_;
    mutable std::vector<CanvasRect> frames_;
    std::uint64_t nextSerial_ = 1;
    std::uint64_t revision_ = 0;
    int blockDepth_ = 0;
    bool selecting_ = false;
    std::uint64_t blockSerial_ = 0;  // the open block's entry, 0 before its first text
    std::function<void()> changed_;
    std::vector<CanvasRect> clip_;
};

// Reading order of items at the given top-left corners: row by row (tops
// within half a text cell form one row), left to right. Returns indexes.
std::vector<std::size_t> ReadingOrder(const std::vector<CanvasRect>& rects);

// For each rectangle, the smallest of `frames` that holds its middle
// (frames.size(): none).
std::vector<std::size_t> InnermostFrames(const std::vector<CanvasRect>& rects, const std::vector<CanvasRect>& frames);

}  // namespace pondrel
