/*
 * Keeps the texts and box outlines drawn on a canvas as a list that follows the picture, and sorts
 * rectangles into reading order and into frames. Add, Cover, Clear and AddFrame return at once
 * while keeping is off; otherwise they call Fresh first, to drop leftovers from before a
 * switch-off, and report a real change through Changed. An entry whose pieces change takes a new
 * serial, and blockSerial_ must follow it, since the open block finds its entry by that number
 * alone.
 */
#include "draw/canvas_texts.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace pondrel {

namespace {

constexpr double kSamePlace = 0.5;  // canvas units: "starts where the last ended"
constexpr double kHalfRow = 7.0;    // half a text cell

// An empty text counts as blank too.
bool Blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; });
}

}  // namespace

std::string SpokenText(const std::string& text) {
    std::string out;
    bool blank = false;
    for (char c : text) {
        if (c == ' ' || c == '\t') {
            // A blank is only remembered here and written before the next other character, so
            // those at the start and end vanish: " a  b " gives "a b".
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

std::string CanvasTexts::Entry::Text() const {
    std::string out;
    for (const Piece& p : pieces) {
        const std::string s = SpokenText(p.text);
        if (s.empty()) continue;
        if (!out.empty()) out += ' ';
        out += s;
    }
    return out;
}

CanvasRect CanvasTexts::Entry::Bounds() const {
    if (pieces.empty()) return {};
    // Starting from the first piece, not from zero, keeps the canvas origin out of the result.
    double x1 = pieces[0].rect.x, y1 = pieces[0].rect.y;
    double x2 = x1 + pieces[0].rect.w, y2 = y1 + pieces[0].rect.h;
    for (const Piece& p : pieces) {
        x1 = std::min(x1, p.rect.x);
        y1 = std::min(y1, p.rect.y);
        x2 = std::max(x2, p.rect.x + p.rect.w);
        y2 = std::max(y2, p.rect.y + p.rect.h);
    }
    return {x1, y1, x2 - x1, y2 - y1};
}

void CanvasTexts::SetKept(bool kept) {
    // The count is shared by all canvases; each compares its own since_ with it in Fresh, so none
    // has to be told of the switch.
    if (kept_ && !kept) ++keptSince_;
    kept_ = kept;
}

void CanvasTexts::Fresh() const {
    // Const because the readers Entries and Frames call it too. nextSerial_ runs on, so a
    // blockSerial_ left from a dropped entry matches no later one.
    if (since_ == keptSince_) return;
    since_ = keptSince_;
    entries_.clear();
    frames_.clear();
}

void CanvasTexts::Changed() {
    // Counted before the call, so the callback already reads the new revision.
    ++revision_;
    if (changed_) changed_();
}

bool CanvasTexts::Clipped(const CanvasRect& rect) const {
    if (clip_.empty()) return false;
    return std::none_of(clip_.begin(), clip_.end(),
                        [&](const CanvasRect& c) { return c.Contains(rect.CentreX(), rect.CentreY()); });
}

// Leaves the call to Changed to its callers, which may have more to alter first.
template <class Gone>
bool CanvasTexts::Remove(Gone gone, bool withinClip) {
    bool any = false;
    for (Entry& e : entries_) {
        const auto before = e.pieces.size();
        std::erase_if(e.pieces, [&](const Piece& p) { return !(withinClip && Clipped(p.rect)) && gone(p); });
        if (e.pieces.size() == before) continue;
        any = true;
        // Must be asked before the serial is replaced. A block whose entry loses its last piece
        // goes back to 0, and its next text starts a new entry.
        const bool open = e.serial == blockSerial_;
        e.serial = nextSerial_++;
        if (open) blockSerial_ = e.pieces.empty() ? 0 : e.serial;
    }
    // No entry may stay without pieces: Add takes the last piece of the last entry unchecked.
    if (any) std::erase_if(entries_, [](const Entry& e) { return e.pieces.empty(); });
    return any;
}

void CanvasTexts::Add(const std::string& text, const CanvasRect& rect, bool heading, int font) {
    if (!kept_ || Blank(text)) return;
    Fresh();
    Entry* last = entries_.empty() ? nullptr : &entries_.back();
    // A block's text may join only the block's own entry, never the one drawn before the block
    // began.
    const bool inBlock = blockDepth_ > 0 && last != nullptr && last->serial == blockSerial_;
    // Drawn straight after the last text, on its line: the same text goes on.
    if (last != nullptr && (blockDepth_ == 0 || inBlock) && last->selected == selecting_) {
        Piece& p = last->pieces.back();
        // A text at x 10 and 20 wide ends at 30, so one starting at 30.3 continues it; if that is
        // 15 wide, the joined width is 30.3 + 15 - 10 = 35.3.
        if (std::abs(p.rect.x + p.rect.w - rect.x) < kSamePlace && std::abs(p.rect.y - rect.y) < kSamePlace) {
            p.text += text;
            if (p.font != font) p.font = -1;
            p.rect.w = rect.x + rect.w - p.rect.x;
            p.rect.h = std::max(p.rect.h, rect.h);
            last->serial = nextSerial_++;
            if (inBlock) blockSerial_ = last->serial;
            Changed();
            return;
        }
    }
    // A text drawn over another takes its place, in or out of a clip.
    Remove(
        [&](const Piece& p) {
            // Tested both ways because lengths differ: a text over 0 to 100 has its middle at 50,
            // outside an old one over 0 to 10, whose middle 5 still lies in the new.
            return rect.Contains(p.rect.CentreX(), p.rect.CentreY()) || p.rect.Contains(rect.CentreX(), rect.CentreY());
        },
        false);
    // Looked up again, since Remove may have erased entries and left the earlier pointer stale.
    last = entries_.empty() ? nullptr : &entries_.back();
    if (blockDepth_ > 0 && last != nullptr && last->serial == blockSerial_) {
        last->pieces.push_back({text, rect, font});
        last->serial = nextSerial_++;
    } else {
        entries_.push_back({nextSerial_++, {{text, rect, font}}, heading, selecting_});
    }
    // Either branch leaves the block's entry last in the list.
    if (blockDepth_ > 0) blockSerial_ = entries_.back().serial;
    Changed();
}

void CanvasTexts::Cover(double x1, double y1, double x2, double y2) {
    if (!kept_) return;
    Fresh();
    // The corners may come in any order.
    const CanvasRect area{std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1)};
    bool any = Remove([&](const Piece& p) { return area.Contains(p.rect.CentreX(), p.rect.CentreY()); }, true);
    // A frame goes only when the fill reaches its edges (a box's own
    // background lies inside its frame).
    any |= std::erase_if(frames_, [&](const CanvasRect& f) {
               return !Clipped(f) && area.x <= f.x + kSamePlace && area.y <= f.y + kSamePlace &&
                      area.x + area.w >= f.x + f.w - kSamePlace && area.y + area.h >= f.y + f.h - kSamePlace;
           }) > 0;
    if (any) Changed();
}

void CanvasTexts::Clear() {
    if (!kept_) return;
    Fresh();
    bool any = Remove([](const Piece&) { return true; }, true);
    any |= std::erase_if(frames_, [&](const CanvasRect& f) { return !Clipped(f); }) > 0;
    if (any) Changed();
}

void CanvasTexts::AddFrame(const CanvasRect& rect, bool erase) {
    if (!kept_) return;
    Fresh();
    // Compares position and size within half a unit, both to erase a frame and to spot a repeat,
    // which is no change.
    const auto same = [&](const CanvasRect& f) {
        return std::abs(f.x - rect.x) < kSamePlace && std::abs(f.y - rect.y) < kSamePlace &&
               std::abs(f.w - rect.w) < kSamePlace && std::abs(f.h - rect.h) < kSamePlace;
    };
    if (erase) {
        if (std::erase_if(frames_, same) > 0) Changed();
        return;
    }
    if (std::any_of(frames_.begin(), frames_.end(), same)) return;
    // Boxes on one picture lie side by side or one inside another; a frame
    // the new one crosses belongs to a picture drawn over.
    const auto inside = [](const CanvasRect& a, const CanvasRect& b) {
        return a.x >= b.x - kSamePlace && a.y >= b.y - kSamePlace && a.x + a.w <= b.x + b.w + kSamePlace &&
               a.y + a.h <= b.y + b.h + kSamePlace;
    };
    std::erase_if(frames_, [&](const CanvasRect& f) {
        // Boxes that only share an edge count as apart; frames over x 0 to 100 and 50 to 150 in
        // the same rows cross, and the older goes.
        const bool apart = f.x + f.w <= rect.x || rect.x + rect.w <= f.x || f.y + f.h <= rect.y ||
                           rect.y + rect.h <= f.y;
        return !apart && !inside(f, rect) && !inside(rect, f);
    });
    frames_.push_back(rect);
    Changed();
}

void CanvasTexts::BeginBlock() {
    // Only the outermost begin resets the serial, so nested blocks add to the same entry.
    if (blockDepth_++ == 0) blockSerial_ = 0;
}

void CanvasTexts::EndBlock() {
    // An end without a begin is ignored, so the depth never falls below zero.
    if (blockDepth_ > 0 && --blockDepth_ == 0) blockSerial_ = 0;
}

std::vector<std::size_t> ReadingOrder(const std::vector<CanvasRect>& rects) {
    std::vector<std::size_t> order(rects.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return rects[a].y < rects[b].y; });
    // Rows: every item whose top lies within half a cell of the row's first.
    for (std::size_t start = 0; start < order.size();) {
        // Measured from the row's first item, not the previous one: of tops 100, 104 and 108, the
        // first two form a row and 108 starts the next.
        std::size_t end = start + 1;
        while (end < order.size() && rects[order[end]].y < rects[order[start]].y + kHalfRow) ++end;
        std::stable_sort(order.begin() + static_cast<std::ptrdiff_t>(start),
                         order.begin() + static_cast<std::ptrdiff_t>(end),
                         [&](std::size_t a, std::size_t b) { return rects[a].x < rects[b].x; });
        start = end;
    }
    return order;
}

std::vector<std::size_t> InnermostFrames(const std::vector<CanvasRect>& rects, const std::vector<CanvasRect>& frames) {
    std::vector<std::size_t> out(rects.size(), frames.size());
    for (std::size_t i = 0; i < rects.size(); ++i)
        for (std::size_t f = 0; f < frames.size(); ++f) {
            if (!frames[f].Contains(rects[i].CentreX(), rects[i].CentreY())) continue;
            // Of frames with equal area the first stays.
            if (out[i] == frames.size() || frames[f].w * frames[f].h < frames[out[i]].w * frames[out[i]].h) out[i] = f;
        }
    return out;
}

}  // namespace pondrel
