#pragma once
#include <cstddef>

namespace pondrel {

// Source of bytes for the streaming readers.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to `size` bytes into `buffer`; 0 at the end or after an error.
    virtual std::size_t Read(char* buffer, std::size_t size) = 0;
};

}  // namespace pondrel
