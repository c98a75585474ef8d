#include "draw/text_stamps.h"

#include <QHash>
#include <algorithm>
#include <cstring>
#include <functional>

namespace pondrel {

namespace {

// A stamp also needs plain background this far around what it changes: the
// faintest rim of a glyph may leave the plain colour as it was and still
// tint any other.
constexpr int kRim = 3;
constexpr std::size_t kMaxEntries = 4096;
// At 3840 x 2160 the editor's shown rows need about 3 MB of stamps.
constexpr std::size_t kMaxBytes = std::size_t{6} << 20;

}  // namespace

bool PlainIn(const QImage& image, const QRect& rect, QRgb pixel) {
    const auto* bits = reinterpret_cast<const QRgb*>(image.constBits());
    const qsizetype stride = image.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        const QRgb* row = bits + y * stride;
        QRgb differ = 0;
        for (int x = rect.left(); x <= rect.right(); ++x) differ |= row[x] ^ pixel;
        if (differ != 0) return false;
    }
    return true;
}

std::size_t TextStamps::KeyHash::operator()(const Key& k) const {
    std::size_t h = qHash(k.text);
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(std::hash<double>{}(k.fontScale));
    mix(k.bold ? 1 : 0);
    mix(k.colour);
    mix(k.back);
    mix(std::hash<double>{}(k.fx));
    mix(std::hash<double>{}(k.fy));
    mix(static_cast<std::size_t>(k.hints));
    return h;
}

TextStamps::Use TextStamps::Stamp(QImage& image, const Key& key, const Placement& at) {
    if (image.format() != QImage::Format_RGB32) return Use::Draw;
    auto found = entries_.find(key);
    if (found == entries_.end()) {
        if (entries_.size() >= kMaxEntries || bytes_ >= kMaxBytes) MakeRoom();
        found = entries_.emplace(key, Entry{}).first;
    }
    Entry& e = found->second;
    e.used = ++lookups_;
    if (e.useless) return Use::Draw;
    if (!e.kept) {
        // Kept from the pixels drawing it changes, where the picture was
        // plain: what the room held before is noted to find them.
        const QRect area = Room(at).translated(at.x, at.y);
        if (!image.rect().contains(area)) return Use::Draw;
        before_ = image.copy(area);
        beforeAt_ = area.topLeft();
        return Use::DrawAndLearn;
    }
    const QRect check = e.check.translated(at.x, at.y);
    if (!image.rect().contains(check) || !PlainIn(image, check, key.back)) return Use::Draw;
    auto* bits = reinterpret_cast<QRgb*>(image.bits());
    const qsizetype stride = image.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    const QRect changed = e.changed.translated(at.x, at.y);
    const std::size_t rowBytes = static_cast<std::size_t>(changed.width()) * sizeof(QRgb);
    const QRgb* from = e.pixels.data();
    for (int y = changed.top(); y <= changed.bottom(); ++y) {
        std::memcpy(bits + y * stride + changed.left(), from, rowBytes);
        from += changed.width();
    }
    return Use::Copied;
}

// The text's box with room all round for what its glyphs reach beyond it.
QRect TextStamps::Room(const Placement& at) {
    const int room = std::max(8, at.layout.height() / 4);
    return at.layout.adjusted(-room, -room, room, room);
}

// The pixels the text changed in its room are its stamp, when the picture
// was plain there and a rim around them before: taken from the picture
// itself, they are exactly the painter's.
void TextStamps::Learn(const QImage& image, const Key& key, const Placement& at) {
    const QImage before = std::move(before_);
    before_ = QImage();
    const auto found = entries_.find(key);
    if (found == entries_.end() || found->second.kept || found->second.useless || before.isNull()) return;
    Entry& e = found->second;
    const QRect area(beforeAt_, before.size());
    if (!image.rect().contains(area) || area != Room(at).translated(at.x, at.y)) return;
    const auto* bits = reinterpret_cast<const QRgb*>(image.constBits());
    const qsizetype stride = image.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    const int width = area.width();
    const std::size_t rowBytes = static_cast<std::size_t>(width) * sizeof(QRgb);
    int left = width, right = -1, top = area.height(), bottom = -1;
    for (int y = 0; y < area.height(); ++y) {
        const QRgb* row = bits + (area.top() + y) * stride + area.left();
        const auto* was = reinterpret_cast<const QRgb*>(before.constScanLine(y));
        if (std::memcmp(row, was, rowBytes) == 0) continue;
        int first = 0, last = width - 1;
        while (row[first] == was[first]) ++first;
        while (row[last] == was[last]) --last;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    // Nothing changed, or the outlines reached the edge of the room (more
    // of the text may lie beyond it): drawn the usual way for good.
    if (right < 0 || left == 0 || top == 0 || right == width - 1 || bottom == area.height() - 1) {
        e.useless = true;
        return;
    }
    const QRect changed(QPoint(left, top), QPoint(right, bottom));  // in the room
    const QRect check = changed.adjusted(-kRim, -kRim, kRim, kRim) & QRect(QPoint(0, 0), area.size());
    if (!PlainIn(before, check, key.back)) return;  // drawn over something: perhaps next time
    std::vector<QRgb> pixels;
    pixels.reserve(static_cast<std::size_t>(changed.width()) * static_cast<std::size_t>(changed.height()));
    for (int y = changed.top(); y <= changed.bottom(); ++y) {
        const QRgb* row = bits + (area.top() + y) * stride + area.left() + changed.left();
        pixels.insert(pixels.end(), row, row + changed.width());
    }
    e.changed = changed.translated(area.topLeft() - QPoint(at.x, at.y));
    e.check = e.changed.adjusted(-kRim, -kRim, kRim, kRim);
    e.pixels = std::move(pixels);
    e.kept = true;
    bytes_ += e.pixels.size() * sizeof(QRgb);
}

// The stamps used longest ago go, down to three quarters of the limits.
void TextStamps::MakeRoom() {
    std::vector<std::pair<std::uint64_t, const Key*>> byUse;
    byUse.reserve(entries_.size());
    for (const auto& [key, entry] : entries_) byUse.emplace_back(entry.used, &key);
    std::sort(byUse.begin(), byUse.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [used, key] : byUse) {
        if (entries_.size() <= kMaxEntries * 3 / 4 && bytes_ <= kMaxBytes * 3 / 4) break;
        const auto found = entries_.find(*key);
        bytes_ -= found->second.pixels.size() * sizeof(QRgb);
        entries_.erase(found);
    }
}

void TextStamps::Clear() {
    entries_.clear();
    bytes_ = 0;
}

}  // namespace pondrel
