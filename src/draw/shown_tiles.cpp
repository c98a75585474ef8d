/*
 * Finds which part of a redrawn picture must be copied to the screen by comparing a hash per tile
 * with the one stored at an earlier copy. Reset lays out the grid for a picture size and must run
 * before tiles can be compared. Changed replaces the hashes of the tiles it visits, while Forget
 * sets them to 0, which no comparison accepts. Both walk the region through EachTile.
 */
#include "shown_tiles.h"

#include <algorithm>
#include <cstring>

namespace pondrel {

namespace {

constexpr int kTileWidth = 64, kTileHeight = 16;

// Odd, so multiplying modulo 2^64 is one-to-one and loses nothing.
constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;

// Multiplication carries changes only towards higher bits; the shifts bring them back down. Each
// step can be reversed, so different lanes stay different.
std::uint64_t Finish(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ULL;
    h ^= h >> 33;
    return h;
}

// `by` must be 1 to 63: with 0 the right shift would be by 64, which is undefined.
std::uint64_t Rotate(std::uint64_t h, int by) { return (h << by) | (h >> (64 - by)); }

// Four lanes of two pixels each, every step a one-to-one map of the lane:
// a change of any one pixel always changes the hash.
std::uint64_t HashOf(const QImage& image, const QRect& tile) {
    // Different starting values here, and different rotations at the end, keep lanes with equal
    // pixels from cancelling in the XOR.
    std::uint64_t a = 0x243F6A8885A308D3ULL, b = 0x13198A2E03707344ULL, c = 0xA4093822299F31D0ULL,
                  d = 0x082EFA98EC4E6C89ULL;
    const uchar* bits = image.constBits();
    const qsizetype stride = image.bytesPerLine();
    for (int y = tile.top(); y <= tile.bottom(); ++y) {
        // Assumes four bytes a pixel, which is why Changed hashes 32-bit images only.
        const uchar* row = bits + y * stride + static_cast<qsizetype>(tile.left()) * 4;
        const int bytes = tile.width() * 4;
        int at = 0;
        for (; at + 32 <= bytes; at += 32) {
            std::uint64_t w[4];
            std::memcpy(w, row + at, sizeof w);
            a = (a ^ w[0]) * kMultiplier;
            b = (b ^ w[1]) * kMultiplier;
            c = (c ^ w[2]) * kMultiplier;
            d = (d ^ w[3]) * kMultiplier;
        }
        // Pixels left over in a narrower tile at the right edge: 41 pixels are 164 bytes, five
        // steps of 32 and one pixel here.
        for (; at < bytes; at += 4) {
            std::uint32_t p;
            std::memcpy(&p, row + at, sizeof p);
            a = (a ^ p) * kMultiplier;
        }
    }
    return Finish(a) ^ Rotate(Finish(b), 17) ^ Rotate(Finish(c), 31) ^ Rotate(Finish(d), 47);
}

}  // namespace

void ShownTiles::Reset(QSize pixels) {
    size_ = pixels;
    // Rounded up so that a partial tile counts: a width of 1001 gives 16 columns, the last 41
    // pixels wide.
    columns_ = (pixels.width() + kTileWidth - 1) / kTileWidth;
    rows_ = (pixels.height() + kTileHeight - 1) / kTileHeight;
    const std::size_t tiles = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
    hashes_.assign(tiles, 0);
    seen_.assign(tiles, 0);
    call_ = 0;
    copied_ = false;
}

// Every tile the region touches, once, with its rectangle (clipped to the
// picture).
template <class Visit>
void ShownTiles::EachTile(const QRegion& region, Visit visit) {
    if (hashes_.empty()) return;
    // When the counter wraps to 0, old marks could match new calls, so they are cleared and
    // counting restarts at 1; 0 means not visited.
    if (++call_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0);
        call_ = 1;
    }
    const QRect picture(QPoint(0, 0), size_);
    for (const QRect& r : region) {
        const QRect in = r & picture;
        if (in.isEmpty()) continue;
        for (int row = in.top() / kTileHeight; row <= in.bottom() / kTileHeight; ++row)
            for (int column = in.left() / kTileWidth; column <= in.right() / kTileWidth; ++column) {
                const std::size_t i = static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                                      static_cast<std::size_t>(column);
                // Region rectangles can share a tile. A second visit from Changed would meet the
                // hash the first one just stored and wrongly take the tile as unchanged.
                if (seen_[i] == call_) continue;
                seen_[i] = call_;
                visit(i, QRect(column * kTileWidth, row * kTileHeight, kTileWidth, kTileHeight) & picture);
            }
    }
}

QRegion ShownTiles::Changed(const QImage& image, const QRegion& changed) {
    qint64 area = 0;
    for (const QRect& r : changed) area += static_cast<qint64>(r.width()) * r.height();
    // Below an eighth of the picture the copy costs little more than the
    // hashing would.
    const bool hashed = copied_ && image.size() == size_ && image.devicePixelRatio() == 1.0 &&
                        image.depth() == 32 && area * 8 >= static_cast<qint64>(size_.width()) * size_.height();
    copied_ = true;
    if (!hashed) {
        // The stored hashes describe older pixels. If kept, a tile that later returned to those
        // pixels would be left out although the screen shows something else.
        Forget(changed);
        return changed;
    }
    // The tiles left out, a row of tiles at a time, each run of them as one
    // rectangle.
    QRegion same;
    std::vector<QRect> runs;
    EachTile(changed, [&](std::size_t i, const QRect& tile) {
        const std::uint64_t h = HashOf(image, tile);
        // A hash that happens to be 0 reads as unknown, which costs only an extra copy.
        if (h != 0 && h == hashes_[i]) runs.push_back(tile);
        hashes_[i] = h;
    });
    if (runs.empty()) return changed;
    // Tiles arrive in the order of the region's rectangles; joining neighbours needs them row by
    // row, left to right.
    std::sort(runs.begin(), runs.end(),
              [](const QRect& a, const QRect& b) { return a.top() != b.top() ? a.top() < b.top() : a.left() < b.left(); });
    QRect run = runs.front();
    for (std::size_t k = 1; k < runs.size(); ++k) {
        // right() is the last pixel inside, so tiles covering 0 to 63 and 64 to 127 join into one
        // run.
        if (runs[k].top() == run.top() && runs[k].left() == run.right() + 1) {
            run.setRight(runs[k].right());
        } else {
            same += run;
            run = runs[k];
        }
    }
    same += run;
    // Tiles may reach beyond `changed`; subtracting them never adds area to the result.
    return changed - same;
}

void ShownTiles::Forget(const QRegion& region) {
    EachTile(region, [this](std::size_t i, const QRect&) { hashes_[i] = 0; });
}

}  // namespace pondrel
