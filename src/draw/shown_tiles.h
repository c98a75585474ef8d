#pragma once
// A repaint often gives most of the picture the very pixels it had: a
// panel's boxes are filled again and their texts stamped again. What the
// screen shows is kept as a hash of each tile of the picture, and a copy to
// the screen leaves out the tiles whose pixels hash as what it shows there.
#include <QImage>
#include <QRegion>
#include <QSize>
#include <cstdint>
#include <vector>

namespace pondrel {

class ShownTiles {
public:
    // A new picture of this size: nothing of it is known to be shown.
    void Reset(QSize pixels);
    // The part of `changed` (drawn since the last copy, in the picture's
    // pixels) that differs from what the screen shows; the tiles it touches
    // are then taken as shown as they are now. Small areas, the first copy
    // of a picture and pictures other than 32-bit at a pixel ratio of 1 are
    // passed on whole, unhashed.
    QRegion Changed(const QImage& image, const QRegion& changed);
    // The screen shows there what the picture holds now, which may be more
    // recent than what was hashed.
    void Forget(const QRegion& region);

private:
    template <class Visit>
    void EachTile(const QRegion& region, Visit visit);

    QSize size_;
    int columns_ = 0, rows_ = 0;
    std::vector<std::uint64_t> hashes_;  // 0: unknown
    std::vector<std::uint32_t> seen_;    // the call that last visited the tile
    std::uint32_t call_ = 0;
    bool copied_ = false;  // the picture has been copied once
};

}  // namespace pondrel
