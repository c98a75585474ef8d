/*
 * Hands out the canvas picture on an anonymous mapping that the store and the images made over it
 * own together, or on the heap when mapping fails.
 */
#include "draw/picture_store.h"

#include <sys/mman.h>

namespace pondrel {

struct PictureStore::Memory {
    void* address = nullptr;
    std::size_t bytes = 0;
    Memory(const Memory&) = delete;
    Memory& operator=(const Memory&) = delete;
    explicit Memory(std::size_t size)
        : address(mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)),
          bytes(address == MAP_FAILED ? 0 : size) {
        if (address == MAP_FAILED) address = nullptr;
    }
    ~Memory() {
        if (address != nullptr) munmap(address, bytes);
    }
};

QImage PictureStore::Make(const QSize& pixels) {
    const qsizetype stride = static_cast<qsizetype>(pixels.width()) * 4;
    const std::size_t bytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(pixels.height());
    // A copy of the last picture still about holds its memory.
    if (!memory_ || memory_.use_count() > 1 || memory_->bytes < bytes) {
        // Lets go of the old mapping before the new one is made, so both exist together only while
        // an image still holds the old.
        memory_.reset();
        memory_ = std::make_shared<Memory>(bytes);
    }
    if (memory_->bytes < bytes) {  // no mapping: from the heap
        memory_.reset();
        return QImage(pixels, QImage::Format_RGB32);
    }
    // The image carries its own shared_ptr, deleted by the cleanup function with its last copy;
    // until then use_count stays above 1.
    return QImage(
        static_cast<uchar*>(memory_->address), pixels.width(), pixels.height(), stride, QImage::Format_RGB32,
        [](void* holder) { delete static_cast<std::shared_ptr<Memory>*>(holder); },
        new std::shared_ptr<Memory>(memory_));
}

}  // namespace pondrel
