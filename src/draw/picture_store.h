#pragma once
// The memory of the canvas's picture. Mapped for itself, it goes back to the
// system the moment it is freed (from the heap, the allocator would keep a
// freed picture's pages for the next one of a similar size, and the canvas
// alternates between two sizes, with and without the menu bar: the process
// would hold two pictures). It is reused for the next picture when large
// enough and no copy of the last one is still about, so opening and closing
// a panel costs no new memory.
//
// What it earns (Xvfb, paired runs): peak memory 5 to 7 MB lower at
// 1920 x 1080 and 28 MB lower at 3840 x 2160; without the reuse a full
// paint is 1.8 times slower (new pages are faulted in on every paint).
#include <QImage>
#include <QSize>
#include <memory>

namespace pondrel {

class PictureStore {
public:
    // An RGB32 image of `pixels`, in the kept memory when it can be (its
    // pixels are then undefined until filled).
    QImage Make(const QSize& pixels);

private:
    struct Memory;
    std::shared_ptr<Memory> memory_;
};

}  // namespace pondrel
